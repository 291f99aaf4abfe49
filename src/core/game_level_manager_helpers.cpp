// The helpers (undo, shuffle, suggest and its search), the revive, and the idle gift.
#include <algorithm>
#include <set>
#include <string>

#include "core/board_events.h"
#include "core/game_level_manager.h"
#include "core/item_tile.h"
#include "core/item_tile_slot.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

using TileList = std::vector<eng::Ref<ItemTile>>;

// Null both for a destroyed cell and for a cell without a living tile, so callers need a single
// check.
ItemTile* TileOf(const eng::Ref<ItemTileSlot>& cell) {
    ItemTileSlot* s = cell.get();
    return s ? s->itemTile.get() : nullptr;
}

/// The list of a kind, or an empty one when the map has no entry for it.
const TileList& Lookup(const ItemTileMap& map, Config::ITEM_TYPE kind) {
    // Static because the function returns a reference, which must outlive the call.
    static const TileList empty;
    for (const auto& [k, list] : map)
        if (k == kind) return list;
    return empty;
}

// Appends a missing kind at the end, which keeps the map in first-insertion order; AI_Suggest
// picks the first suitable kind in that order. Use the returned reference at once: adding another
// kind may move the vector's elements.
TileList& Entry(ItemTileMap& map, Config::ITEM_TYPE kind) {
    for (auto& [k, list] : map)
        if (k == kind) return list;
    map.emplace_back(kind, TileList{});
    return map.back().second;
}

}  // namespace

// A tile counts as on the board by its parent alone, so the undo functions bring a tile back into
// this list by putting it under its floor again.
std::vector<eng::Ref<ItemTile>> GameLevelManager::GatherBoardTiles() const {
    TileList out;
    for (const auto& f : listFloors) {
        const eng::Transform* floor = f.get();
        if (!floor) continue;
        for (eng::Transform* child : floor->children())
            if (auto* tile = child->gameObject()->GetComponent<ItemTile>()) out.emplace_back(tile);
    }
    return out;
}

// ---- Undo ---------------------------------------------------------------------------------

bool GameLevelManager::CheckUndoAvaiable() const {
    return !listCheckUndo_ItemTileSlots.empty();
}

void GameLevelManager::SetUndo() {
    if (listCheckUndo_ItemTileSlots.empty()) return;
    eng::Ref<ItemTileSlot> cell = listCheckUndo_ItemTileSlots.back();
    listCheckUndo_ItemTileSlots.pop_back();
    // The cell must leave both lists, as the tray order and the undo order are kept separately;
    // matching by id finds it wherever it stands in the tray.
    std::erase_if(listItemSlots,
                  [&](const eng::Ref<ItemTileSlot>& c) { return c.id() == cell.id(); });
    if (ItemTile* tile = TileOf(cell)) {
        // The tile keeps the floor it came from in floorIndex. It is moved there before the cell's
        // object is destroyed below, since a tile still under the cell would be destroyed with it.
        if (tile->floorIndex >= 0 && size_t(tile->floorIndex) < listFloors.size())
            tile->transform()->SetParent(listFloors[size_t(tile->floorIndex)].get(), true);
        tile->SetItemTile_Undo();
    }
    if (ItemTileSlot* c = cell.get()) eng::Destroy(c->gameObject());
    StartRoutine(SetListItemSlot_ResetPosition_Now());
}

void GameLevelManager::SetUndoAll() {
    // Runs from the newest cell to the oldest, so erasing entry i never shifts an entry still to
    // be visited. The index is a signed int because the loop ends by reaching -1.
    for (int i = int(listCheckUndo_ItemTileSlots.size()) - 1; i >= 0; --i) {
        eng::Ref<ItemTileSlot> cell = listCheckUndo_ItemTileSlots[size_t(i)];
        if (ItemTile* tile = TileOf(cell)) {
            if (tile->floorIndex >= 0 && size_t(tile->floorIndex) < listFloors.size())
                tile->transform()->SetParent(listFloors[size_t(tile->floorIndex)].get(), true);
            tile->SetItemTile_Undo_Now();
        }
        listCheckUndo_ItemTileSlots.erase(listCheckUndo_ItemTileSlots.begin() + i);
        std::erase_if(listItemSlots,
                      [&](const eng::Ref<ItemTileSlot>& c) { return c.id() == cell.id(); });
        if (ItemTileSlot* c = cell.get()) eng::Destroy(c->gameObject());
    }
}

