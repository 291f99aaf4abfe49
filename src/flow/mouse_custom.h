// MouseCustom: a pointer sprite that follows the mouse in place of the system pointer.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {
class SpriteRenderer;
}

class MouseCustom : public eng::Component {
  public:
    /// The pointer sprite on the same object, found before the first frame.
    eng::Ref<eng::SpriteRenderer> mouse;

    /// Where the sprite sits relative to the pointer's world point, in world units: its tip
    /// is drawn at the pointer with the picture below and to the right.
    static constexpr eng::Vec2 kOffset{0.4f, -0.4f};

    /// Finds `mouse` and hides the system pointer.
    void Start() override;
    /// Places the object at the pointer's world point + kOffset, z = 0.
    void Update() override;

  private:
    bool warnedNoCamera_ = false;
};
