// Button: raises `onClick` for a press and release on it while active and interactable.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace eng {

/// A non-interactable button still blocks the raycast (its graphic is hit) but does not click.
class Button : public Selectable, public PointerClickHandler {
  public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace eng
