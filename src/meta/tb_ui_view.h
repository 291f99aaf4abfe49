// TBUIView: a UI element that animates in when shown and out when hidden, and reports the
// start and the end of each animation through its behaviours' events.
#pragma once

#include <memory>

#include "engine/anim/ui_animation.h"
#include "engine/anim/ui_component_base.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

/// A show or hide animation of a view with its two events.
struct TBUIViewBehavior {
    /// The preset chosen by the scene assembly (may be null: no animation).
    std::shared_ptr<const eng::UIAnimationData> uIAnimationData;
    /// Working copy of the preset's animation, made by Init.
    eng::UIAnimation Animation;
    /// Raised once per run, when the animation's start delay has passed.
    eng::Event<> onCallback_Start;
    /// Raised once per run, when the animation has run its course.
    eng::Event<> onCallback_Completed;

    /// Copies the preset's animation into `Animation` (a disabled animation without a preset).
    void Init();
    /// Init again when the preset was changed after the last Init.
    void EnsureInit();

  private:
    const eng::UIAnimationData* initFrom_ = nullptr;
    bool initDone_ = false;
};

class TBUIView : public eng::UIComponentBase {
  public:
    enum class VisibilityState { Visible = 0, NotVisible = 1, Hiding = 2, Showing = 3 };

    /// Play ShowBehavior when shown.
    bool UseShowBehavior = false;
    TBUIViewBehavior ShowBehavior;
    /// Play HideBehavior when hidden.
    bool UseHideBehavior = false;
    TBUIViewBehavior HideBehavior;

    VisibilityState Visibility() const { return m_visibility; }
    bool IsVisible() const { return m_visibility == VisibilityState::Visible; }
    bool IsHidden() const { return m_visibility == VisibilityState::NotVisible; }
    bool IsHiding() const { return m_visibility == VisibilityState::Hiding; }
    bool IsShowing() const { return m_visibility == VisibilityState::Showing; }

    /// Records the start values and initialises the behaviours in use.
    void Awake() override;

    /// Activates the object, then plays the show animation (unless one is already showing).
    /// Without a show animation the view is visible at once and raises no event.
    void ShowView();
    /// Without UseHideBehavior deactivates the object at once (no events); otherwise plays the
    /// hide animation (unless one is already hiding) and deactivates the object after raising
    /// the hide-completed event. A view whose hide animation is disabled stays visible.
    void HideView();

    /// Extra seconds after the show animation's total duration before it counts as done.
    static constexpr double kShowCompleteMargin = 0.1;

  private:
    eng::Routine ShowRoutine();
    eng::Routine HideRoutine();
    /// Seconds on the view animations' clock (real time unless the package follows the
    /// game's time scale).
    static double Clock();

    VisibilityState m_visibility = VisibilityState::Visible;
    eng::RoutineHandle showRoutine_;
    eng::RoutineHandle hideRoutine_;
};

/// Runs `(owner->*shown)()` when `view`'s show animation has completed and `(owner->*hidden)()`
/// when its hide animation has, for as long as the owner lives. A missing view binds nothing.
template <class T>
void BindShowHide(const eng::Ref<TBUIView>& view, T* owner, void (T::*shown)(),
                  void (T::*hidden)()) {
    if (!view) return;
    eng::Ref<T> self = owner;
    view->ShowBehavior.onCallback_Completed.Add([self, shown] {
        if (T* o = self.get()) (o->*shown)();
    });
    view->HideBehavior.onCallback_Completed.Add([self, hidden] {
        if (T* o = self.get()) (o->*hidden)();
    });
}
