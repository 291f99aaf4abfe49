// The shared popup look: dimmer, panel, ribbon, close button and lock layer.
#include "scenes/game/popup_kit.h"

#include <algorithm>

#include "engine/anim/ui_animations.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"

namespace game_ui {

namespace {
constexpr eng::Vec2 kCenter{0.5f, 0.5f};
constexpr eng::Vec2 kTopCenter{0.5f, 1};
/// The ribbon sits on the panel's top edge and overhangs it a little.
constexpr float kRibbonHeight = 160;
constexpr float kRibbonOverhang = 40;
constexpr float kCloseSize = 110;
}  // namespace

// Show and hide each need two settings: the Use flag that turns the behaviour on and the animation
// loaded from a preset path. The view is added here but not started.
TBUIView* AddPopView(eng::GameObject* go) {
    auto* view = go->AddComponent<TBUIView>();
    view->UseShowBehavior = true;
    view->ShowBehavior.uIAnimationData = eng::UIAnimations::Load("presets/Show/ScaleIn");
    view->UseHideBehavior = true;
    view->HideBehavior.uIAnimationData = eng::UIAnimations::Load("presets/Hide/ScaleOut");
    return view;
}

eng::Image* AddIcon(const std::string& name, eng::Transform* parent, const std::string& sprite,
                    float size, eng::Vec2 offset) {
    // The size is used for both width and height, so the picture gets a square box, and
    // preserveAspect then fits a non-square sprite inside it instead of stretching it.
    eng::Image* icon = CreateSprite(name, parent, At(kCenter, offset, {size, size}), sprite);
    icon->preserveAspect = true;
    return icon;
}

TBUIButton* CreateIconButton(const std::string& name, eng::Transform* parent,
                             const RectLayout& layout, const std::string& buttonSprite,
                             const std::string& iconSprite, float iconFraction) {
    TBUIButton* b = CreateButton(name, parent, layout, buttonSprite);
    // The icon is scaled by the button's width alone. The close button, 110 wide with a fraction
    // of 0.55, gets an icon of 60.5 units.
    AddIcon("icon", b->transform(), iconSprite, layout.size.x * iconFraction);
    return b;
}

PopupShell CreatePopupShell(const std::string& className, eng::Transform* parent,
                            eng::Vec2 panelSize, const std::string& title, eng::Vec2 panelOffset) {
    PopupShell s;
    s.root = CreateFullScreenLayer(className, parent, kPopupDim);
    eng::Image* panel =
        CreateSprite("popup", s.root->transform(), At(kCenter, panelOffset, panelSize),
                     "ui/panel_popup", eng::Color::White(), true);
    s.panel = panel->gameObject();
    s.panelView = AddPopView(s.panel);
    if (!title.empty()) {
        eng::Transform* p = panel->transform();
        // The ribbon leaves 100 units of panel width free but stops growing at 720. A panel 860
        // wide would allow 760 and gets 720; one 700 wide gets 600.
        const float ribbonWidth = std::min(panelSize.x - 100, 720.0f);
        // The offset works out as 160 / 2 - 40 - 40 = 0, and the title's as 8. CreatePanel in
        // result_popups.cpp writes the same 0 and 8 as plain numbers, so change both places
        // together or the two panels of a popup will differ.
        CreateSprite("ribbon", p,
                     At(kTopCenter, {0, kRibbonHeight / 2 - kRibbonOverhang - 40},
                        {ribbonWidth, kRibbonHeight}),
                     "ui/panel_title");
        s.title = CreateText(
            "txtTitle", p,
            At(kTopCenter, {0, kRibbonHeight / 2 - kRibbonOverhang - 32}, {ribbonWidth - 160, 110}),
            title, 54);
    }
    return s;
}

eng::GameObject* CreateLockGroup(eng::Transform* parent) {
    eng::GameObject* lock = CreateFullScreenLayer("lockGroup", parent, kLockClear);
    lock->SetActive(false);
    return lock;
}

TBUIButton* CreateCloseButton(eng::Transform* panel) {
    // Anchor {1, 1} is the panel's top-right corner, and the negative offset pulls the button 30
    // units inwards on both axes.
    return CreateIconButton("btnClose", panel, At({1, 1}, {-30, -30}, {kCloseSize, kCloseSize}),
                            "ui/btn_round_red", "ui/icon_close", 0.55f);
}

TBUIButton* CreateLabelButton(const std::string& name, eng::Transform* parent,
                              const RectLayout& layout, const std::string& buttonSprite,
                              const std::string& label, int fontSize,
                              const std::string& iconSprite) {
    TBUIButton* b = CreateButton(name, parent, layout, buttonSprite, label, fontSize);
    if (!iconSprite.empty()) {
        // The picture takes 55% of the button's height, and its left edge lies 34 units inside the
        // button's. For a 600×170 button the icon is 93.5 and its centre is at -300 + 46.75 + 34 =
        // -219.25.
        const float icon = layout.size.y * 0.55f;
        AddIcon("icon", b->transform(), iconSprite, icon,
                {-layout.size.x / 2 + icon * 0.5f + 34, 6});
    }
    return b;
}

}  // namespace game_ui
