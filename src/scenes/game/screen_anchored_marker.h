// ScreenAnchoredMarker: keeps a world object under a point of the UI layout, so that a world
// position the game reads (the tray marker) follows the safe area and the canvas scaling of
// the screen instead of a fixed height.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class GameObject;
}

class ScreenAnchoredMarker : public eng::Component {
  public:
    /// The UI object whose rect centre the object sits under (scene assembly).
    eng::Ref<eng::GameObject> uiAnchor;

    /// Places the object once the canvases have been laid out.
    void Start() override;
    /// Follows the anchor: the canvas scaler may switch its match value in its own first frame
    /// and a desktop window may be resized.
    void Update() override;

  private:
    /// Moves the object to the world point (main camera) under the anchor's centre, keeping
    /// its z; does nothing without a camera or an active anchor.
    void Place();
};
