// QVRTestAds: the desktop ad simulator's scene object. It draws placeholder advertisements (a
// banner strip, a native patch, a full-screen ad with a countdown and a close control) on its
// own top-most canvas and runs the simulated SDK's timers on real time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class QVRTestAds : public eng::Component {
  public:
    /// Draw order of the simulator's canvas: above every game canvas.
    static constexpr int kSortingOrder = 30000;

    /// One full-screen placeholder.
    struct FullScreenAd {
        std::string label;            // shown in the middle ("Rewarded video", "Interstitial")
        std::string type;             // the SDK's family code of the placement ("40", "30", …)
        double countdownSeconds = 0;  // > 0: ends the ad by itself when it runs out (real time)
        double autoCloseSeconds = 0;  // > 0: closed by itself after this long (real time)
        /// Called once when the ad goes away; true when its countdown ran out, false when it
        /// was closed (by the close control, by itself or by the SDK).
        std::function<void(bool countdownDone)> onEnd;
    };

    /// The live simulator object, or null.
    static QVRTestAds* Get();
    /// The live simulator object, made (as a root kept across scene loads, named "QVRTestAds")
    /// when there is none.
    static QVRTestAds* Ensure();

    void Awake() override;
    void Update() override;

    /// Runs `fn` after `seconds` of real time (counted from the next frame), in the order the
    /// calls were made when several fall due in one frame.
    void After(double seconds, std::function<void()> fn);
    /// Pending timers (for tests).
    size_t PendingTimers() const { return timers_.size(); }

    /// Puts a full-screen ad up; false (nothing changes) when one is up already.
    bool ShowFullScreen(FullScreenAd ad);
    /// The close control: takes the full-screen ad down before its countdown has run out.
    void CloseFullScreenAd();
    bool fullScreenUp() const { return fullScreenUp_; }
    /// Family code of the full-screen ad that is up (empty when none).
    const std::string& fullScreenType() const { return ad_.type; }
    /// Real seconds left on the full-screen ad's countdown (0 without one).
    double countdownLeft() const { return countdownLeft_; }

    /// The strip along the bottom of the screen, the whole width, `heightPixels` tall.
    void ShowBannerStrip(const std::string& label, float heightPixels);
    /// Also the named-method message "CloseNativeBanner". Counted, up or not.
    void HideBannerStrip();
    bool bannerUp() const;
    /// How many times the strip was hidden: a show answered later checks it did not change.
    uint64_t bannerCloses() const { return bannerCloses_; }
    void ShowPatch(const std::string& label);
    void HidePatch();
    bool patchUp() const;

  private:
    static QVRTestAds* Create();
    void Build();
    void EndFullScreen(bool countdownDone);
    void RefreshCountdownText();

    struct Timer {
        double remaining;     // seconds of real time
        uint64_t sinceFrame;  // frame of the call: that frame's time does not count
        std::function<void()> fn;
    };
    std::vector<Timer> timers_;

    eng::Ref<eng::GameObject> banner_;
    eng::Ref<eng::Text> bannerText_;
    eng::Ref<eng::GameObject> patch_;
    eng::Ref<eng::Text> patchText_;
    eng::Ref<eng::GameObject> fullScreen_;
    eng::Ref<eng::Text> titleText_;
    eng::Ref<eng::Text> countdownText_;

    bool fullScreenUp_ = false;
    FullScreenAd ad_;
    uint64_t adSinceFrame_ = 0;
    double countdownLeft_ = 0;  // seconds of real time
    double autoCloseLeft_ = 0;  // seconds of real time
    uint64_t bannerCloses_ = 0;
};
