// Camera: the orthographic view of the world, and the mapping between screen pixels and world
// units.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

/// An orthographic camera looking toward +z from its transform's position (rotation is not
/// used: the view stays axis-aligned). Screen points are pixels with the origin bottom-left, the
/// size `eng::Screen` reports; their z is the distance in world units in front of the camera.
class Camera : public Component {
  public:
    Camera();
    ~Camera() override;

    /// Half the view height, in world units.
    float orthographicSize = 5.0f;
    /// What the backend clears the screen to before drawing the world.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    /// View width / height: the screen's unless set.
    float aspect() const;
    /// Fixes the aspect; a value that is not positive is logged and ignored.
    void SetAspect(float widthOverHeight);
    /// Goes back to following the screen.
    void ResetAspect() { aspectOverride_ = 0; }

    /// The first enabled camera in an active object tagged "MainCamera", else the first enabled
    /// camera in an active object (creation order), else null.
    static Camera* main();
    /// Every live camera in creation order (enabled or not).
    static const std::vector<Camera*>& all();

    /// Screen pixels (origin bottom-left; z = world units in front of the camera) to a world point.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// A world point to screen pixels (origin bottom-left; z = world units in front of the camera).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// The part of the world the camera shows, in world units.
    Rect ViewRect() const;

  private:
    Vec3 Position() const;
    float aspectOverride_ = 0;  // 0: follow the screen
};

}  // namespace eng
