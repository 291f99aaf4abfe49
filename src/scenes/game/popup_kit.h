// The look every popup shares: a full-screen dimmer named by the popup's class, a framed panel
// that scales in and out, a ribbon with the title, a round close button, and the input lock
// layer above the content. Layout values are canvas units of the 1080×1920 reference.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "scenes/game/ui_build.h"

namespace eng {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng
class TBUIButton;
class TBUIView;

namespace game_ui {

/// Dimmer behind a popup's panel.
inline constexpr eng::Color kPopupDim{0, 0, 0, 0.65f};
/// A lock layer: invisible, swallows touches.
inline constexpr eng::Color kLockClear{0, 0, 0, 0};

/// Gives `go` a TBUIView that shows with a scale-in and hides with a scale-out.
TBUIView* AddPopView(eng::GameObject* go);

/// A picture of `size` canvas units centred on `parent` (shifted by `offset`), keeping its
/// aspect and letting touches through.
eng::Image* AddIcon(const std::string& name, eng::Transform* parent, const std::string& sprite,
                    float size, eng::Vec2 offset = {0, 4});

/// A round button with a picture on it (`iconFraction` of the button's width).
TBUIButton* CreateIconButton(const std::string& name, eng::Transform* parent,
                             const RectLayout& layout, const std::string& buttonSprite,
                             const std::string& iconSprite, float iconFraction = 0.6f);

/// The parts of a popup made by CreatePopupShell.
struct PopupShell {
    /// Full-screen dimmer named by the popup's class; the popup's component goes here.
    eng::GameObject* root = nullptr;
    /// The framed panel ("popup"), with a TBUIView.
    eng::GameObject* panel = nullptr;
    TBUIView* panelView = nullptr;
    /// The ribbon's title text (null without a title).
    eng::Text* title = nullptr;
};

/// A popup's root under `parent`: dimmer named `className`, the panel of `panelSize` centred
/// (shifted by `panelOffset`) with a ribbon reading `title` (none when empty). Content goes
/// under `shell.panel`. Add the lock layer last (CreateLockGroup) so it covers the content;
/// deactivate the root when the popup is assembled.
PopupShell CreatePopupShell(const std::string& className, eng::Transform* parent,
                            eng::Vec2 panelSize, const std::string& title,
                            eng::Vec2 panelOffset = {0, 0});

/// A transparent full-screen layer "lockGroup" under `parent`, made inactive: activating it
/// swallows every touch on what lies below. Make it the last child so it covers the content.
eng::GameObject* CreateLockGroup(eng::Transform* parent);

/// The round red close button "btnClose" at the top-right corner of `panel`.
TBUIButton* CreateCloseButton(eng::Transform* panel);

/// A wide button with a label and, when `iconSprite` is set, a picture left of the label.
TBUIButton* CreateLabelButton(const std::string& name, eng::Transform* parent,
                              const RectLayout& layout, const std::string& buttonSprite,
                              const std::string& label, int fontSize,
                              const std::string& iconSprite = {});

}  // namespace game_ui
