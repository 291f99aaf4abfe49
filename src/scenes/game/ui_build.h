// Small builders for the UI objects of the game's scenes: rect objects with anchors, images,
// texts, the game's animated buttons and full-screen layers. Layout values are canvas units
// of the 1080×1920 reference resolution.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace eng {
class GameObject;
class Transform;
class Text;
class Image;
}  // namespace eng
class TBUIButton;

namespace game_ui {

/// Reference resolution of every game canvas (canvas units).
inline constexpr float kRefWidth = 1080;
inline constexpr float kRefHeight = 1920;

/// Where a rect sits in its parent: anchors and pivot (0…1), anchored position and size
/// (canvas units).
struct RectLayout {
    eng::Vec2 anchorMin{0.5f, 0.5f};
    eng::Vec2 anchorMax{0.5f, 0.5f};
    eng::Vec2 pivot{0.5f, 0.5f};
    eng::Vec2 position{0, 0};
    eng::Vec2 size{100, 100};
};

/// A layout anchored at one point of the parent (anchors equal), pivot at the centre.
RectLayout At(eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size);
/// A layout stretched over the whole parent.
RectLayout Stretched();

/// A root "Main Camera" tagged MainCamera: orthographic, `orthoSize` world units of half
/// height, at z = −10.
eng::GameObject* CreateMainCamera(float orthoSize);
/// A root overlay canvas with a scaler for 1080×1920 that matches the width.
eng::GameObject* CreateCanvas(const std::string& name, int sortingOrder = 0);

eng::GameObject* CreateRect(const std::string& name, eng::Transform* parent,
                            const RectLayout& layout);
/// A rect with a tinted image (no sprite: a plain panel until art exists).
eng::Image* CreateImage(const std::string& name, eng::Transform* parent, const RectLayout& layout,
                        eng::Color color, bool raycastTarget = true);
/// A rect with a centred text that does not catch touches.
eng::Text* CreateText(const std::string& name, eng::Transform* parent, const RectLayout& layout,
                      const std::string& text, int fontSize,
                      eng::Color color = eng::Color::White());
/// A game button: image + eng::Button + TBUIButton (press punch "presets/Punch/ButtonPunch") +
/// TBUIView (show "presets/Show/ScaleIn", hide "presets/Hide/ScaleOut"), with an optional
/// label child named "label".
TBUIButton* CreateButton(const std::string& name, eng::Transform* parent, const RectLayout& layout,
                         eng::Color color, const std::string& label = {}, int fontSize = 44);
/// A full-screen layer: a stretched image that swallows touches (a lock layer or a dimmer).
eng::GameObject* CreateFullScreenLayer(const std::string& name, eng::Transform* parent,
                                       eng::Color color);

}  // namespace game_ui
