// The desktop ad simulator's object: its placeholder views and its real-time timers.
#include "ads/qvr_test_ads.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

// The live simulator; a weak handle, so a new runtime (which destroys every object) makes a
// new one on demand.
eng::Ref<QVRTestAds>& Current() {
    // Made on the first call and shared by Get() and Create(), the two places that read and set
    // the handle.
    static eng::Ref<QVRTestAds> current;
    return current;
}

constexpr eng::Vec2 kPatchSize{640, 320};  // canvas units
constexpr float kPatchAboveBottom = 220;   // canvas units
constexpr float kCloseButtonSize = 140;    // canvas units
constexpr float kCloseButtonMargin = 40;   // canvas units
constexpr eng::Color kBackdrop{0.05f, 0.05f, 0.08f, 0.94f};
constexpr eng::Color kBannerColour{0.25f, 0.27f, 0.32f, 1};
constexpr eng::Color kPatchColour{0.32f, 0.28f, 0.22f, 1};
constexpr eng::Color kCloseColour{0.8f, 0.8f, 0.8f, 1};

// The label fills its parent, so centred text sits in the parent's middle. It is no raycast
// target: a click on the "X" of the close button must reach the button beneath, not stop at the
// text.
eng::Text* AddLabel(eng::GameObject* parent, const char* name, const std::string& text, int size) {
    eng::GameObject* go = eng::GameObject::CreateUI(name, parent->transform());
    go->rectTransform()->Stretch();
    auto* label = go->AddComponent<eng::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = eng::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

}  // namespace

// An object already marked for destruction counts as none, so Ensure() builds a fresh one in the
// same frame instead of handing out one about to go.
QVRTestAds* QVRTestAds::Get() {
    QVRTestAds* ads = Current().get();
    return ads && !ads->IsDestroyPending() ? ads : nullptr;
}

QVRTestAds* QVRTestAds::Ensure() {
    if (QVRTestAds* ads = Get()) return ads;
    return Create();
}

QVRTestAds* QVRTestAds::Create() {
    eng::GameObject* root = nullptr;
    QVRTestAds* ads = nullptr;
    {
        // The whole tree exists before any Awake, as a template would build it.
        eng::BuildScope scope;
        root = eng::GameObject::CreateUI("QVRTestAds");
        auto* canvas = root->AddComponent<eng::Canvas>();
        canvas->sortingOrder = kSortingOrder;
        root->AddComponent<eng::CanvasScaler>();
        ads = root->AddComponent<QVRTestAds>();
        ads->Build();
    }
    eng::DontDestroyOnLoad(root);
    // Get() finds the new object only from here on, once its tree is complete and kept across
    // scene loads.
    Current() = ads;
    return ads;
}