// ---- Shuffle ------------------------------------------------------------------------------

void GameLevelManager::SetShuffle() {
    listShuffle_ItemTiles = GatherBoardTiles();
    // Each tile takes the kind a tile drawn from the board in a random order had before any
    // tile changed.
    std::vector<ItemDataRef> kinds;
    // All kinds are read before any tile is changed; reading while writing could copy a kind twice
    // and lose another. Tiles holding A, A, B and drawn in the order 3, 1, 2 become B, A, A, so
    // the number of tiles of each kind stays the same. A dead reference still adds an entry,
    // keeping both lists equally long.
    for (const eng::Ref<ItemTile>& drawn : eng::Random::Shuffled(listShuffle_ItemTiles)) {
        ItemTile* t = drawn.get();
        kinds.push_back(t ? t->itemData : nullptr);
    }
    for (size_t j = 0; j < kinds.size(); ++j)
        if (ItemTile* t = listShuffle_ItemTiles[j].get()) t->SetItemTile_Shuffle(kinds[j]);
}

// ---- Suggest ------------------------------------------------------------------------------

void GameLevelManager::Split_ListSuggest_ItemTiles() {
    TileList copy = listSuggest_ItemTiles;
    dicItemTiles.clear();
    dicItemTiles_ALL.clear();
    // Walks backwards because GatherBoardTiles lists floor 0 first: each kind's list then starts
    // with tiles of its highest floor and ends with its lowest. AI_Suggest relies on this when it
    // takes from the front or the back.
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
        ItemTile* t = it->get();
        if (!t || !t->itemData) continue;
        Config::ITEM_TYPE kind = t->itemData->itemType;
        if (t->GetTouch_Avaiable()) Entry(dicItemTiles, kind).push_back(*it);
        Entry(dicItemTiles_ALL, kind).push_back(*it);
    }
}

// Picks up to three tiles that would complete a triple without overfilling the tray of 7; an empty
// result means no suggestion. It reads the two kind maps, so Split_ListSuggest_ItemTiles must run
// first on a freshly gathered board.
std::vector<eng::Ref<ItemTile>> GameLevelManager::AI_Suggest() {
    const int n = int(listItemSlots.size());
    auto kindOfCell = [&](size_t i) -> const ItemData* {
        ItemTile* t = TileOf(listItemSlots[i]);
        return t ? t->itemData.get() : nullptr;
    };
    auto refOfCell = [&](size_t i) -> ItemDataRef {
        ItemTile* t = TileOf(listItemSlots[i]);
        return t ? t->itemData : nullptr;
    };

    // 1. Complete a pair or a single from touchable tiles, walking the tray's groups.
    if (n >= 1) {
        std::set<Config::ITEM_TYPE> examined;
        for (size_t i = 0; i < listItemSlots.size(); ++i) {
            const ItemData* k = kindOfCell(i);
            if (!k) continue;
            if (examined.count(k->itemType)) break;
            examined.insert(k->itemType);
            const int count = CountItemTileSlot_Have_ItemData(refOfCell(i));
            const TileList& touchable = Lookup(dicItemTiles, k->itemType);
            // The limits leave room for the added tiles: a pair needs one more, so 6 cells become
            // 7, and a single needs two more, so 5 become 7.
            if (count == 2 && n <= 6 && !touchable.empty()) return {touchable[0]};
            if (count == 1 && n <= 5 && touchable.size() >= 2) return {touchable[0], touchable[1]};
        }
    }

    // 2. A whole triple, touchable first, then covered tiles too.
    if (n <= 4) {
        // Three new tiles need three free cells, hence at most 4 in use. Touchable tiles are tried
        // across all kinds before covered ones are considered.
        for (const auto& [kind, list] : dicItemTiles)
            if (list.size() >= 3) return {list[0], list[1], list[2]};
        for (const auto& [kind, list] : dicItemTiles_ALL)
            if (list.size() >= 3) return {list[0], list[1], list[2]};
        return {};
    }

    // 3. Fallbacks that may take covered tiles.
    if (n == 5) {
        for (size_t i = 0; i < listItemSlots.size(); ++i) {
            const ItemData* k = kindOfCell(i);
            if (!k) continue;
            const TileList& all = Lookup(dicItemTiles_ALL, k->itemType);
            // Two cells are free, and the kind already has at least one tile in the tray, so two
            // more complete it. They come from the end of the list, lowest floor first.
            if (all.size() >= 2) return {all[all.size() - 1], all[all.size() - 2]};
        }
        return {};
    }
    if (n == 6) {
        eng::Debug::Log("Tim 1 item mo cho xuong");
        std::set<Config::ITEM_TYPE> examined;
        for (size_t i = 0; i < listItemSlots.size(); ++i) {
            const ItemData* k = kindOfCell(i);
            if (!k) continue;
            if (examined.count(k->itemType)) return {};
            examined.insert(k->itemType);
            // With one free cell, only a kind already held twice can be completed.
            if (CountItemTileSlot_Have_ItemData(refOfCell(i)) == 2) {
                eng::Debug::Log("countItemData == 2");
                eng::Debug::Log(std::string("itemData:") + Config::NameOf(k->itemType));
                const TileList& all = Lookup(dicItemTiles_ALL, k->itemType);
                if (!all.empty()) return {all.back()};
            }
        }
        return {};
    }
    // Reached with 7 or more cells, when nothing more fits.
    return {};
}

