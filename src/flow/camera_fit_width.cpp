// CameraFitWidth: the one-time fit of the main camera's orthographic size.
#include "flow/camera_fit_width.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"

void CameraFitWidth::Awake() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) {
        eng::Debug::LogWarning("CameraFitWidth: no main camera to fit");
        return;
    }
    const float aspect = cam->aspect();
    // Written as a negated test so that NaN is refused along with zero and negative values, before
    // the division below.
    if (!(aspect > 0)) {
        eng::Debug::LogWarning("CameraFitWidth: the main camera has no aspect; size left as is");
        return;
    }
    // A taller screen of aspect 0.45 gives 11.04 × (0.5625 ÷ 0.45) = 13.8.
    cam->orthographicSize = initialSize * (targetAspect / aspect);
}
