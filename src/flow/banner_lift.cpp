// BannerLift: the panel's lift over the banner, from the ad layer's banner height.
#include "flow/banner_lift.h"

#include <algorithm>
#include <cmath>

#include "ads/qvr_global.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "engine/ui/canvas.h"

// A 200 px banner over a 50 px safe bottom at scale 2 with clearance 20 gives (200 − 50) ÷ 2 − 20
// = 55 units; a banner that ends within the clearance gives 0.
float BannerLift::LiftFor(float bannerPixels, float safeBottomPixels, float scaleFactor,
                          float clearance) {
    // Written as negated comparisons so that NaN also returns 0; the scale check guards the
    // division below.
    if (!(bannerPixels > 0) || !(scaleFactor > 0)) return 0;
    const float reach = (bannerPixels - std::max(safeBottomPixels, 0.0f)) / scaleFactor;
    return std::max(0.0f, reach - std::max(clearance, 0.0f));
}

// Taken before any lift is applied: Apply sets the position from this base, so repeated lifts
// don't add up.
void BannerLift::Awake() {
    if (eng::RectTransform* rt = gameObject()->rectTransform()) baseY_ = rt->anchoredPosition.y;
}

void BannerLift::Start() {
    // A banner that is already up when the scene opens: the panel is in place from the start.
    eng::Canvas::UpdateAllLayouts();
    started_ = true;
    from_ = to_ = WantedLift();
    // Marks the glide as finished.
    elapsed_ = duration;
    Apply(to_);
}

void BannerLift::Update() {
    if (!started_) return;
    const float wanted = WantedLift();
    // A new target restarts the glide from the current lift, so the panel doesn't jump mid-glide;
    // the tolerance ignores rounding noise.
    if (std::fabs(wanted - to_) > 0.01f) {
        from_ = lift_;
        to_ = wanted;
        elapsed_ = 0;
    }
    // Exact equality works because the last step applies to_ itself, not an interpolated value.
    if (lift_ == to_) return;
    elapsed_ += float(eng::Time::unscaledDeltaTime());
    const float t = duration > 0 ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f;
    Apply(t >= 1 ? to_ : from_ + (to_ - from_) * eng::EvaluateEase(eng::Ease::OutQuad, t));
}

float BannerLift::liftPixels() const {
    return lift_ * ScaleFactor();
}

float BannerLift::WantedLift() const {
    return LiftFor(QVRGlobal::BannerHeightPixels(), eng::Screen::safeArea().y, ScaleFactor(),
                   clearance);
}

float BannerLift::ScaleFactor() const {
    eng::Canvas* canvas = gameObject()->GetComponentInParent<eng::Canvas>();
    if (canvas) canvas = canvas->rootCanvas();
    return canvas ? canvas->scaleFactor() : 1.0f;
}

void BannerLift::Apply(float lift) {
    eng::RectTransform* rt = gameObject()->rectTransform();
    if (!rt) return;
    lift_ = lift;
    // The panel must move before the event: BannerCameraFit reads the tray anchor's screen
    // position in its handler and subtracts the lift.
    rt->anchoredPosition.y = baseY_ + lift;
    lifted.Invoke(liftPixels());
}
