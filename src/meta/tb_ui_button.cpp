// TBUIButton: press guards, press animation and the timed waits of the animated button.
#include "meta/tb_ui_button.h"

#include "engine/anim/ui_animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "sound/sound_manager.h"

// ---- Press animation -----------------------------------------------------------------------

float TBUIButtonBehavior::GetTotalDuration() {
    // With no preset the duration is 0, and a press still goes through all its steps, with waits
    // of zero length.
    if (!uiAnimationData) return 0;
    switch (ButtonAnimationType) {
        case AnimationType::Punch:
            // The preset is shared and const, so each button works on its own copy. Copying again
            // on every call means a preset swapped in later takes effect at the next press.
            PunchAnimation = uiAnimationData->animation;
            return PunchAnimation.TotalDuration();
        case AnimationType::State:
            StateAnimation = uiAnimationData->animation;
            return StateAnimation.TotalDuration();
        default:
            return 0;
    }
}

void TBUIButtonBehavior::PlayAnimation(TBUIButton* button) {
    using eng::UIAnimator;
    animatedButton_ = button;
    if (!button || !uiAnimationData) return;
    eng::RectTransform* rect = button->rectTransform();
    switch (ButtonAnimationType) {
        case AnimationType::Punch: {
            PunchAnimation = uiAnimationData->animation;
            const eng::UIAnimation& a = PunchAnimation;
            // Stopping comes before the resets; a punch still running from an earlier press would
            // otherwise overwrite the start values they restore.
            UIAnimator::StopAnimations(rect, eng::UIAnimationType::Punch, true);
            // A punch swings around the start value, so it starts from there.
            if (a.move.enabled) button->ResetPosition();
            if (a.rotate.enabled) button->ResetRotation();
            if (a.scale.enabled) button->ResetScale();
            UIAnimator::MovePunch(rect, a, button->startPosition());
            UIAnimator::RotatePunch(rect, a, button->startRotation());
            UIAnimator::ScalePunch(rect, a, button->startScale());
            break;
        }
        case AnimationType::State: {
            StateAnimation = uiAnimationData->animation;
            const eng::UIAnimation& a = StateAnimation;
            // Unlike the punch, nothing is reset first: the start values are only handed to the
            // four channels. Fade exists here and not in the punch.
            UIAnimator::StopAnimations(rect, eng::UIAnimationType::State, true);
            UIAnimator::MoveState(rect, a, button->startPosition());
            UIAnimator::RotateState(rect, a, button->startRotation());
            UIAnimator::ScaleState(rect, a, button->startScale());
            UIAnimator::FadeState(rect, a, button->startAlpha());
            break;
        }
        default:
            break;
    }
}

// ---- Button --------------------------------------------------------------------------------

eng::Button* TBUIButton::Button() const {
    // Only a found button is cached; while there is none, each call looks again.
    if (!m_button) m_button = GetComponent<eng::Button>();
    return m_button.get();
}

bool TBUIButton::Interactable() const {
    eng::Button* b = Button();
    return b && b->interactable();
}

void TBUIButton::SetInteractable(bool on) {
    if (eng::Button* b = Button()) b->SetInteractable(on);
}

void TBUIButton::Awake() {
    UIComponentBase::Awake();
    // A missing button is only logged. The object lives on, but OnPointerClick refuses every
    // press.
    if (!Button()) eng::Debug::LogWarning("TBUIButton on '" + name() + "': no Button beside it");
    // Every accepted press clicks; this handler comes before any a popup adds.
    OnPointerClickCallBack_Start.Add([] {
        // The sound manager is looked up at each press, so it need not exist when the button
        // wakes.
        if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound_Click();
    });
}

void TBUIButton::OnDisable() {
    eng::RectTransform* rect = rectTransform();
    eng::UIAnimator::StopAnimations(rect, eng::UIAnimationType::Punch, true);
    eng::UIAnimator::StopAnimations(rect, eng::UIAnimationType::State, true);
    ResetToStartValues();
    // Stopping the wait also skips the SetInteractable(true) at its end, so that is done here, or
    // the button would come back unpressable. A button turned off by DisableButton() without a
    // duration has no handle and stays off.
    if (reEnableRoutine_) {
        StopRoutine(reEnableRoutine_);
        reEnableRoutine_ = {};
        SetInteractable(true);
    }
}

