// Orthographic camera maths and the registry that finds the main camera.
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"

namespace eng {
namespace {
// Keeps a list of live cameras, which constructors append to and destructors remove from, and
// converts between screen pixels and world units. main() searches that list in creation order.
// Both conversions go through ViewRect, which combines the transform's position, orthographicSize
// and aspect().
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cams;
    return cams;
}
}  // namespace

Camera::Camera() {
    Registry().push_back(this);
}

Camera::~Camera() {
    // std::erase keeps the order of the rest, which main() relies on to pick the earliest camera.
    std::erase(Registry(), this);
}

const std::vector<Camera*>& Camera::all() {
    return Registry();
}

float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    int h = Screen::height();
    return h > 0 ? float(Screen::width()) / float(h) : 1.0f;
}

void Camera::SetAspect(float widthOverHeight) {
    // The negated comparison also rejects NaN, for which every ordering test is false.
    if (!(widthOverHeight > 0) || !std::isfinite(widthOverHeight)) {
        Debug::LogWarning("Camera::SetAspect: aspect " + std::to_string(widthOverHeight) +
                          " is not a positive number; ignored");
        return;
    }
    aspectOverride_ = widthOverHeight;
}

Camera* Camera::main() {
    // A separate first pass lets a tagged camera win over an untagged one created earlier.
    for (Camera* c : Registry())
        if (c->gameObject() && c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera"))
            return c;
    for (Camera* c : Registry())
        if (c->gameObject() && c->isActiveAndEnabled()) return c;
    return nullptr;
}

Vec3 Camera::Position() const {
    Transform* t = transform();
    return t ? t->position() : Vec3{};
}

Rect Camera::ViewRect() const {
    Vec3 p = Position();
    float halfH = orthographicSize;
    // With size 5 on a 1920x1080 screen, halfW is about 8.89, so the view is about 17.78 by 10.
    float halfW = orthographicSize * aspect();
    return {p.x - halfW, p.y - halfH, 2 * halfW, 2 * halfH};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec3 p = Position();
    float w = float(Screen::width()), h = float(Screen::height());
    if (w <= 0 || h <= 0) return {p.x, p.y, p.z + screen.z};
    Rect v = ViewRect();
    return {v.x + screen.x / w * v.width, v.y + screen.y / h * v.height, p.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 p = Position();
    float w = float(Screen::width()), h = float(Screen::height());
    Rect v = ViewRect();
    // An empty view, as with orthographicSize 0, would divide by zero; the point maps to the
    // screen centre instead.
    if (v.width <= 0 || v.height <= 0) return {w / 2, h / 2, world.z - p.z};
    return {(world.x - v.x) / v.width * w, (world.y - v.y) / v.height * h, world.z - p.z};
}

}  // namespace eng
