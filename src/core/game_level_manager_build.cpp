// Board building: entry sides, reading the floor tilemaps, dealing the kinds in triples,
// creating the tiles, and the timed entry (sounds, start signal, tray background).
#include <algorithm>
#include <string>
#include <vector>

#include "core/board_events.h"
#include "core/game_level_manager.h"
#include "core/item_tile.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/tilemap.h"
#include "engine/tween/transform_tweens.h"
#include "sound/sound_manager.h"

namespace {
/// Taps are ignored until this many seconds after the last floor's entry delay (1.0 s flight
/// plus a small margin), so the start signal comes once every tile has landed.
constexpr double kStartSignalBase = 1.05;

// Gives 0 when no play screen is current, so the level 1 branch in GenerateItemData is then
// skipped.
int PlayLevel() {
    BoardEvents* play = BoardEvents::Current();
    return play ? play->GetLevel() : 0;
}
}  // namespace

// Shuffles the four sides once and deals them round the floors, so any four consecutive floors
// enter from four different sides; floor 4 repeats the side of floor 0. The list lives in Config
// and outlasts this board, hence the clear before filling.
void GameLevelManager::InitListMoveType() {
    Config::listStartMoveType.clear();
    std::vector<Config::START_MOVE_TYPE> pool{
        Config::START_MOVE_TYPE::TOP, Config::START_MOVE_TYPE::BOTTOM,
        Config::START_MOVE_TYPE::RIGHT, Config::START_MOVE_TYPE::LEFT};
    const std::vector<Config::START_MOVE_TYPE> order = eng::Random::Shuffled(std::move(pool));
    for (size_t i = 0; i < listFloors.size(); ++i)
        Config::listStartMoveType.push_back(order[i % 4]);
}

// Collects cells floor by floor, row by row from the lowest y, with a running number that starts
// at 1 and continues across floors. The floor index stored is the tilemap's place in listTileMaps,
// so a null entry is skipped without shifting the floors after it, and the two floor lists must
// stay in the same order.
void GameLevelManager::ReadDataTileMap() {
    listItemTileDatas.clear();
    int running = 0;
    for (size_t f = 0; f < listTileMaps.size(); ++f) {
        const eng::Tilemap* map = listTileMaps[f].get();
        if (!map) continue;
        const eng::BoundsInt& b = map->cellBounds();
        for (int y = b.yMin; y < b.yMax; ++y)
            for (int x = b.xMin; x < b.xMax; ++x)
                if (map->HasTile(eng::Vector3Int{x, y, 0})) {
                    ++running;
                    listItemTileDatas.emplace_back(int(f), running, TilePos{x, y});
                }
    }
    BoardEvents* play = BoardEvents::Current();
    if (play && play->IsPlayTest()) {
        // The tallest column over all floors, in rows.
        int height = 0;
        for (const auto& m : listTileMaps) {
            const eng::Tilemap* map = m.get();
            if (!map) continue;
            const eng::BoundsInt& b = map->cellBounds();
            for (int x = b.xMin; x < b.xMax; ++x) {
                // Measures from the lowest to the highest tile of the column, gaps included: tiles
                // at rows -4 and 4 alone give 4 - (-4) + 1 = 9, which is over the limit of 8
                // below.
                int lo = 0, hi = 0;
                bool any = false;
                for (int y = b.yMin; y < b.yMax; ++y)
                    if (map->HasTile(x, y)) {
                        if (!any) lo = y;
                        hi = y;
                        any = true;
                    }
                if (any) height = std::max(height, hi - lo + 1);
            }
        }
        eng::Debug::Log("heightheightheightheight" + std::to_string(height));
        if (height > 8) {
            transform()->SetLocalScale({1, 1, 1});
            transform()->SetLocalPosition({0, -0.5f, 0});
            // InitSlotPosition sets a world height, so repeating it with the stored position after
            // the root has moved puts the tray back at the height it was last given, even where
            // its anchor moves with the root.
            InitSlotPosition(posSlotBG.x, posSlotBG.y, 0);
        }
    }
    if (tileMapGroup) tileMapGroup->SetActive(false);
    GenerateItemData();
}

// Needs a cell count divisible by 3, because tiles leave the board in triples. Both early returns
// come before FloorGenerateItemTileDatas, so they leave a board with no tiles and no start signal.
void GameLevelManager::GenerateItemData() {
    const int n = int(listItemTileDatas.size());
    eng::Debug::Log("GenerateItemDataGenerateItemData:" + std::to_string(n));
    if (n % 3 != 0) {
        eng::Debug::LogError("Số phần tử phải là x3: " + std::to_string(n));
        return;
    }
    if (listItemDataOnMaps.empty()) {
        eng::Debug::LogError("GenerateItemData: the level lists no item kinds; nothing is built");
        return;
    }
    const std::vector<ItemDataRef> shuffled = eng::Random::Shuffled(listItemDataOnMaps);
    std::vector<ItemDataRef> pool;
    const size_t k = shuffled.size();
    // Kinds are taken in turn, three entries at a time: 12 cells and 3 kinds make 4 triples, so
    // the first shuffled kind gets 6 tiles and the others 3. With fewer triples than kinds, the
    // shuffle above decides which kinds appear at all.
    for (int t = 0; t < n / 3; ++t)
        for (int c = 0; c < 3; ++c) pool.push_back(shuffled[size_t(t) % k]);
    eng::Debug::Log("1111111111111111111:" + std::to_string(pool.size()));
    // One kind per cell, dealt in a random order (the pool holds exactly one entry per cell).
    const std::vector<ItemDataRef> dealt = eng::Random::Shuffled(std::move(pool));
    for (size_t i = 0; i < listItemTileDatas.size(); ++i) listItemTileDatas[i].itemData = dealt[i];
    eng::Debug::Log("222222222222:" + std::to_string(dealt.size() - listItemTileDatas.size()));
    if (PlayLevel() == 1) {
        if (listFloors.size() < 2) {
            eng::Debug::LogError(
                "GenerateItemData: level 1 needs a second floor for its guided triple");
        } else {
            // The guided triple is added after the deal, so it does not disturb the
            // one-entry-per-cell pool, and its three cells share one kind so that tapping them
            // completes a triple. It must stay at the end of the list: FloorGenerateItemTileDatas
            // recognises guided tiles by being the last three.
            ItemDataRef kind =
                listItemDataOnMaps[size_t(eng::Random::Range(0, int(listItemDataOnMaps.size())))];
            const TilePos cells[3] = {{0, 0}, {-1, 0}, {-2, 0}};
            for (int i = 0; i < 3; ++i) {
                ItemTileData d(1, 100 + i, cells[i]);
                d.itemData = kind;
                listItemTileDatas.push_back(d);
            }
        }
        // Emptied before the tiles are created, since FloorGenerateItemTileDatas appends the new
        // guided tiles to this list.
        listItemTile_Tutorials.clear();
    }
    FloorGenerateItemTileDatas();
}