void TBUIButton::OnPointerClick(const eng::PointerEventData&) {
    OnPointerClick();
}

// One duration drives the whole press. With a 0.3 s animation the button is off, all buttons are
// blocked and the completed event is pending for the same 0.3 s. The duration is taken first
// because both guards need it.
void TBUIButton::OnPointerClick() {
    if (!UseOnPointerClick || !SettingTBUIButton::isClickAvaiable) return;
    eng::Button* b = Button();
    if (!b || !b->IsInteractable()) return;
    const float d = OnPointerClick_TBUIButtonBehavior.GetTotalDuration();  // seconds
    // The guards go up before the start event is raised, so a handler that triggers another click
    // from there already meets them.
    if (!AllowMultipleClicks) DisableButton(d);
    if (BlockAllButtonClicks) DisableAllTBUIButton(d);
    OnPointerClickCallBack_Start.Invoke();
    OnPointerClick_TBUIButtonBehavior.PlayAnimation(this);
    CallBack_OnPointerClick_Completed(d);
}

void TBUIButton::OnPointerDown(const eng::PointerEventData&) {
    // Depends on its own flag alone; the block-all switch and the interactable state govern clicks
    // only.
    if (UseOnPointerDown) OnPointerDownCallBack.Invoke();
}

void TBUIButton::OnPointerUp(const eng::PointerEventData&) {
    if (UseOnPointerUp) OnPointerUpCallBack.Invoke();
}

void TBUIButton::DisableButton() {
    SetInteractable(false);
}
void TBUIButton::EnableButton() {
    SetInteractable(true);
}

eng::detail::WaitAwaiter TBUIButton::Wait(float duration) {
    // Must be the clock the animations run on, or the completed event would drift from the end of
    // the animation whenever the time scale is not 1.
    return eng::UIAnimator::ignoreTimeScale ? eng::WaitForSecondsRealtime(duration)
                                            : eng::WaitForSeconds(duration);
}

void TBUIButton::DisableButton(float duration) {
    // A button that is already off is left alone. Otherwise the end of this wait would turn on a
    // button that other code had disabled, and a second wait would replace the handle of the
    // first.
    if (!Interactable()) return;
    SetInteractable(false);
    reEnableRoutine_ = StartRoutine(ReEnableRoutine(duration));
}

eng::Routine TBUIButton::ReEnableRoutine(float duration) {
    co_await Wait(duration);
    SetInteractable(true);
    // An empty handle means no wait is left. If it stayed set, a later OnDisable would switch on a
    // button that had since been disabled on purpose.
    reEnableRoutine_ = {};
}

void TBUIButton::DisableAllTBUIButton(float duration) {
    SettingTBUIButton::isClickAvaiable = false;
    // Drops this button's earlier wait without completing it, so its callback cannot lift the
    // block before the new duration is over.
    unblockAll_.Kill(false);
    // A tween timer rather than a routine of this object: the wait must end on time even if
    // the button is deactivated or destroyed (a press that loads a scene, say), or no button
    // of the game would ever react again.
    unblockAll_ = eng::tween::NewSequence()
                      .AppendInterval(duration)
                      .SetUnscaled(eng::UIAnimator::ignoreTimeScale)
                      .OnComplete([] { SettingTBUIButton::isClickAvaiable = true; });
}

bool TBUIButton::IsBlockAllRunning() const {
    // Covers this button's own wait only; the shared switch can also be off because of another
    // button.
    return unblockAll_.IsActive();
}

void TBUIButton::CallBack_OnPointerClick_Completed(float duration) {
    // Each accepted press starts its own wait. With multiple clicks allowed and blocking off, two
    // presses 0.1 s apart raise the completed event twice, also about 0.1 s apart.
    StartRoutine(CompletedRoutine(duration));
}

eng::Routine TBUIButton::CompletedRoutine(float duration) {
    co_await Wait(duration);
    OnPointerClickCallBack_Completed.Invoke();
}

void TBUIButton::ResetForTests() {
    SettingTBUIButton::isClickAvaiable = true;
}
