// QVRTools: the persistent utility object of the advertising layer (a full-screen UI canvas):
// the keyed timed-event pool, toasts and the privacy and age notices. QVRToast: one toast.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ads/qvr_callback.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/resources/template.h"

class QVRTools : public eng::Component {
  public:
    struct QVREventPool {
        float time = 0;          // real seconds since the last firing
        float intervalTime = 0;  // period, seconds of real time
        bool isOnce = false;
        QVRCallback action;
    };

    /// The tools object of the run (the object named "QVRTools"), or null.
    static QVRTools* Get();
    /// The canvas scaler's width-or-height match for a screen of `width`×`height` pixels:
    /// 1 − 1920 / max(width, height); 0 for a screen without size.
    static float CanvasMatchFor(int width, int height);

    eng::Template privacyPolicy;
    eng::Ref<eng::GameObject> privacyPolicyObj;
    eng::Template AgeAppropriateTips;
    eng::Ref<eng::GameObject> AgeAppropriateTipsObj;
    eng::Template Toast;

    void Awake() override;
    void Update() override;

    /// After `dealyTime` seconds of game time, registers `action` under `key` to run every
    /// `intervalTime` seconds of real time (once with `isOnce`); a live key is not replaced.
    void Execute(QVRCallback action, float intervalTime, const std::string& key, bool isOnce,
                 float dealyTime);
    void RemoveKey(const std::string& key);
    /// A toast of `msg` with that font size (and line spacing), as a child of this object.
    void ShowToast(const std::string& msg, int fontSize);
    /// Make the notice once (stretched over the canvas), then show it.
    void ShowPrivacyPolicy();
    void ShowAgeAppropriateTips();

    /// Keys in walk order, for tests.
    std::vector<std::string> EventKeys() const;
    bool HasEvent(const std::string& key) const;

  private:
    eng::Routine ExecuteAfter(QVRCallback action, float intervalTime, std::string key, bool isOnce,
                              float dealyTime);
    void ShowNotice(const eng::Template& notice, eng::Ref<eng::GameObject>& made);
    // Insertion-ordered, so the walk goes in registration order.
    std::vector<std::pair<std::string, QVREventPool>> eventPool_;
};

/// A toast. `DestroySelf` ends it; the template decides when (here: after a real-time hold and
/// fade set by the template; both 0 keeps the toast until something calls DestroySelf).
class QVRToast : public eng::Component {
  public:
    /// Seconds of real time the toast stays fully visible.
    float holdSeconds = 0;
    /// Seconds of real time over which its text fades out before it ends.
    float fadeSeconds = 0;

    void Start() override;
    void DestroySelf();

  private:
    eng::Routine FadeOut();
};