// Builds the three views as children of the canvas, each switched off once its parts are in place.
// The Show methods later only fill in texts and sizes and switch them on.
void QVRTestAds::Build() {
    eng::GameObject* root = gameObject();

    eng::GameObject* banner = eng::GameObject::CreateUI("BannerStrip", root->transform());
    eng::RectTransform* br = banner->rectTransform();
    br->anchorMin = {0, 0};
    br->anchorMax = {1, 0};  // its height is set when it is shown
    br->pivot = {0.5f, 0};
    br->anchoredPosition = {0, 0};
    br->sizeDelta = {0, 0};
    banner->AddComponent<eng::Image>()->color = kBannerColour;
    bannerText_ = AddLabel(banner, "txtBanner", "Banner ad", 56);
    banner->SetActive(false);
    banner_ = banner;

    eng::GameObject* patch = eng::GameObject::CreateUI("NativePatch", root->transform());
    eng::RectTransform* pr = patch->rectTransform();
    // Both anchors meet at the bottom middle, so `sizeDelta` is the patch's real size: its lower
    // edge lies 220 units above the screen's bottom, its upper edge at 220 + 320 = 540.
    pr->anchorMin = {0.5f, 0};
    pr->anchorMax = {0.5f, 0};
    pr->pivot = {0.5f, 0};
    pr->anchoredPosition = {0, kPatchAboveBottom};
    pr->sizeDelta = kPatchSize;
    patch->AddComponent<eng::Image>()->color = kPatchColour;
    patchText_ = AddLabel(patch, "txtPatch", "Native patch ad", 48);
    patch->SetActive(false);
    patch_ = patch;

    // Last child: drawn over the banner and the patch.
    eng::GameObject* full = eng::GameObject::CreateUI("FullScreenAd", root->transform());
    full->rectTransform()->Stretch();
    full->AddComponent<eng::Image>()->color = kBackdrop;  // also swallows every touch
    titleText_ = AddLabel(full, "txtAdTitle", "", 90);
    eng::Text* countdown = AddLabel(full, "txtCountdown", "", 64);
    eng::RectTransform* cr = countdown->gameObject()->rectTransform();
    // AddLabel stretched this text over the whole ad. It is re-anchored to a band along the top
    // edge, with the margin and height of the close button, so the two stand level.
    cr->anchorMin = {0, 1};
    cr->anchorMax = {1, 1};
    cr->pivot = {0.5f, 1};
    cr->anchoredPosition = {0, -kCloseButtonMargin};
    cr->sizeDelta = {0, kCloseButtonSize};
    countdownText_ = countdown;

    eng::GameObject* close = eng::GameObject::CreateUI("btnCloseAd", full->transform());
    eng::RectTransform* xr = close->rectTransform();
    xr->anchorMin = {1, 1};
    xr->anchorMax = {1, 1};
    xr->pivot = {1, 1};
    xr->anchoredPosition = {-kCloseButtonMargin, -kCloseButtonMargin};
    xr->sizeDelta = {kCloseButtonSize, kCloseButtonSize};
    close->AddComponent<eng::Image>()->color = kCloseColour;
    auto* button = close->AddComponent<eng::Button>();
    button->onClick.Add([this] { CloseFullScreenAd(); });
    eng::Text* x = AddLabel(close, "txtClose", "X", 80);
    x->color = eng::Color::Black();
    full->SetActive(false);
    fullScreen_ = full;
}

void QVRTestAds::Awake() {
    RegisterMessage("CloseNativeBanner", [this](const std::string&) { HideBannerStrip(); });
}

// A negative delay becomes 0, and even a 0 delay waits for a later frame's Update(), so `fn` is
// never run from inside this call.
void QVRTestAds::After(double seconds, std::function<void()> fn) {
    timers_.push_back({std::max(0.0, seconds), eng::Time::frameCount(), std::move(fn)});
}

void QVRTestAds::Update() {
    const uint64_t frame = eng::Time::frameCount();
    const double dt = eng::Time::unscaledDeltaTime();

    // The frame that put the ad up is skipped, since its delta time passed before the ad was
    // shown.
    if (fullScreenUp_ && adSinceFrame_ != frame) {
        if (ad_.countdownSeconds > 0) {
            countdownLeft_ -= dt;
            if (countdownLeft_ <= 0) {
                EndFullScreen(true);
            } else {
                RefreshCountdownText();
            }
        }
        // The flag is tested again because the countdown may just have ended the ad. If both times
        // run out in one frame, the countdown wins and the handler gets true.
        if (fullScreenUp_ && ad_.autoCloseSeconds > 0) {
            autoCloseLeft_ -= dt;
            if (autoCloseLeft_ <= 0) EndFullScreen(false);
        }
    }

    // Due timers are taken out before any runs: a timer's action may add timers (or end the
    // runtime's use of this object) while we walk.
    std::vector<std::function<void()>> due;
    std::vector<Timer> waiting;
    for (Timer& t : timers_) {
        // For example, a 0.05 s timer made in frame 10 with frames of 0.02 s keeps 0.05 in frame
        // 10, then goes to 0.03, 0.01 and -0.01, and falls due in frame 13.
        if (t.sinceFrame != frame) t.remaining -= dt;
        if (t.sinceFrame != frame && t.remaining <= 0)
            due.push_back(std::move(t.fn));
        else
            waiting.push_back(std::move(t));
    }
    // Stored before the due actions run: a timer added by an action joins this list, whereas
    // storing afterwards would overwrite it.
    timers_ = std::move(waiting);
    for (auto& fn : due)
        if (fn) fn();
}

