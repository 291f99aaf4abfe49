// The tray: inserting arriving tiles next to their kind, removing triples, closing gaps, and
// deciding win and loss.
#include <algorithm>
#include <string>

#include "core/board_events.h"
#include "core/game_level_manager.h"
#include "core/item_tile.h"
#include "core/item_tile_slot.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "sound/sound_manager.h"

namespace {
// Carries a tile from its arrival in the tray to the win or loss that may follow. AddItemSlot
// gives the tile a new cell beside its kind and starts its flight; when the flight ends, the tile
// calls SetMoveItemSlot_Finished. That either removes a triple and starts the win check, or starts
// the delayed loss check. The steps share listItemSlots, whose order is the left-to-right order of
// the tray, and the position routines later move cells to match their index in it.
SoundManager* Sound() {
    return SoundManager::instance.get();
}

/// The kind a cell's tile shows, or null for an empty cell.
const ItemData* KindOf(const eng::Ref<ItemTileSlot>& cell) {
    ItemTileSlot* s = cell.get();
    ItemTile* t = s ? s->itemTile.get() : nullptr;
    return t ? t->itemData.get() : nullptr;
}

// A null kind matches nothing, so two empty cells never count as a pair.
bool SameType(const ItemData* a, const ItemData* b) {
    return a && b && a->itemType == b->itemType;
}

void Erase(std::vector<eng::Ref<ItemTileSlot>>& list, const eng::Ref<ItemTileSlot>& cell) {
    std::erase_if(list, [&](const eng::Ref<ItemTileSlot>& c) { return c.id() == cell.id(); });
}
}  // namespace

bool GameLevelManager::IsItemTileMoveToSlot() const {
    return int(listItemSlots.size()) < TRAY_CAPACITY;
}

// Scans from the right so that a tile lands just after the last of its kind: with A, A, B held, an
// arriving A gets index 2. A kind not yet held goes to the end.
int GameLevelManager::FindIndexAddItemTileSlot(const ItemTile* itemTile) const {
    const ItemData* kind = itemTile ? itemTile->itemData.get() : nullptr;
    for (int i = int(listItemSlots.size()) - 1; i >= 0; --i)
        if (SameType(KindOf(listItemSlots[size_t(i)]), kind)) return i + 1;
    return int(listItemSlots.size());
}

void GameLevelManager::AddItemSlot(ItemTile* itemTile) {
    if (itemTile && int(listItemSlots.size()) <= TRAY_CAPACITY - 1) {
        playTime = 0;
        int i = FindIndexAddItemTileSlot(itemTile);
        ItemTileSlot* cell = itemTileSlotPrefab.Instantiate<ItemTileSlot>(slotParentTranform.get());
        if (!cell) {
            eng::Debug::LogError("AddItemSlot: the tray cell template gave no ItemTileSlot");
            return;
        }
        cell->transform()->SetLocalPosition(ItemTileSlot::SlotPosition(i));
        // The tile starts its flight from where it is on the board.
        itemTile->transform()->SetParent(cell->transform(), true);
        cell->SetItemTile(itemTile);
        // The flight targets local zero, so the tile must already be a child of its cell here.
        itemTile->SetMoveToSlot(i);
        listCheckUndo_ItemTileSlots.emplace_back(cell);
        // Cells from i onward shift up by one, while the undo list above is only appended to and
        // so keeps arrival order.
        listItemSlots.insert(listItemSlots.begin() + i, eng::Ref<ItemTileSlot>(cell));
        StartRoutine(SetListItemSlot_ResetPosition_Now());
    }
    if (Config::CheckTutorial_2())
        if (BoardEvents* play = BoardEvents::Current()) play->ShowTut2();
}

eng::Routine GameLevelManager::SetListItemSlot_ResetPosition_Now() {
    co_await eng::WaitForSeconds(0.01);
    for (size_t i = 0; i < listItemSlots.size(); ++i)
        if (ItemTileSlot* c = listItemSlots[i].get()) c->ResetPosSlot(int(i));
}

eng::Routine GameLevelManager::SetListItemSlot_ResetPosition() {
    // The removal animation takes 0.3 s; the gap closes after it.
    co_await eng::WaitForSeconds(0.3);
    for (size_t i = 0; i < listItemSlots.size(); ++i)
        if (ItemTileSlot* c = listItemSlots[i].get()) c->ResetPosSlot(int(i));
}

