// TBCanvasScaler: switches the UI scaling rule between matching the reference width (portrait
// screens up to 9:16) and the reference height (wider screens such as tablets).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class CanvasScaler;
}

class TBCanvasScaler : public eng::Component {
  public:
    /// Screens wider than this (width ÷ height) match the height.
    static constexpr float kDesignAspect = 0.5625f;

    /// The scaler on the same object, found when created.
    eng::Ref<eng::CanvasScaler> canvasScaler;

    /// Finds `canvasScaler`.
    void Awake() override;
    /// Match value 1 (height) on screens wider than 9:16, else 0 (width); decided once.
    void Start() override;
};