// A refused ad is dropped without its `onEnd` being called, so the caller has to act on the false
// result.
bool QVRTestAds::ShowFullScreen(FullScreenAd ad) {
    if (fullScreenUp_) return false;
    ad_ = std::move(ad);
    fullScreenUp_ = true;
    adSinceFrame_ = eng::Time::frameCount();
    countdownLeft_ = std::max(0.0, ad_.countdownSeconds);
    autoCloseLeft_ = std::max(0.0, ad_.autoCloseSeconds);
    if (eng::Text* t = titleText_.get()) t->text = ad_.label;
    // Needs the flag, `ad_` and `countdownLeft_` set above; without a countdown it clears the text
    // left by an earlier ad.
    RefreshCountdownText();
    if (eng::GameObject* full = fullScreen_.get()) full->SetActive(true);
    return true;
}

// Without an ad up this does nothing, so a repeated close cannot report an end twice.
void QVRTestAds::CloseFullScreenAd() {
    if (fullScreenUp_) EndFullScreen(false);
}

// The one way down for an ad, whether by countdown, auto-close or close control. All state is
// reset before the handler runs, so a ShowFullScreen() call from inside it is accepted.
void QVRTestAds::EndFullScreen(bool countdownDone) {
    fullScreenUp_ = false;
    countdownLeft_ = 0;
    autoCloseLeft_ = 0;
    if (eng::GameObject* full = fullScreen_.get()) full->SetActive(false);
    // Moved out first: the handler may put the next ad up.
    std::function<void(bool)> onEnd = std::move(ad_.onEnd);
    // Also empties the type that fullScreenType() returns. It must precede the handler, or it
    // would wipe an ad the handler has just put up.
    ad_ = {};
    if (onEnd) onEnd(countdownDone);
}

void QVRTestAds::RefreshCountdownText() {
    eng::Text* t = countdownText_.get();
    if (!t) return;
    if (!fullScreenUp_ || ad_.countdownSeconds <= 0) {
        t->text.clear();
        return;
    }
    // Rounded up, so 4.2 s left reads "5 s" and the last second reads "1 s" rather than "0 s".
    t->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(countdownLeft_))) + " s";
}

void QVRTestAds::ShowBannerStrip(const std::string& label, float heightPixels) {
    if (eng::Text* t = bannerText_.get()) t->text = label;
    eng::GameObject* b = banner_.get();
    if (!b) return;
    // Held by its anchors: a share of the screen's height, whatever the canvas scaling.
    const int screenHeight = eng::Screen::height();
    // A 162 pixel strip on a 1080 pixel high screen gets the share 0.15. A strip taller than the
    // screen is held to 1, and a screen without height gives 0 instead of a division by zero.
    const float share =
        screenHeight > 0 ? std::clamp(heightPixels / float(screenHeight), 0.0f, 1.0f) : 0.0f;
    eng::RectTransform* rt = b->rectTransform();
    rt->anchorMax = {1, share};
    // With no extra size, the anchors alone set the strip's height.
    rt->sizeDelta = {0, 0};
    b->SetActive(true);
}

void QVRTestAds::HideBannerStrip() {
    ++bannerCloses_;
    if (eng::GameObject* b = banner_.get()) b->SetActive(false);
}

bool QVRTestAds::bannerUp() const {
    eng::GameObject* b = banner_.get();
    return b && b->activeSelf();
}

void QVRTestAds::ShowPatch(const std::string& label) {
    if (eng::Text* t = patchText_.get()) t->text = label;
    if (eng::GameObject* p = patch_.get()) p->SetActive(true);
}

void QVRTestAds::HidePatch() {
    if (eng::GameObject* p = patch_.get()) p->SetActive(false);
}

bool QVRTestAds::patchUp() const {
    eng::GameObject* p = patch_.get();
    return p && p->activeSelf();
}
