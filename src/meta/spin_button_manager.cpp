// SpinButtonManager: the countdown to the next free spin, and the wobble while one is due.
#include "meta/spin_button_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/image.h"
#include "meta/spin_countdown.h"
#include "meta/tb_ui_button.h"
#include "state/config.h"

// Switches the wheel button between a countdown and a looping wobble, depending on how old the
// last spin stamp is. Start listens for stamp changes and for the countdown's callback, and both
// lead to ShowSpinButton, which works the state out again from the clock. The wobble is held in
// one sequence, killed before a new one starts, when a countdown takes over and on destruction.
void SpinButtonManager::Awake() {
    buttonSpin = gameObject()->GetComponent<TBUIButton>();
}

void SpinButtonManager::Start() {
    eng::Ref<SpinButtonManager> self = this;
    spinToken_ = Config::OnChangeSpin_LastTime.Add([self] {
        if (self) self->ShowSpinButton();
    });
    subscribed_ = true;
    if (CountDownTimeGroup* cd = countDownTimeGroup.get())
        cd->InitCallBack([self](Config::COUNTDOWN_TIME_TYPE) {
            if (self) self->ShowSpinButton();
        });
    ShowSpinButton();
}

void SpinButtonManager::OnDestroy() {
    // The flag covers destruction before Start has run, when spinToken_ is still its default and
    // belongs to no subscription.
    if (subscribed_) Config::OnChangeSpin_LastTime.Remove(spinToken_);
    subscribed_ = false;
    StopSpinButtonAvaiable();
}

void SpinButtonManager::ShowSpinButton() {
    if (eng::Image* i = icon.get()) i->color = eng::Color::White();
    CountDownTimeGroup* cd = countDownTimeGroup.get();
    if (cd) cd->gameObject()->SetActive(false);
    if (TBUIButton* b = buttonSpin.get()) b->SetInteractable(true);

    // Compared with the clock less a day, not the stamp plus a day: a damaged stamp near the
    // 64-bit limit must not overflow.
    const int64_t last = Config::GetSpinLastTime();
    const int64_t dayAgo = Config::GetTimeStamp() - Config::TIME_SPIN;
    // For a spin 20 hours ago the difference is 4 hours, so the countdown starts from 14400
    // seconds. At exactly one day the two values are equal and the spin is due.
    if (last > dayAgo) {
        StopSpinButtonAvaiable();
        if (cd) {
            cd->gameObject()->SetActive(true);
            // InitCountDownTimeGroup only sets and shows the time; without the StartCountDownTime
            // after it the count would stand still.
            cd->InitCountDownTimeGroup(float(last - dayAgo));
            cd->StartCountDownTime();
        }
        return;
    }
    ShowSpinButtonAvaiable();
}

void SpinButtonManager::StopSpinButtonAvaiable() {
    if (sequence_SpinButton.IsActive()) sequence_SpinButton.Kill(false);
}

void SpinButtonManager::ShowSpinButtonAvaiable() {
    StopSpinButtonAvaiable();
    eng::Image* i = icon.get();
    if (!i) return;
    eng::Transform* t = i->transform();
    auto draw = [](float lo, float hi) { return eng::Random::Range(lo, hi); };
    eng::Sequence seq = eng::tween::NewSequence();
    seq.Insert(0,
               eng::tween::PunchPosition(t, {5, 5, 0.1f}, draw(kPunchMinSeconds, kPunchMaxSeconds),
                                         kPunchVibrato, kPunchElasticity)
                   .SetEase(eng::Ease::InBounce));
    seq.Insert(0, eng::tween::PunchRotation(t, 10, draw(kPunchMinSeconds, kPunchMaxSeconds),
                                            kPunchVibrato, kPunchElasticity)
                      .SetEase(eng::Ease::InOutBack));
    seq.Insert(
        0, eng::tween::PunchScale(t, {0.1f, 0.1f, 0.1f}, draw(kPunchMinSeconds, kPunchMaxSeconds),
                                  kPunchVibrato, kPunchElasticity)
               .SetEase(eng::Ease::InBounce));
    // The punches last at most 2 s and the pulse starts at 2 s, so PunchScale and this tween don't
    // drive the scale at the same time. The integer draw gives 2 or 3 passes.
    seq.Insert(
        kPulseAtSeconds,
        eng::tween::Scale(t, kPulseScale, draw(kPulseMinSeconds, kPulseMaxSeconds))
            .SetEase(eng::Ease::Linear)
            .SetLoops(eng::Random::Range(kPulseMinLoops, kPulseMaxLoops), eng::LoopType::Yoyo));
    // Repeats without end, playing backwards on every second pass. The random lengths were drawn
    // once above, so they change only when the animation is started over.
    seq.SetLoops(-1, eng::LoopType::Yoyo);
    seq.SetTarget(t);
    sequence_SpinButton = seq;
}
