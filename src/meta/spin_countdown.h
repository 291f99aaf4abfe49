// CountDownTimeGroup: a countdown shown as "hh:mm:ss" text and/or as an image fill, raising its
// callback with END when it reaches 0; CountDownTimeGroupFake: a decorative countdown that
// loops from TIME_START on real time.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "state/config.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class CountDownTimeGroup : public eng::Component {
  public:
    using Callback = std::function<void(Config::COUNTDOWN_TIME_TYPE)>;

    /// Show the time as text in `timeTxt`.
    bool UseText = true;
    /// Scene values, not read.
    bool isRound = false, isUse_S = false;
    eng::Ref<eng::Text> timeTxt;
    /// Show the fraction left as the fill of `timeImg`.
    bool UseImage = false;
    eng::Ref<eng::Image> timeImg;

    /// Seconds at the start of the countdown.
    float initTime = 0;
    /// Seconds left.
    float countTime = 0;
    /// countTime at the last text refresh.
    float lastCountDownTime = 0;
    bool isStartCountTime = false;
    /// Raised with END when the count reaches 0; does nothing until InitCallBack.
    Callback CountDownTimeGroup_Callback = [](Config::COUNTDOWN_TIME_TYPE) {};

    /// Text refresh step while counting (seconds).
    static constexpr float kTextRefreshSeconds = 0.1f;

    void InitCallBack(Callback callback);
    /// Starts over from `seconds` (not yet counting) and shows it.
    void InitCountDownTimeGroup(float seconds);
    void StartCountDownTime();
    void StopCountDownTime();
    /// Shows countTime: "{h:00}:{m:00}:{s:00}" and/or the fill countTime ÷ initTime.
    void ShowTime();

    /// Counts down on scaled game time.
    void Update() override;

  private:
    void ShowText();
    void ShowFill();
};

class CountDownTimeGroupFake : public eng::Component {
  public:
    eng::Ref<eng::Text> txtTime;
    /// Seconds the loop starts from (scene value).
    int TIME_START = 171600;

    /// Starts the loop each time the object is enabled.
    void OnEnable() override;

  private:
    eng::Routine CountDown_Routine();
};
