// BackgroundFitAll: scales a background up so that it still covers screens wider than 9:16.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Camera;
}

class BackgroundFitAll : public eng::Component {
  public:
    /// Design aspect (width ÷ height).
    float targetAspect = 0.5625f;
    /// The camera that renders the background (set by the scene assembly).
    eng::Ref<eng::Camera> cameraBG;

    /// Logs both aspects, resets the local scale to 1 and, on a screen wider than the design
    /// aspect, scales uniformly by (aspect ÷ targetAspect + 0.05).
    void Start() override;
};
