// ItemTileSlot: one cell of the tray, holding one tile as its child.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

class ItemTile;

class ItemTileSlot : public eng::Component {
  public:
    /// The tile in this cell (its object is a child of the cell's object).
    eng::Ref<ItemTile> itemTile;
    /// The cell's running slide.
    eng::Sequence moveResetPosSlot_Sequence;

    void SetItemTile(ItemTile* tile);
    /// Plays the tile's removal, then destroys the cell with its tile.
    void SetItemSlot_Match3();
    void ItemTileSlot_Match3_CallBack();
    /// Slides the cell to tray position `indexSlot` in 0.2 s and gives its tile that order.
    void ResetPosSlot(int indexSlot);
    /// Does nothing.
    void ItemTileSlot_ResetPos(int indexSlot);
    void OnDestroy() override;

    /// Local position of tray cell `index` under the cell parent (world units).
    static eng::Vec3 SlotPosition(int index);
};
