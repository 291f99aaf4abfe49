// Small builders for the objects of the game's scenes: rect objects with anchors, images and
// nine-sliced panels from the art in assets/ui, texts in the game's font, the game's animated
// buttons, full-screen layers, the safe-area panel and the world background. Layout values are
// canvas units of the 1080×1920 reference resolution unless a comment says world units.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/image.h"

namespace eng {
class Camera;
class GameObject;
class Transform;
class Text;
}  // namespace eng
class TBUIButton;

namespace game_ui {

/// Reference resolution of every game canvas (canvas units).
inline constexpr float kRefWidth = 1080;
inline constexpr float kRefHeight = 1920;

/// Resource path of the font every game text uses.
inline constexpr const char* kFont = "fonts/Comfortaa-Bold";
/// Resource path of the nine-slice borders of the UI art.
inline constexpr const char* kSlicesPath = "ui/slices";
/// Resource path of the background every scene shows (the first card skin's).
inline constexpr const char* kBackgroundSprite = "Skin/0/bg/background";

/// Text colours: dark brown for labels on the light background and panels, white on buttons.
inline constexpr eng::Color kTextDark{0.42f, 0.21f, 0.10f, 1};
inline constexpr eng::Color kTextShadow{0.55f, 0.24f, 0.10f, 0.85f};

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
/// A layout stretched over the parent and `margin` canvas units beyond each edge (a dimmer
/// inside the safe area that still covers a notch).
RectLayout StretchedBeyond(float margin);

/// A root "Main Camera" tagged MainCamera: orthographic, `orthoSize` world units of half
/// height, at z = −10.
eng::GameObject* CreateMainCamera(float orthoSize);
/// A root overlay canvas with a scaler for 1080×1920 that matches the width, switched to the
/// height on screens wider than 9:16 by TBCanvasScaler.
eng::GameObject* CreateCanvas(const std::string& name, int sortingOrder = 0);
/// A stretched panel "SafeArea" under `parent` whose anchors follow the device's safe area.
eng::GameObject* CreateSafeArea(eng::Transform* parent);

/// The world background "Background" rendered by `camera`: the skin's picture on the lowest
/// layer, sized to cover the 9:16 view and taller screens; BackgroundFitAll scales it up on
/// wider ones.
eng::GameObject* CreateWorldBackground(eng::Camera* camera);

eng::GameObject* CreateRect(const std::string& name, eng::Transform* parent,
                            const RectLayout& layout);
/// A rect with a tinted image and no sprite: a dimmer, a lock layer.
eng::Image* CreateImage(const std::string& name, eng::Transform* parent, const RectLayout& layout,
                        eng::Color color, bool raycastTarget = true);
/// A rect showing the sprite at `spritePath` (e.g. "ui/coin"), tinted; nine-sliced when
/// "ui/slices" knows its borders. A missing file is logged and draws as a tinted rect.
eng::Image* CreateSprite(const std::string& name, eng::Transform* parent, const RectLayout& layout,
                         const std::string& spritePath, eng::Color tint = eng::Color::White(),
                         bool raycastTarget = false);
/// Gives `image` the sprite at `spritePath`, nine-sliced when "ui/slices" knows its borders
/// (the entry of the path, or of the path without its last "_word": "ui/btn_wide_green" uses
/// "ui/btn_wide").
void SetSprite(eng::Image* image, const std::string& spritePath);
/// The nine-slice borders of `spritePath` from "ui/slices" (sprite pixels); false when none. An
/// entry with a wrong-typed or out-of-range border (0 to 4096) is reported once and left out.
bool SliceBorderOf(const std::string& spritePath, eng::Image::Border& border);

/// A rect with a centred text in the game's font that does not catch touches.
eng::Text* CreateText(const std::string& name, eng::Transform* parent, const RectLayout& layout,
                      const std::string& text, int fontSize,
                      eng::Color color = eng::Color::White());
/// A text with a soft drop shadow: the shadow "<name>Shadow" is a sibling made first (drawn
/// below), offset by `shadowOffset` canvas units, that keeps saying what the text says. Only
/// for texts that are never hidden alone.
eng::Text* CreateShadowedText(const std::string& name, eng::Transform* parent,
                              const RectLayout& layout, const std::string& text, int fontSize,
                              eng::Color color, eng::Vec2 shadowOffset = {0, -6});
/// A text drawn over eight copies of itself in `outline` shifted by `width` canvas units in
/// every direction and a deeper drop shadow (the copies "<name>Outline" are siblings made
/// first, and keep saying what the text says): a title that reads on any background. Only for
/// texts that are never hidden alone.
eng::Text* CreateOutlinedText(const std::string& name, eng::Transform* parent,
                              const RectLayout& layout, const std::string& text, int fontSize,
                              eng::Color color, eng::Color outline, float width = 5);
/// A game button showing `spritePath` ("ui/btn_round_blue", "ui/btn_wide_green"): image +
/// eng::Button + TBUIButton (press punch "presets/Punch/ButtonPunch") + TBUIView (show
/// "presets/Show/ScaleIn", hide "presets/Hide/ScaleOut"), with an optional label child named
/// "label".
TBUIButton* CreateButton(const std::string& name, eng::Transform* parent, const RectLayout& layout,
                         const std::string& spritePath, const std::string& label = {},
                         int fontSize = 44);
/// A full-screen layer: a stretched image that swallows touches (a lock layer or a dimmer).
eng::GameObject* CreateFullScreenLayer(const std::string& name, eng::Transform* parent,
                                       eng::Color color);

}  // namespace game_ui
