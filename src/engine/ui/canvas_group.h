// CanvasGroup: alpha, interaction and raycast blocking for a whole UI subtree.
#pragma once

#include "engine/core/component.h"

namespace eng {

class GameObject;
class Graphic;

/// Applies to its own object and every child. A disabled CanvasGroup has no effect.
class CanvasGroup : public Component {
  public:
    /// Multiplies the alpha of every graphic below when drawn (0..1).
    float alpha = 1;
    /// Selectables below accept input only while every group above allows it.
    bool interactable = true;
    /// When false, graphics below are skipped by raycasts: presses go to what is behind.
    bool blocksRaycasts = true;
    /// Groups further up are not consulted.
    bool ignoreParentGroups = false;

    /// The product of the alphas of the enabled groups on `go` and above (up to and including
    /// one that ignores its parents); 1 for null.
    static float GroupAlpha(const GameObject* go);
    /// A graphic's alpha as drawn: its colour alpha times `GroupAlpha`.
    static float EffectiveAlpha(const Graphic* graphic);
    /// Every enabled group on `go` and above lets selectables interact.
    static bool AllowsInteraction(const GameObject* go);
    /// Every enabled group on `go` and above blocks raycasts (lets `go` be hit).
    static bool AllowsRaycasts(const GameObject* go);
};

}  // namespace eng
