// BackLightRotateEffect: an endless incremental z-rotation started by the view's entrance.
#include "meta/back_light_rotate_effect.h"

#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "meta/tb_ui_view.h"

void BackLightRotateEffect::Awake() {
    if (bound_ || !view) return;
    bound_ = true;
    eng::Ref<BackLightRotateEffect> self = this;
    token_ = view->ShowBehavior.onCallback_Completed.Add([self] {
        if (self) self->StartRotate();
    });
}

void BackLightRotateEffect::OnDestroy() {
    if (bound_ && view) view->ShowBehavior.onCallback_Completed.Remove(token_);
}

void BackLightRotateEffect::StartRotate() {
    eng::GameObject* light = objBackLight.get();
    if (!light) return;
    eng::Transform* t = light->transform();
    // Every entrance of the view raises the event again; a second endless turn on top of the
    // first would double the speed each time the popup opens.
    eng::tween::Kill(t);
    eng::tween::LocalRotateZ(t, kDegreesPerSecond, 1.0f)  // one second per step
        .SetRelative()
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Incremental);
}
