// State dump and tile lookup for the running game.
#include "automation/game_hooks.h"

#include "automation/object_lookup.h"
#include "core/game_level_manager.h"
#include "core/item_data.h"
#include "core/item_tile.h"
#include "core/item_tile_slot.h"
#include "core/star_group.h"
#include "engine/render/sprite_renderer.h"
#include "flow/game_play_manager.h"
#include "sound/sound_manager.h"
#include "state/config.h"

namespace automation {

using nlohmann::json;

namespace {

// A snapshot taken at the call; each key repeats the name of the Config member it reads.
json ConfigDump() {
    return {{"currCoin", Config::currCoin},
            {"currLevel", Config::currLevel},
            {"currPiggyBankCoin", Config::currPiggyBankCoin},
            {"isSound", Config::isSound},
            {"isMusic", Config::isMusic},
            {"isHackMode", Config::isHackMode},
            {"isSelectLevel", Config::isSelectLevel},
            {"currSelectLevel", Config::currSelectLevel},
            {"isShowTut2", Config::isShowTut2},
            {"isShowTut3", Config::isShowTut3},
            {"isShowTut4", Config::isShowTut4}};
}

// Optional parts have fallbacks: a tile without itemData reports kind 0, and one without a shadow
// object reports shadow false.
json TileDump(const ItemTile& t) {
    json j = {{"name", t.name()},
              {"kind", t.itemData ? int(t.itemData->itemType) : 0},
              {"floor", t.floorIndex},
              {"x", t.posTile.first},
              {"y", t.posTile.second},
              {"indexOnMap", t.indexOnMap},
              {"state", Config::NameOf(t.itemTileState)},
              {"touchable", t.GetTouch_Avaiable()},
              {"shadow", t.shadow && t.shadow->gameObject()->activeSelf()}};
    eng::Vec3 w = t.transform()->position();  // world units, for bots that work out covers
    j["wx"] = w.x;
    j["wy"] = w.y;
    // Without a background renderer the "layer" and "order" keys are left out, not set to null, so
    // a reader has to test for them.
    if (eng::SpriteRenderer* bg = t.bg.get()) {
        j["layer"] = bg->sortingLayerName();
        j["order"] = bg->sortingOrder;
    }
    return j;
}

/// The board's tiles: children of the floor objects, floor by floor, in child order.
std::vector<ItemTile*> BoardTiles(const GameLevelManager& board) {
    std::vector<ItemTile*> out;
    size_t count = 0;  // one block of the right size rather than one per doubling
    // Counts every child, tile or not, so the reservation is an upper bound and the loop below
    // never reallocates.
    for (const auto& floor : board.listFloors)
        if (eng::Transform* f = floor.get()) count += f->children().size();
    out.reserve(count);
    for (const auto& floor : board.listFloors) {
        eng::Transform* f = floor.get();
        if (!f) continue;
        // Children that carry no ItemTile are passed over; floor objects may hold other things
        // too.
        for (eng::Transform* child : f->children())
            if (auto* tile = child->gameObject()->GetComponent<ItemTile>()) out.push_back(tile);
    }
    return out;
}

json BoardDump(const GameLevelManager& board) {
    json tiles = json::array();
    for (ItemTile* t : BoardTiles(board)) tiles.push_back(TileDump(*t));
    // Empty slots are skipped, so an index here is not a slot number: with slots 0 and 2 filled,
    // the tile of slot 2 is entry 1.
    json tray = json::array();
    for (const auto& slot : board.listItemSlots) {
        ItemTileSlot* s = slot.get();
        ItemTile* t = s ? s->itemTile.get() : nullptr;
        if (!t) continue;
        tray.push_back({{"name", t->name()},
                        {"kind", t->itemData ? int(t->itemData->itemType) : 0},
                        {"state", Config::NameOf(t->itemTileState)}});
    }
    return {{"tiles", tiles},
            {"tray", tray},
            {"isOver", board.isOver},
            {"isShow", board.isShow},
            {"playTime", board.playTime}};
}

}  // namespace

// The lambdas capture nothing and fetch the singletons afresh on each call, so the hooks can be
// made before a board exists and stay usable when it is replaced. The SDK and screenshot hooks are
// not set here; ScriptRunner answers those commands with an error while they are empty.
Hooks GameHooks() {
    Hooks h;
    h.gameState = []() -> std::optional<std::string> { return Config::NameOf(Config::gameState); };
    h.fillState = [](json& s) {
        GamePlayManager* play = GamePlayManager::instance.get();
        // Without a play screen the key is not touched, so the null that ScriptRunner::State put
        // there stays.
        if (play) s["level"] = play->level;
        s["config"] = ConfigDump();
        GameLevelManager* board = GameLevelManager::instance.get();
        // Needs the play screen as well as the board; with either one absent the reply says null
        // rather than an empty board.
        s["board"] = play && board ? BoardDump(*board) : json(nullptr);
        StarGroup* stars = play ? play->starGroup.get() : nullptr;
        s["stars"] =
            stars ? json{{"score", stars->score}, {"currStar", stars->currStar}} : json(nullptr);
    };
    h.tilePoint = [](const std::string& name) -> std::optional<eng::Vec2> {
        GameLevelManager* board = GameLevelManager::instance.get();
        if (!board) return std::nullopt;
        // The first match in floor order wins when names repeat. No match gives nullopt, on which
        // ScriptRunner::Tap goes on to search the scene objects.
        for (ItemTile* t : BoardTiles(*board))
            if (t->name() == name) return ScreenPoint(t->gameObject());
        return std::nullopt;
    };
    // When this hook is set, ScriptRunner::Sounds takes its names from here and does not look at
    // the headless audio events.
    h.takeSounds = [] { return SoundManager::TakePlayedNames(); };
    return h;
}

}  // namespace automation
