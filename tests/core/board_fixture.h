// The real play scene on the headless runner with the board's fixture levels
// (tests/fixtures/core) over the shipped assets: start a level, tap tiles, read the board.
#pragma once

#include <string>
#include <vector>

#include "core/game_level_manager.h"
#include "core/item_tile.h"
#include "core/item_tile_check_collision.h"
#include "core/item_tile_slot.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "scenes/game_fixture.h"
#include "state/user_skin.h"

class BoardFixture : public GameFixture {
  protected:
    BoardFixture() {
        UserSkin::ResetForTests();
        eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS, FRUITSTACK_TEST_FIXTURES "/core");
        SoundManager::TakePlayedNames();
    }
    ~BoardFixture() override { UserSkin::ResetForTests(); }

    /// Plays `level` as if chosen in the level list; returns once the controller has started.
    GamePlayManager* StartLevel(int level) {
        Config::isSelectLevel = true;
        Config::currSelectLevel = level;
        return StartPlay();
    }
    /// StartLevel, then waits for the start signal (state PLAYING) and the tiles' first cover
    /// pass.
    GameLevelManager* PlayLevel(int level) {
        StartLevel(level);
        EXPECT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::PLAYING; }, 3));
        runner.Frames(2);
        Collect();
        return GameLevelManager::instance.get();
    }

    static GameLevelManager* Board() { return GameLevelManager::instance.get(); }
    /// The tile created with index `i` (its object name).
    static ItemTile* TileNamed(int i) {
        eng::GameObject* go = eng::GameObject::Find(std::to_string(i));
        return go ? go->GetComponent<ItemTile>() : nullptr;
    }
    static std::vector<ItemTile*> BoardTiles() {
        std::vector<ItemTile*> out;
        for (const auto& t : Board()->GatherBoardTiles()) out.push_back(t.get());
        return out;
    }
    /// Gives a tile a kind directly (tests set up trays and boards this way).
    static void SetKind(ItemTile* t, int kind) { t->itemData = ItemData::Get(kind); }
    /// The kinds of the tray cells, left to right.
    static std::vector<int> TrayKinds() {
        std::vector<int> out;
        for (const auto& c : Board()->listItemSlots)
            out.push_back(int(c->itemTile->itemData->itemType));
        return out;
    }
    /// Taps a tile and lets its 0.3 s flight land.
    void TapAndLand(ItemTile* t) {
        Tap(t);
        Step(0.35);
    }
    /// Sounds played since the last call.
    static std::vector<std::string> Sounds() { return SoundManager::TakePlayedNames(); }
    static int CountOf(const std::vector<std::string>& v, const std::string& name) {
        return int(std::count(v.begin(), v.end(), name));
    }
};
