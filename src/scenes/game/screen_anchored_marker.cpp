// ScreenAnchoredMarker: the world point under a UI rect, through the main camera.
#include "scenes/game/screen_anchored_marker.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

void ScreenAnchoredMarker::Start() {
    // The first frame's layout may not have run yet when the scene's first Starts read the
    // marker: lay the canvases out now.
    eng::Canvas::UpdateAllLayouts();
    Place();
}

void ScreenAnchoredMarker::Update() {
    Place();
}

void ScreenAnchoredMarker::Place() {
    eng::GameObject* anchor = uiAnchor.get();
    eng::Camera* cam = eng::Camera::main();
    if (!anchor || !anchor->activeInHierarchy() || !cam) return;
    const eng::Vec2 screen = eng::EventSystem::ScreenCenter(anchor);
    const eng::Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    const eng::Vec3 now = transform()->position();
    transform()->SetPosition({world.x, world.y, now.z});
}
