// BackLightRotateEffect: a light behind a view that starts turning once the view has shown.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace eng {
class GameObject;
}
class TBUIView;

class BackLightRotateEffect : public eng::Component {
  public:
    /// The view whose entrance starts the light.
    eng::Ref<TBUIView> view;
    /// The light that turns.
    eng::Ref<eng::GameObject> objBackLight;

    /// Degrees per second the light turns (counter-clockwise: +z).
    static constexpr float kDegreesPerSecond = 90;

    /// Listens for the view's show-completed event.
    void Awake() override;
    /// Stops listening.
    void OnDestroy() override;
    /// Turns objBackLight at kDegreesPerSecond for ever (a new start replaces a running one).
    void StartRotate();

  private:
    eng::EventToken token_ = 0;
    bool bound_ = false;
};
