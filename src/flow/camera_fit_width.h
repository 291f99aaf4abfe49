// CameraFitWidth: widens or narrows the main camera's view so that the board's width, laid out
// for a 9:16 portrait screen, fits every screen.
#pragma once

#include "engine/core/component.h"

class CameraFitWidth : public eng::Component {
  public:
    /// Orthographic half-height of the main camera at the design aspect, in world units.
    float initialSize = 11.04f;
    /// Design aspect (width ÷ height).
    float targetAspect = 0.5625f;

    /// Main camera's size = initialSize × (targetAspect ÷ the camera's aspect): the visible
    /// width stays initialSize × 2 × targetAspect world units whatever the screen.
    void Awake() override;
};