void GameLevelManager::SetSuggest() {
    listSuggest_ItemTiles = GatherBoardTiles();
    eng::Debug::Log("listSuggest_ItemTiles:" + std::to_string(listSuggest_ItemTiles.size()));
    Split_ListSuggest_ItemTiles();
    TileList result = AI_Suggest();
    eng::Debug::Log("listItemTileSuggests:" + std::to_string(result.size()));
    // Returns before SetSuggestSuccess, so the play screen hears of a success only when tiles will
    // really be sent.
    if (result.empty()) return;
    if (BoardEvents* play = BoardEvents::Current()) play->SetSuggestSuccess();
    StartRoutine(SetSuggest_IEnumerator(std::move(result)));
}

// The same search as SetSuggest without moving a tile. It still refills the working lists and kind
// maps, which is why it is not const.
bool GameLevelManager::CheckSuggestAvaiable() {
    listSuggest_ItemTiles = GatherBoardTiles();
    eng::Debug::Log("listSuggest_ItemTiles:" + std::to_string(listSuggest_ItemTiles.size()));
    Split_ListSuggest_ItemTiles();
    TileList result = AI_Suggest();
    eng::Debug::Log("listItemTileSuggests:" + std::to_string(result.size()));
    return !result.empty();
}

// The list is taken by value because the routine outlives the call that started it. A triple is
// sent at about 0.02, 0.12 and 0.22 s; each reference is checked when its turn comes, as a tile
// may be gone by then.
eng::Routine GameLevelManager::SetSuggest_IEnumerator(
    std::vector<eng::Ref<ItemTile>> listItemTileSuggests) {
    // One tile at a time, so the tray insertion and the tap gate see each in turn.
    co_await eng::WaitForSeconds(0.02);
    for (const auto& ref : listItemTileSuggests) {
        if (ItemTile* t = ref.get()) t->SetItemTileSuggest();
        co_await eng::WaitForSeconds(0.1);
    }
}

// ---- Revive -------------------------------------------------------------------------------

void GameLevelManager::Revive() {
    StartRoutine(Revive_IEnumerator());
}

// The undo has to come first: it returns the tray's tiles to their floors, where SetShuffle
// gathers them, so they are shuffled with the rest.
eng::Routine GameLevelManager::Revive_IEnumerator() {
    co_await eng::WaitForSeconds(0.1);
    SetUndoAll();
    co_await eng::WaitForSeconds(0.1);
    SetShuffle();
}

// ---- Idle gift ----------------------------------------------------------------------------

void GameLevelManager::OnGift() {
    eng::Debug::Log("展示礼物");
    BoardEvents* play = BoardEvents::Current();
    if (!play) return;
    play->HideTut_HandGuide();
    play->ShowGift();
}

void GameLevelManager::GiftClose() {
    isShow = false;
    // Without this reset the time would still be past 60 s, and Update could open the gift again
    // on the next frame.
    playTime = 0;
}