// Takes the leftmost cells of the kind and may return fewer than three, so callers must test the
// size.
std::vector<eng::Ref<ItemTileSlot>> GameLevelManager::FindMatch3_ItemTile_Slots(
    const ItemTile* _itemTile) const {
    std::vector<eng::Ref<ItemTileSlot>> out;
    const ItemData* kind = _itemTile ? _itemTile->itemData.get() : nullptr;
    for (const auto& cell : listItemSlots) {
        if (SameType(KindOf(cell), kind)) out.push_back(cell);
        if (out.size() == 3) break;
    }
    return out;
}

// Compares asset pointers rather than itemType, which works because each kind has one shared
// asset.
int GameLevelManager::CountItemTileSlot_Have_ItemData(const ItemDataRef& itemData) const {
    int count = 0;
    for (const auto& cell : listItemSlots)
        if (itemData && KindOf(cell) == itemData.get()) ++count;
    return count;
}

void GameLevelManager::SetMoveItemSlot_Finished(ItemTile* _itemTile) {
    std::vector<eng::Ref<ItemTileSlot>> m = FindMatch3_ItemTile_Slots(_itemTile);
    if (m.size() == 3) {
        // Counting from 0, the voice plays on the first triple, then on every third one after it:
        // the fourth, the seventh and so on.
        if (countWinVoice % 3 == 0) {
            countWinVoice = 0;
            if (SoundManager* s = Sound()) s->PlaySound_Voice(eng::Random::Range(1, 3));
        }
        ++countWinVoice;
        // The loop walks its own copy of the references, so erasing from both lists does not
        // disturb it.
        for (const auto& cell : m) {
            Erase(listItemSlots, cell);
            Erase(listCheckUndo_ItemTileSlots, cell);
            if (ItemTileSlot* c = cell.get()) c->SetItemSlot_Match3();
        }
        StartRoutine(SetListItemSlot_ResetPosition());
        StartRoutine(CheckGameWin());
        if (SoundManager* s = Sound()) s->PlaySound_FreeBlock();
        if (BoardEvents* play = BoardEvents::Current()) play->SetAddScore();
        Config::AddPiggyBank_Coin();
    } else {
        const size_t held = listItemSlots.size();
        if (held == 4 || held == 6)
            if (SoundManager* s = Sound()) s->PlaySound_Voice(eng::Random::Range(3, 6));
        StartRoutine(CheckGameOver_IEnumerator());
    }
}

// Looks only at the floors: a tile stops being a floor's child once AddItemSlot reparents it to a
// tray cell.
bool GameLevelManager::CheckGameFinished() const {
    for (const auto& f : listFloors)
        if (const eng::Transform* t = f.get(); t && t->childCount() > 0) return false;
    return true;
}

eng::Routine GameLevelManager::CheckGameWin() {
    // The result is fixed before the pause and not tested again; only the announcement waits.
    const bool won = CheckGameFinished();
    if (won) {
        isOver = true;
        if (SoundManager* s = Sound()) s->PlaySound_Clear();
    }
    co_await eng::WaitForSeconds(0.5);
    if (won) SetGameWin();
}

bool GameLevelManager::CheckGameOver() const {
    if (IsItemTileMoveToSlot()) return false;
    for (const auto& cell : listItemSlots) {
        ItemTileSlot* s = cell.get();
        ItemTile* t = s ? s->itemTile.get() : nullptr;
        // Three cells of one kind are a triple not yet removed, which will free space, so a full
        // tray is not lost yet.
        if (t && CountItemTileSlot_Have_ItemData(t->itemData) == 3) return false;
    }
    return true;
}

eng::Routine GameLevelManager::CheckGameOver_IEnumerator() {
    if (!IsItemTileMoveToSlot())
        if (SoundManager* s = Sound()) s->PlaySound_NoMoreMove();
    // A second for the player to undo before the loss is declared.
    co_await eng::WaitForSeconds(1.0);
    // Tested afresh after the wait, as a cell freed meanwhile cancels the loss.
    if (CheckGameOver()) {
        isOver = true;
        SetGameOver();
    }
}

void GameLevelManager::SetGameWin() {
    eng::Debug::LogError("GAME WIN");
    if (BoardEvents* play = BoardEvents::Current()) play->SetGameWin();
}

void GameLevelManager::SetGameOver() {
    eng::Debug::LogError("GAME OVER");
    if (BoardEvents* play = BoardEvents::Current()) play->SetGameLose();
}
