// ItemTileSlot: a tray cell's slide and its triple removal.
#include "core/item_tile_slot.h"

#include "core/item_tile.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"

// Index 0 lies at x = -3.6 and each further index one TILE_SIZE to the right.
eng::Vec3 ItemTileSlot::SlotPosition(int index) {
    return {ItemTile::TILE_SIZE * float(index) - 3.6f, 0, 0};
}

void ItemTileSlot::SetItemTile(ItemTile* tile) {
    itemTile = tile;
}

void ItemTileSlot::SetItemSlot_Match3() {
    // The callback goes through a tested Ref instead of a raw this, because the cell may be gone
    // by the time the tile's removal ends.
    eng::Ref<ItemTileSlot> self(this);
    if (ItemTile* t = itemTile.get()) {
        t->SetItemTile_Match3([self] {
            if (ItemTileSlot* s = self.get()) s->ItemTileSlot_Match3_CallBack();
        });
    } else {
        // With no tile there is no removal to wait for, so the cell goes at once.
        ItemTileSlot_Match3_CallBack();
    }
}

void ItemTileSlot::ItemTileSlot_Match3_CallBack() {
    eng::Destroy(gameObject());
}

void ItemTileSlot::ResetPosSlot(int indexSlot) {
    if (ItemTile* t = itemTile.get()) t->ResetPosSlot(indexSlot);
    // The earlier slide is stopped first, so that two moves never write the same position.
    moveResetPosSlot_Sequence.Kill(false);
    eng::tween::Kill(transform(), false);
    eng::Sequence s = eng::tween::NewSequence();
    s.Insert(0, eng::tween::LocalMove(transform(), SlotPosition(indexSlot), 0.2f)
                    .SetEase(eng::Ease::OutQuad));
    moveResetPosSlot_Sequence = s;
}

void ItemTileSlot::ItemTileSlot_ResetPos(int /*indexSlot*/) {}

void ItemTileSlot::OnDestroy() {
    moveResetPosSlot_Sequence.Kill(false);
}
