// The cover test: overlaps of this checker with the checkers of higher-floor tiles.
#include "core/item_tile_check_collision.h"

#include "core/item_tile.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider_2d.h"

// Turns overlaps with higher tiles into the owner's touch and shadow state. An entering cover
// locks and darkens the tile at once, while the last one leaving starts a delayed opening that
// reads countCollision again.
void ItemTileCheckCollision::OnEnable() {
    countCollision = 0;
}

ItemTile* ItemTileCheckCollision::OtherTile(eng::BoxCollider2D& other) {
    if (!other.CompareTag(TAG)) return nullptr;
    auto* checker = other.GetComponent<ItemTileCheckCollision>();
    return checker ? checker->itemTile.get() : nullptr;
}

void ItemTileCheckCollision::OnTriggerEnter2D(eng::BoxCollider2D& other) {
    ItemTile* self = itemTile.get();
    ItemTile* o = OtherTile(other);
    // Overlaps are ignored while the tile is flying or in the tray, so its state must be FLOOR
    // before its checker is shown.
    if (!self || !o || self->itemTileState != Config::ITEMTILE_STATE::FLOOR) return;
    if (o->floorIndex > self->floorIndex) {
        ++countCollision;
        self->SetTouch_Avaiable(false);
        self->SetShadow_Avaiable(true);
    }
}

void ItemTileCheckCollision::OnTriggerExit2D(eng::BoxCollider2D& other) {
    ItemTile* self = itemTile.get();
    ItemTile* o = OtherTile(other);
    if (!self || !o || self->itemTileState != Config::ITEMTILE_STATE::FLOOR) return;
    if (o->floorIndex > self->floorIndex) --countCollision;
    // With two covers, the first exit leaves 1 and the tile stays locked; the second reaches 0 and
    // opens it.
    if (countCollision <= 0) self->SetTouch_Enable();
}