void GameLevelManager::FloorGenerateItemTileDatas() {
    eng::Debug::Log("FloorGenerateItemTileDatasFloorGenerateItemTileDatas");
    const int n = int(listItemTileDatas.size());
    // One entry-sound routine per floor that gets a tile: thousands of waiting routines would
    // make every routine start and stop of the build scan them all.
    std::vector<bool> floorSounded(listFloors.size(), false);
    for (int i = 0; i < n; ++i) {
        const ItemTileData& cell = listItemTileDatas[size_t(i)];
        eng::Transform* floor = cell.floorIndex >= 0 && size_t(cell.floorIndex) < listFloors.size()
                                    ? listFloors[size_t(cell.floorIndex)].get()
                                    : nullptr;
        if (!floor) {
            eng::Debug::LogError("FloorGenerateItemTileDatas: no floor object " +
                                 std::to_string(cell.floorIndex) + " for cell " +
                                 std::to_string(i));
            continue;
        }
        // Created directly under its floor object, which is how GatherBoardTiles finds the tiles
        // still on the board.
        ItemTile* tile = itemTilePrefab.Instantiate<ItemTile>(floor);
        if (!tile) {
            eng::Debug::LogError("FloorGenerateItemTileDatas: the tile template gave no ItemTile");
            continue;
        }
        // The tile's first number is its place in listItemTileDatas, also used as its object name;
        // indexOnMap is the separate number given when the layout was read (100 to 102 for the
        // guided triple).
        tile->InitTile(i, cell.indexOnMap, cell.floorIndex, cell.posTile, cell.itemData);
        tile->gameObject()->SetName(std::to_string(i));
        if (!floorSounded[size_t(cell.floorIndex)]) {
            floorSounded[size_t(cell.floorIndex)] = true;
            StartRoutine(PlaySound_MoveBoardStart(cell.floorIndex));
        }
        // Here n already counts the guided triple: 18 dealt cells make n = 21, so indices 18, 19
        // and 20 are guided.
        if (Config::CheckTutorial_1() && i >= n - 3) {
            listItemTile_Tutorials.emplace_back(tile);
            tile->SetItemTileTut();
        }
    }
    StartRoutine(SetStartLevelGaME());
}

eng::Routine GameLevelManager::PlaySound_MoveBoardStart(int floorIndex) {
    // One sound per floor, 0.2 s apart, however many tiles the floor has.
    co_await eng::WaitForSeconds(0.2 * floorIndex + 0.18);
    // The delays grow with the floor (0.18 s for floor 0, 0.78 s for floor 3), so floors normally
    // pass in rising order. The stored index makes a floor that has already sounded, or one below
    // it, stay silent.
    if (indexMoveBoardStart < floorIndex) {
        eng::Debug::Log(
            "PlaySound_MoveBoardStartPlaySound_MoveBoardStartPlaySound_MoveBoardStartPlaySound_"
            "MoveBoardStart");
        indexMoveBoardStart = floorIndex;
        if (SoundManager* s = SoundManager::instance.get()) s->PlaySound_ShowBoard();
    }
}

eng::Routine GameLevelManager::SetStartLevelGaME() {
    // Five floors give 0.04 × 5 + 1.05 = 1.25 s. The play screen is looked up after the wait, so
    // the signal goes to whichever one is current by then.
    co_await eng::WaitForSeconds(0.04 * double(listFloors.size()) + kStartSignalBase);
    if (BoardEvents* play = BoardEvents::Current()) play->SetStartPlayingGame();
}

// Start hides the tray background before this runs. It is dropped to local -5 in no time while
// hidden, shown after 0.5 s, and rises for another 0.5 s. Only the sprite's local height changes,
// so it ends level with the anchor that InitSlotPosition placed.
eng::Routine GameLevelManager::ShowSlotBG() {
    if (!slotBG) co_return;
    eng::tween::LocalMoveY(slotBG->transform(), -5.0f, 0.0f);
    co_await eng::WaitForSeconds(0.5);
    // Checked again because the object may have been destroyed during the wait.
    if (!slotBG) co_return;
    slotBG->SetActive(true);
    eng::tween::LocalMoveY(slotBG->transform(), 0.0f, 0.5f).SetEase(eng::Ease::OutQuart);
}
