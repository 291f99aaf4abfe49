// BackgroundFitAll: the one-time background scale for wide screens.
#include "flow/background_fit_all.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

void BackgroundFitAll::Start() {
    eng::Camera* cam = cameraBG.get();
    if (!cam) {
        eng::Debug::LogWarning("BackgroundFitAll: no cameraBG set; background left unscaled");
        transform()->SetLocalScale(eng::Vec3::One());
        return;
    }
    const float aspect = cam->aspect();
    eng::Debug::Log("cameraBG.aspect " + std::to_string(aspect) + " targetAspect " +
                    std::to_string(targetAspect));
    transform()->SetLocalScale(eng::Vec3::One());
    if (targetAspect < aspect) {
        // The 0.05 margin hides the background's edges on the wider screen.
        const float scale = aspect / targetAspect + 0.05f;
        transform()->SetLocalScale({scale, scale, scale});
        eng::Debug::Log("BackgroundFitAll scale " + std::to_string(scale));
    }
}
