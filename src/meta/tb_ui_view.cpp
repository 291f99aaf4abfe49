// TBUIView: show and hide routines on the view animation package.
#include "meta/tb_ui_view.h"

#include "engine/anim/ui_animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

void TBUIViewBehavior::Init() {
    Animation = uIAnimationData ? uIAnimationData->animation : eng::UIAnimation{};
    initFrom_ = uIAnimationData.get();
    initDone_ = true;
}

void TBUIViewBehavior::EnsureInit() {
    if (!initDone_ || initFrom_ != uIAnimationData.get()) Init();
}

void TBUIView::Awake() {
    UIComponentBase::Awake();
    if (UseShowBehavior) ShowBehavior.Init();
    if (UseHideBehavior) HideBehavior.Init();
}

double TBUIView::Clock() {
    return eng::UIAnimator::ignoreTimeScale ? eng::Time::realtimeAsDouble()
                                            : eng::Time::timeAsDouble();
}

void TBUIView::ShowView() {
    gameObject()->SetActive(true);
    if (UseShowBehavior) {
        // A preset assigned after Awake still takes effect.
        ShowBehavior.EnsureInit();
        if (ShowBehavior.Animation.Enabled()) {
            if (m_visibility != VisibilityState::Showing)
                showRoutine_ = StartRoutine(ShowRoutine());
            return;
        }
    }
    m_visibility = VisibilityState::Visible;
}

void TBUIView::HideView() {
    if (!UseHideBehavior) {
        gameObject()->SetActive(false);
        return;
    }
    HideBehavior.EnsureInit();
    if (HideBehavior.Animation.Enabled() && m_visibility != VisibilityState::Hiding)
        hideRoutine_ = StartRoutine(HideRoutine());
}

namespace {
/// Starts the four channels of a show or hide animation from the view's start values; a
/// disabled channel puts the view back to its start value for that channel first.
void StartChannels(TBUIView& view, const eng::UIAnimation& a) {
    using eng::UIAnimator;
    eng::RectTransform* rect = view.rectTransform();
    UIAnimator::StopAnimations(rect, a.type, true);
    if (!a.move.enabled) view.ResetPosition();
    UIAnimator::Move(rect, a, UIAnimator::MoveFrom(a, view.startPosition()),
                     UIAnimator::MoveTo(a, view.startPosition()));
    if (!a.rotate.enabled) view.ResetRotation();
    UIAnimator::Rotate(rect, a, UIAnimator::RotateFrom(a, view.startRotation()),
                       UIAnimator::RotateTo(a, view.startRotation()));
    if (!a.scale.enabled) view.ResetScale();
    UIAnimator::Scale(rect, a, UIAnimator::ScaleFrom(a, view.startScale()),
                      UIAnimator::ScaleTo(a, view.startScale()));
    if (!a.fade.enabled) view.ResetAlpha();
    UIAnimator::Fade(rect, a, UIAnimator::FadeFrom(a, view.startAlpha()),
                     UIAnimator::FadeTo(a, view.startAlpha()));
}
}  // namespace

eng::Routine TBUIView::ShowRoutine() {
    const eng::UIAnimation& a = ShowBehavior.Animation;
    StartChannels(*this, a);
    m_visibility = VisibilityState::Showing;
    const double startTime = Clock();
    const double total = a.TotalDuration();  // seconds
    const double delay = a.StartDelay();     // seconds
    double elapsed = 0;
    bool started = false;
    // The show counts as done 0.1 s after the animation's end.
    while (elapsed <= total + kShowCompleteMargin) {
        elapsed = Clock() - startTime;
        if (!started && elapsed > delay) {
            started = true;
            ShowBehavior.onCallback_Start.Invoke();
        }
        co_await eng::NextFrame();
    }
    ShowBehavior.onCallback_Completed.Invoke();
    m_visibility = VisibilityState::Visible;
    showRoutine_ = {};
}

eng::Routine TBUIView::HideRoutine() {
    const eng::UIAnimation& a = HideBehavior.Animation;
    StartChannels(*this, a);
    m_visibility = VisibilityState::Hiding;
    const double startTime = Clock();
    const double total = a.TotalDuration();  // seconds
    const double delay = a.StartDelay();     // seconds
    double elapsed = 0;
    bool started = false;
    while (elapsed <= total) {
        elapsed = Clock() - startTime;
        if (!started && elapsed > delay) {
            started = true;
            HideBehavior.onCallback_Start.Invoke();
        }
        co_await eng::NextFrame();
    }
    // The completed handlers run while the object is still active; it goes inactive after.
    HideBehavior.onCallback_Completed.Invoke();
    m_visibility = VisibilityState::NotVisible;
    hideRoutine_ = {};
    gameObject()->SetActive(false);
}
