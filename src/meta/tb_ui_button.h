// TBUIButton: the animated button of every popup. It sits on the same object as an eng::Button,
// plays a press animation, guards against double presses, can block every other TBUIButton
// while it animates, and raises its events at the press and at the end of the animation.
#pragma once

#include <memory>

#include "engine/anim/ui_animation.h"
#include "engine/anim/ui_component_base.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer_events.h"
#include "meta/setting_tb_ui_button.h"

namespace eng {
class Button;
}
class TBUIButton;

/// The press animation of a button.
struct TBUIButtonBehavior {
    enum class AnimationType { Punch = 0, State = 1, Animator = 2 };

    AnimationType ButtonAnimationType = AnimationType::Punch;
    /// Kept for the scene data; not read by the game.
    bool isType_State_Reset = false;
    /// The preset chosen by the scene assembly (may be null: no animation, duration 0).
    std::shared_ptr<const eng::UIAnimationData> uiAnimationData;
    /// Working copies for Punch and State.
    eng::UIAnimation PunchAnimation;
    eng::UIAnimation StateAnimation;

    /// Seconds: the total duration of the press animation (copies the preset first); 0 for
    /// Animator or without a preset.
    float GetTotalDuration();
    /// Plays the press animation on the button around its start values.
    void PlayAnimation(TBUIButton* button);

  private:
    eng::Ref<TBUIButton> animatedButton_;
};

class TBUIButton : public eng::UIComponentBase,
                   public eng::PointerClickHandler,
                   public eng::PointerDownHandler,
                   public eng::PointerUpHandler {
  public:
    /// If false, the button is non-interactable for the length of its press animation after
    /// each press.
    bool AllowMultipleClicks = false;
    /// If true, a press blocks every TBUIButton for the length of its press animation.
    bool BlockAllButtonClicks = true;
    /// The button reacts to clicks at all.
    bool UseOnPointerClick = true;
    TBUIButtonBehavior OnPointerClick_TBUIButtonBehavior;
    /// Raised at the moment of an accepted press (the click sound is its first handler).
    eng::Event<> OnPointerClickCallBack_Start;
    /// Raised when the press animation's total duration has elapsed.
    eng::Event<> OnPointerClickCallBack_Completed;
    bool UseOnPointerDown = false;
    eng::Event<> OnPointerDownCallBack;
    bool UseOnPointerUp = false;
    eng::Event<> OnPointerUpCallBack;

    /// The standard button's own interactable flag (false without a button).
    bool Interactable() const;
    void SetInteractable(bool on);
    /// The eng::Button on this object, looked up once and cached.
    eng::Button* Button() const;

    /// Records the start values and adds the click sound to OnPointerClickCallBack_Start, so
    /// it is in place before the first frame.
    void Awake() override;
    /// Stops its punch and state animations, resets to the start values and ends a running
    /// re-enable wait (making the button interactable). The block-all wait goes on.
    void OnDisable() override;

    /// An accepted press: guards, events, press animation, completed event after it.
    void OnPointerClick();
    void OnPointerClick(const eng::PointerEventData& e) override;
    void OnPointerDown(const eng::PointerEventData& e) override;
    void OnPointerUp(const eng::PointerEventData& e) override;
    /// Does nothing.
    void TouchClick() {}

    void DisableButton();
    void EnableButton();
    /// Non-interactable for `duration` seconds (only if interactable now).
    void DisableButton(float duration);
    /// Blocks every TBUIButton for `duration` seconds. The wait does not belong to this
    /// object's routines: it ends on time even if the button is deactivated or destroyed first,
    /// so the switch always comes back on.
    void DisableAllTBUIButton(float duration);
    /// Raises OnPointerClickCallBack_Completed after `duration` seconds.
    void CallBack_OnPointerClick_Completed(float duration);

    /// Whether this button's re-enable or block-all wait is running.
    bool IsReEnableRunning() const { return bool(reEnableRoutine_); }
    bool IsBlockAllRunning() const;

    /// Ends every pending block-all wait and turns the switch back on (tests; a new runtime).
    static void ResetForTests();

  private:
    eng::Routine ReEnableRoutine(float duration);
    eng::Routine CompletedRoutine(float duration);
    /// A wait of `duration` seconds on the package's clock.
    static eng::detail::WaitAwaiter Wait(float duration);

    eng::RoutineHandle reEnableRoutine_;
    eng::Tween unblockAll_;
    mutable eng::Ref<eng::Button> m_button;
};

/// Runs `(owner->*handler)()` each time `button`'s press animation has played, for as long as
/// the owner lives: the binding holds a weak handle, so a press after the owner is destroyed
/// does nothing. A missing button binds nothing.
template <class T>
void BindClick(const eng::Ref<TBUIButton>& button, T* owner, void (T::*handler)()) {
    if (!button) return;
    eng::Ref<T> self = owner;
    button->OnPointerClickCallBack_Completed.Add([self, handler] {
        if (T* o = self.get()) (o->*handler)();
    });
}

/// The same for a handler that takes the owner (`handler(owner)`): a lambda carrying what the
/// button stands for, such as a row's index.
template <class T, class F>
void BindClick(const eng::Ref<TBUIButton>& button, T* owner, F handler) {
    if (!button) return;
    eng::Ref<T> self = owner;
    button->OnPointerClickCallBack_Completed.Add([self, handler] {
        if (T* o = self.get()) handler(o);
    });
}
