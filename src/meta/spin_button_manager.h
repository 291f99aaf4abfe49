// SpinButtonManager: the play screen's lucky wheel button. While a free spin is due its wheel
// icon keeps calling for attention; otherwise a countdown shows the time to the next one.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace eng {
class Image;
}
class TBUIButton;
class CountDownTimeGroup;

class SpinButtonManager : public eng::Component {
  public:
    /// The button on the same object (found when created).
    eng::Ref<TBUIButton> buttonSpin;
    /// The wheel icon on the button.
    eng::Ref<eng::Image> icon;
    /// The countdown shown while no free spin is due.
    eng::Ref<CountDownTimeGroup> countDownTimeGroup;
    /// The running attention animation (inactive when none).
    eng::Sequence sequence_SpinButton;

    // The attention animation, seconds from the start of a forward pass.
    static constexpr float kPunchMinSeconds = 1, kPunchMaxSeconds = 2;
    static constexpr int kPunchVibrato = 5;
    static constexpr float kPunchElasticity = 1;
    static constexpr float kPulseAtSeconds = 2;
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseMinSeconds = 0.5f, kPulseMaxSeconds = 1;
    /// Pulse passes: an integer draw in [2, 4).
    static constexpr int kPulseMinLoops = 2, kPulseMaxLoops = 4;

    void Awake() override;
    /// Subscribes to Config::OnChangeSpin_LastTime and shows the button's state.
    void Start() override;
    void OnDestroy() override;

    /// The countdown to the next free spin, or the attention animation when one is due.
    void ShowSpinButton();
    /// Starts the attention animation over.
    void ShowSpinButtonAvaiable();
    /// Stops the attention animation where it is.
    void StopSpinButtonAvaiable();

  private:
    eng::EventToken spinToken_{};
    bool subscribed_ = false;
};
