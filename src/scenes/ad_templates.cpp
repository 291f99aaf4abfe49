// What the editor would hold for the advertising layer: the scheduler and bridge objects, the
// full-screen tools canvas, the toast and the two notice panels with their wiring and settings.
#include "scenes/ad_templates.h"

#include <string>

#include "ads/qvr_bridge.h"
#include "ads/qvr_panel.h"
#include "ads/qvr_tools.h"
#include "ads/qvr_velk_ad_editor.h"
#include "ads/qvr_velk_ad_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"

namespace {

// Above every game canvas, so toasts and notices cover popups.
constexpr int kToolsSortingOrder = 1000;

// Shown while a sprite is missing: the panel keeps this size (canvas units).
constexpr eng::Vec2 kPanelFallbackSize{900, 1300};
// Canvas units too, and smaller than the panel because the button sits inside its corner.
constexpr eng::Vec2 kCloseFallbackSize{96, 96};

// Expects an object made with CreateUI; the plain objects of BuildScheduler and BuildBridge are
// never passed here.
eng::RectTransform* Rect(eng::GameObject* go) {
    return go->rectTransform();
}

// The settings of one notice: the per-channel list and the default for the other channels.
void LoadNoticeSettings(QVRPanel& p, const std::string& folder) {
    // The order matters: LoadConfigs receives p.config as the default, so that must be filled
    // first. Without a "default" entry in the folder, a default-constructed config takes its
    // place.
    auto fallback = QVRPanelConfig::Load(folder + "/default");
    p.config = fallback ? *fallback : QVRPanelConfig{};
    p.configs = QVRPanel::LoadConfigs(folder, p.config);
}

// The shared shape of both notices: a dimmed full-screen blocker with the panel in the middle,
// the close button at the panel's upper-right corner. Returns the root.
template <class PanelT>
eng::GameObject* BuildNotice(eng::Transform* parent, const std::string& name, PanelT*& out,
                             eng::Transform*& panelTransform) {
    // PanelT must convert to QVRPanel and have `panel` and `close` image fields. The typed
    // component goes back through `out` and the inner panel through `panelTransform`, so each
    // caller can add its own content and settings.
    eng::GameObject* root = eng::GameObject::CreateUI(name, parent);
    Rect(root)->Stretch();
    auto* dim = root->AddComponent<eng::Image>();
    dim->color = {0, 0, 0, 0.6f};  // also swallows touches behind the notice

    eng::GameObject* panelGo = eng::GameObject::CreateUI("panel", root->transform());
    Rect(panelGo)->sizeDelta = kPanelFallbackSize;
    auto* panelImage = panelGo->AddComponent<eng::Image>();

    eng::GameObject* closeGo = eng::GameObject::CreateUI("close", panelGo->transform());
    eng::RectTransform* closeRt = Rect(closeGo);
    // Both anchors on the corner make sizeDelta the real size. With a centred pivot the 96-unit
    // button spans 22 to 118 units in from the top and right edges (70 - 48 and 70 + 48).
    closeRt->anchorMin = closeRt->anchorMax = {1, 1};
    closeRt->anchoredPosition = {-70, -70};
    closeRt->sizeDelta = kCloseFallbackSize;
    auto* closeImage = closeGo->AddComponent<eng::Image>();
    auto* closeButton = closeGo->AddComponent<eng::Button>();

    out = root->AddComponent<PanelT>();
    out->panel = panelImage;
    out->close = closeImage;
    // The handler holds a Ref instead of the raw pointer and tests it on each click, so a click
    // after the component is gone does nothing.
    closeButton->onClick.Add([panel = eng::Ref<QVRPanel>(out)] {
        if (QVRPanel* p = panel.get()) p->ClosePanel();
    });
    panelTransform = panelGo->transform();
    return root;
}

// Fills the parent rect and takes no touches itself, so the wording cannot catch a press meant for
// something else.
eng::Text* AddWording(eng::GameObject* go) {
    Rect(go)->Stretch();
    auto* text = go->AddComponent<eng::Text>();
    text->fontSize = 40;
    text->alignment = eng::TextAnchor::UpperLeft;
    text->raycastTarget = false;
    return text;
}

eng::GameObject* BuildPrivacyPolicy(eng::Transform* parent) {
    QVRPrivacyPolicy* policy = nullptr;
    eng::Transform* panel = nullptr;
    eng::GameObject* root = BuildNotice(parent, "QVRPrivacyPolicy", policy, panel);

    eng::GameObject* maskGo = eng::GameObject::CreateUI("maskView", panel);
    Rect(maskGo)->Stretch();
    auto* maskImage = maskGo->AddComponent<eng::Image>();
    // The mask needs the image for its shape, but the image itself stays undrawn. The wording must
    // remain a child of this object to be clipped by it.
    maskGo->AddComponent<eng::Mask>()->showMaskGraphic = false;
    eng::GameObject* contentGo = eng::GameObject::CreateUI("content", maskGo->transform());
    policy->maskView = maskImage;
    policy->content = AddWording(contentGo);
    // The close button draws over the wording.
    panel->Find("close")->SetAsLastSibling();

    LoadNoticeSettings(*policy, "ads/notices/privacy");
    return root;
}

eng::GameObject* BuildAgeAppropriate(eng::Transform* parent) {
    QVRAgeAppropriate* age = nullptr;
    eng::Transform* panel = nullptr;
    eng::GameObject* root = BuildNotice(parent, "QVRAgeAppropriate", age, panel);

    eng::GameObject* contentGo = eng::GameObject::CreateUI("content", panel);
    age->content = AddWording(contentGo);
    // Replaces the upper-left alignment that AddWording sets for both notices.
    age->content->alignment = eng::TextAnchor::MiddleCenter;
    // The content was created after the button and would be drawn over it. The lookup depends on
    // the name "close" given in BuildNotice, so a rename there must be repeated here and in
    // BuildPrivacyPolicy.
    panel->Find("close")->SetAsLastSibling();

    LoadNoticeSettings(*age, "ads/notices/age");
    return root;
}

eng::GameObject* BuildToast(eng::Transform* parent) {
    eng::GameObject* go = eng::GameObject::CreateUI("Toast", parent);
    eng::RectTransform* rt = Rect(go);
    // A single anchor point, centred across and 30% up: on a canvas 1920 units high, 576 units
    // above the bottom edge.
    rt->anchorMin = rt->anchorMax = {0.5f, 0.3f};
    rt->sizeDelta = {1000, 200};
    auto* text = go->AddComponent<eng::Text>();
    text->alignment = eng::TextAnchor::MiddleCenter;
    text->color = eng::Color::White();
    text->raycastTarget = false;  // a toast never blocks a touch
    auto* toast = go->AddComponent<QVRToast>();
    toast->holdSeconds = 1.5f;
    toast->fadeSeconds = 0.5f;
    return go;
}

eng::GameObject* BuildTools(eng::Transform* parent) {
    eng::GameObject* go = eng::GameObject::CreateUI("QVRTools", parent);
    go->AddComponent<eng::Canvas>()->sortingOrder = kToolsSortingOrder;
    auto* scaler = go->AddComponent<eng::CanvasScaler>();
    scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // The sizes in this file are in these units: at 1080 wide, the 900-unit panel leaves 90 on
    // either side.
    scaler->referenceResolution = {1080, 1920};
    auto* tools = go->AddComponent<QVRTools>();
    // These three fields receive templates, not children of the canvas; each pairs a builder with
    // a name.
    tools->Toast = QVRToastTemplate();
    tools->privacyPolicy = QVRPrivacyPolicyTemplate();
    tools->AgeAppropriateTips = QVRAgeAppropriateTemplate();
    return go;
}

eng::GameObject* BuildScheduler(eng::Transform* parent) {
    eng::GameObject* go = eng::GameObject::Create("QVRVelkAdMananger", parent);
    // The settings are assigned after AddComponent returns, so the manager's constructor cannot
    // use them.
    go->AddComponent<QVRAdManager::QVRVelkAdManager>()->adEditor = QVRVelkAdEditor::Load();
    return go;
}

eng::GameObject* BuildBridge(eng::Transform* parent) {
    eng::GameObject* go = eng::GameObject::Create("QVRAdBridge", parent);
    go->AddComponent<QVRBridge>();
    return go;
}

}  // namespace

eng::Template QVRToastTemplate() {
    return eng::Template(BuildToast, "QVRTools/Toast");
}

eng::Template QVRPrivacyPolicyTemplate() {
    return eng::Template(BuildPrivacyPolicy, "QVRTools/QVRPrivacyPolicy");
}

eng::Template QVRAgeAppropriateTemplate() {
    return eng::Template(BuildAgeAppropriate, "QVRTools/QVRAgeAppropriate");
}

// Just the three top-level objects get a registry key. The toast and the notices are reached
// through the fields of QVRTools or the template functions above. The key's spelling "Mananger"
// matches the object name in BuildScheduler; a lookup must use it exactly.
void RegisterAdTemplates() {
    eng::Resources::RegisterTemplate("QVRVelkAdMananger", BuildScheduler);
    eng::Resources::RegisterTemplate("QVRAdBridge", BuildBridge);
    eng::Resources::RegisterTemplate("QVRTools", BuildTools);
}
