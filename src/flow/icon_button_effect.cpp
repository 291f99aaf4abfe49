// IconButtonEffect: the pulse-and-wobble sequence started by the button's entrance.
#include "flow/icon_button_effect.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/transform_tweens.h"
#include "meta/tb_ui_view.h"

// Ties an icon's endless pulse and wobble to the entrance of its button. Start subscribes to the
// view's show-completed event, and each completion runs StartEffect, which builds the looping
// sequence. The first run records the icon's rest pose; a later one kills the running sequence and
// restores that pose before building anew. With no view or no icon set, a warning is logged and
// nothing plays.
void IconButtonEffect::Start() {
    TBUIView* v = view.get();
    if (!v) {
        eng::Debug::LogWarning("IconButtonEffect on '" + name() + "': no view set");
        return;
    }
    v->ShowBehavior.onCallback_Completed.Add([self = eng::Ref<IconButtonEffect>(this)] {
        if (IconButtonEffect* e = self.get()) e->StartEffect();
    });
}

void IconButtonEffect::OnDestroy() {
    if (TBUIView* v = view.get()) v->ShowBehavior.onCallback_Completed.RemoveAll();
}

void IconButtonEffect::StartEffect() {
    eng::GameObject* icon = iconEffect.get();
    if (!icon) {
        eng::Debug::LogWarning("IconButtonEffect on '" + name() + "': no iconEffect set");
        return;
    }
    eng::Transform* t = icon->transform();
    // Recorded once only: on a later run the icon may be in mid-pulse, and its enlarged scale
    // would be taken for the rest pose.
    if (!restRecorded_) {
        restScale_ = t->localScale();
        restEulerZ_ = t->localEulerZ();
        restRecorded_ = true;
    }
    if (effect_.IsActive()) {
        effect_.Kill();
        t->SetLocalScale(restScale_);
        t->SetLocalEulerZ(restEulerZ_);
    }

    eng::Sequence seq = eng::tween::NewSequence();
    // Five passes of 0.4 s end at 2.0 s, just when the punches start. The odd number leaves the
    // icon at the pulse scale, not at rest.
    seq.Insert(0, eng::tween::Scale(t, kPulseScale, kPulseSeconds)
                      .SetEase(eng::Ease::Linear)
                      .SetLoops(kPulseLoops, eng::LoopType::Yoyo));
    seq.Insert(kPunchAtSeconds, eng::tween::PunchRotation(t, kPunchDegrees, kPunchSeconds,
                                                          kRotateVibrato, kRotateElasticity)
                                    .SetEase(eng::Ease::OutQuart));
    seq.Insert(kPunchAtSeconds,
               eng::tween::PunchScale(t, {kPunchScale, kPunchScale, kPunchScale}, kPunchSeconds,
                                      kScaleVibrato, kScaleElasticity)
                   .SetEase(eng::Ease::OutQuart));
    // One pass lasts 3 s and is then played backwards, so the icon returns smoothly to its rest
    // pose without a jump.
    seq.SetLoops(-1, eng::LoopType::Yoyo);
    seq.SetTarget(t);
    effect_ = seq;
}
