// CanvasGroup: alpha, interaction and raycast blocking for a whole UI subtree.
#pragma once

#include <cstdint>
#include <vector>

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

/// The CanvasGroups on one object and its ancestors, for a component that asks about them
/// every frame: found once, and found again only after an object or component was created,
/// destroyed, enabled, disabled, activated or re-parented (`Object::StateStamp`). The groups'
/// own fields are read at every call, so the answers are those of CanvasGroup's functions.
class CanvasGroupChain {
  public:
    /// As `CanvasGroup::AllowsInteraction(go)`.
    bool AllowsInteraction(const GameObject* go);

  private:
    struct Entry {
        const CanvasGroup* group;
        int level;  // 0 for `go`'s own groups, 1 for its parent's, ...
    };
    void Learn(const GameObject* go);

    std::vector<Entry> groups_;
    const GameObject* object_ = nullptr;
    uint64_t stamp_ = 0;  // Object::StateStamp() when `groups_` was found; 0: never
};

}  // namespace eng
