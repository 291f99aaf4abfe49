// MouseCustom: hides the system pointer and moves the sprite to the mouse every frame.
#include "flow/mouse_custom.h"

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/device/cursor.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

// Replaces the system pointer with a sprite: Start hides the pointer once, then Update converts
// the mouse position to world space and moves this object there.
void MouseCustom::Start() {
    mouse = GetComponent<eng::SpriteRenderer>();
    eng::Cursor::SetVisible(false);
}

void MouseCustom::Update() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) {
        // Update runs every frame, so the flag limits the warning to one per component.
        if (!warnedNoCamera_) {
            eng::Debug::LogWarning("MouseCustom: no main camera; the pointer sprite stays put");
            warnedNoCamera_ = true;
        }
        return;
    }
    const eng::Vec3 world = cam->ScreenToWorldPoint(eng::Input::mousePosition());
    // A world point of (2, 3) places the object at (2.4, 2.6, 0).
    transform()->SetPosition({world.x + kOffset.x, world.y + kOffset.y, 0});
}
