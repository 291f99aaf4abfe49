// Selectable: the shared base of Button and Slider: the interactable flag, the pointer state
// and the optional colour transition on a target graphic.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_events.h"

namespace eng {

class Graphic;

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
  public:
    enum class Transition { None, ColorTint };
    /// Tints applied to the target graphic per state (multiplied with its colour when drawn).
    struct ColorBlock {
        Color normalColor = Color::White();
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1;
    };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// The graphic the transition tints; the Graphic on this object when unset.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    /// Own flag, and every CanvasGroup above allows interaction.
    bool IsInteractable() const;
    bool isPointerDown() const { return pointerDown_; }
    State currentState() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    /// Keeps the tint current when a CanvasGroup above changes.
    void LateUpdate() override;

  protected:
    Graphic* target() const;
    void ApplyTransition();

  private:
    bool interactable_ = true;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    // Asked every frame (LateUpdate keeps the tint current).
    mutable CanvasGroupChain groups_;
};

}  // namespace eng
