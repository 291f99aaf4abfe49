// Builders for the UI objects of the game's scenes.
#include "scenes/game/ui_build.h"

#include "engine/anim/ui_animations.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"

namespace game_ui {

RectLayout At(eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size) {
    RectLayout l;
    l.anchorMin = l.anchorMax = anchor;
    l.position = position;
    l.size = size;
    return l;
}

RectLayout Stretched() {
    RectLayout l;
    l.anchorMin = {0, 0};
    l.anchorMax = {1, 1};
    l.size = {0, 0};
    return l;
}

eng::GameObject* CreateMainCamera(float orthoSize) {
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetLocalPosition({0, 0, -10});
    cam->AddComponent<eng::Camera>()->orthographicSize = orthoSize;
    return cam;
}

eng::GameObject* CreateCanvas(const std::string& name, int sortingOrder) {
    eng::GameObject* go = eng::GameObject::CreateUI(name);
    go->AddComponent<eng::Canvas>()->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<eng::CanvasScaler>();
    scaler->referenceResolution = {kRefWidth, kRefHeight};
    // Portrait phones differ mostly in height: keep the width and let the height follow.
    scaler->matchWidthOrHeight = 0;
    return go;
}

eng::GameObject* CreateRect(const std::string& name, eng::Transform* parent,
                            const RectLayout& layout) {
    eng::GameObject* go = eng::GameObject::CreateUI(name, parent);
    eng::RectTransform* rt = go->rectTransform();
    rt->anchorMin = layout.anchorMin;
    rt->anchorMax = layout.anchorMax;
    rt->pivot = layout.pivot;
    rt->anchoredPosition = layout.position;
    rt->sizeDelta = layout.size;
    return go;
}

eng::Image* CreateImage(const std::string& name, eng::Transform* parent, const RectLayout& layout,
                        eng::Color color, bool raycastTarget) {
    eng::GameObject* go = CreateRect(name, parent, layout);
    auto* img = go->AddComponent<eng::Image>();
    img->color = color;
    img->raycastTarget = raycastTarget;
    return img;
}

eng::Text* CreateText(const std::string& name, eng::Transform* parent, const RectLayout& layout,
                      const std::string& text, int fontSize, eng::Color color) {
    eng::GameObject* go = CreateRect(name, parent, layout);
    auto* t = go->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = eng::TextAnchor::MiddleCenter;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

TBUIButton* CreateButton(const std::string& name, eng::Transform* parent, const RectLayout& layout,
                         eng::Color color, const std::string& label, int fontSize) {
    eng::Image* img = CreateImage(name, parent, layout, color);
    eng::GameObject* go = img->gameObject();
    go->AddComponent<eng::Button>()->targetGraphic = img;
    auto* button = go->AddComponent<TBUIButton>();
    button->OnPointerClick_TBUIButtonBehavior.ButtonAnimationType =
        TBUIButtonBehavior::AnimationType::Punch;
    button->OnPointerClick_TBUIButtonBehavior.uiAnimationData =
        eng::UIAnimations::Load("presets/Punch/ButtonPunch");
    auto* view = go->AddComponent<TBUIView>();
    view->UseShowBehavior = true;
    view->ShowBehavior.uIAnimationData = eng::UIAnimations::Load("presets/Show/ScaleIn");
    view->UseHideBehavior = true;
    view->HideBehavior.uIAnimationData = eng::UIAnimations::Load("presets/Hide/ScaleOut");
    if (!label.empty()) CreateText("label", go->transform(), Stretched(), label, fontSize);
    return button;
}

eng::GameObject* CreateFullScreenLayer(const std::string& name, eng::Transform* parent,
                                       eng::Color color) {
    return CreateImage(name, parent, Stretched(), color, true)->gameObject();
}

}  // namespace game_ui
