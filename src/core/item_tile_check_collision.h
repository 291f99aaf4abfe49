// ItemTileCheckCollision: the cover test of a tile. It sits on the tile's checker child and
// counts the tiles of higher floors whose checkers overlap it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/listeners.h"

class ItemTile;

class ItemTileCheckCollision : public eng::Component, public eng::TriggerListener {
  public:
    /// Tag of the checker's trigger collider.
    static constexpr const char* TAG = "TileCheckCollision";

    /// The owning tile (template reference).
    eng::Ref<ItemTile> itemTile;
    /// Higher-floor tiles overlapping now.
    int countCollision = 0;

    /// A shown checker starts from no overlaps: hiding it ended every overlap it had, and the
    /// ones it has now are reported afresh by the next trigger pass.
    void OnEnable() override;
    void OnTriggerEnter2D(eng::BoxCollider2D& other) override;
    void OnTriggerExit2D(eng::BoxCollider2D& other) override;

  private:
    /// The tile owning the other checker, when `other` is a checker.
    static ItemTile* OtherTile(eng::BoxCollider2D& other);
};
