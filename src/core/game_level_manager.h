// GameLevelManager: the board controller on the root of a level template. It turns the floor
// tilemaps into tiles, runs the tray and its match-three rule, the helpers and the revive, the
// idle gift and the first-level hand guide.
//
// The implementation is split along its seams:
//   game_level_manager.cpp          creation, start-up, the per-frame idle gift, tray position
//   game_level_manager_build.cpp    reading the layout, dealing kinds, creating the tiles
//   game_level_manager_tray.cpp     tray cells, triples, win and loss
//   game_level_manager_helpers.cpp  undo, shuffle, suggest, revive, gift
//   game_level_manager_guide.cpp    first-level hand guide
#pragma once

#include <utility>
#include <vector>

#include "core/board_rules.h"
#include "core/config_level_game.h"
#include "core/item_data.h"
#include "core/item_tile_data.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/resources/template.h"
#include "state/config.h"

namespace eng {
class Tilemap;
}

class ItemTile;
class ItemTileSlot;

/// Board tiles by kind, walked in the order their kinds were first inserted.
using ItemTileMap = std::vector<std::pair<Config::ITEM_TYPE, std::vector<eng::Ref<ItemTile>>>>;

class GameLevelManager : public eng::Component {
  public:
    /// Cells the tray holds at most (a fixed rule of the game; the cell layout is made for it).
    static constexpr int TRAY_CAPACITY = board_rules::TRAY_CAPACITY;

    /// The live board controller; set when the object is created, never cleared.
    static inline eng::Ref<GameLevelManager> instance;

    // ---- Template values ---------------------------------------------------------------------

    /// Time, star and reward tuning of this level.
    ConfigLevelGame configLevelGame;
    /// The item kinds this level may use, each once.
    std::vector<ItemDataRef> listItemDataOnMaps;
    /// The tile template copied for every cell (root carries ItemTile).
    eng::Template itemTilePrefab;
    /// Holds the floor tilemaps; hidden once they are read.
    eng::Ref<eng::GameObject> tileMapGroup;
    /// One tilemap per floor, bottom floor first.
    std::vector<eng::Ref<eng::Tilemap>> listTileMaps;
    /// One object per floor, same order: every tile of a floor is its child on the board.
    std::vector<eng::Ref<eng::Transform>> listFloors;

    // ---- Runtime -----------------------------------------------------------------------------

    /// The cells of the level, in creation order.
    std::vector<ItemTileData> listItemTileDatas;
    /// Tray background sprite object; its parent is the tray anchor.
    eng::Ref<eng::GameObject> slotBG;
    /// The last position given to InitSlotPosition (world units).
    eng::Vec3 posSlotBG;
    /// Seconds of real time since the player last sent a tile to the tray (idle gift).
    float playTime = 0;
    /// Set by the play screen while the lucky spin is open; blocks the idle gift.
    bool isSpin = false;
    /// A win or a loss has been detected; blocks the idle gift.
    bool isOver = false;
    /// The idle gift is on screen; also blocks the hand guides.
    bool isShow = false;
    /// Set by the pause popup while it is open; blocks the idle gift.
    bool isPause = false;
    /// Highest floor whose entry sound has played.
    int indexMoveBoardStart = -1;
    /// Tray cell template (root carries ItemTileSlot).
    eng::Template itemTileSlotPrefab;
    /// Tray cells in tray order, left to right (cells whose tile still flies in included).
    std::vector<eng::Ref<ItemTileSlot>> listItemSlots;
    /// Parent of the tray cells.
    eng::Ref<eng::Transform> slotParentTranform;
    /// Triples since the last cheer voice.
    int countWinVoice = 0;
    /// Tray cells in the order they were added (the undo order).
    std::vector<eng::Ref<ItemTileSlot>> listCheckUndo_ItemTileSlots;
    /// Working lists of the shuffle and suggest helpers.
    std::vector<eng::Ref<ItemTile>> listShuffle_ItemTiles, listSuggest_ItemTiles;
    /// Board tiles by kind: touchable ones only, and all.
    ItemTileMap dicItemTiles, dicItemTiles_ALL;
    /// The first-level guided tiles still to be tapped, in creation order.
    std::vector<eng::Ref<ItemTile>> listItemTile_Tutorials;
    /// The pointing hand of the first-level guide, or none.
    eng::Ref<eng::GameObject> handGuild;

    // ---- Lifecycle ---------------------------------------------------------------------------

    void Awake() override;   ///< sets `instance`
    void Start() override;   ///< builds the board
    void Update() override;  ///< idle gift timer
    void OnDestroy() override;

    // ---- Board building ----------------------------------------------------------------------

    /// Stores `pos`, and moves the tray anchor to the world position (0, pos.y, 0).
    void InitSlotPosition(eng::Vec3 pos);
    void InitSlotPosition(float x, float y, float z) { InitSlotPosition(eng::Vec3{x, y, z}); }
    /// Draws the four entry sides of the floors into Config::listStartMoveType.
    void InitListMoveType();
    /// Reads every floor's tilemap into listItemTileDatas, then deals the kinds.
    void ReadDataTileMap();
    /// Deals kinds in triples, then creates the tiles.
    void GenerateItemData();
    /// Creates one tile per cell and starts the entry routines.
    void FloorGenerateItemTileDatas();
    eng::Routine SetStartLevelGaME();
    eng::Routine PlaySound_MoveBoardStart(int floorIndex);
    eng::Routine ShowSlotBG();

    // ---- Tray --------------------------------------------------------------------------------

    void AddItemSlot(ItemTile* itemTile);
    int FindIndexAddItemTileSlot(const ItemTile* itemTile) const;
    void SetMoveItemSlot_Finished(ItemTile* _itemTile);
    std::vector<eng::Ref<ItemTileSlot>> FindMatch3_ItemTile_Slots(const ItemTile* _itemTile) const;
    /// True while the tray has fewer than 7 cells.
    bool IsItemTileMoveToSlot() const;
    /// Cells whose tile holds exactly this kind asset.
    int CountItemTileSlot_Have_ItemData(const ItemDataRef& itemData) const;
    /// Every floor object is empty.
    bool CheckGameFinished() const;
    /// The tray is full and holds no triple.
    bool CheckGameOver() const;
    void SetGameWin();
    void SetGameOver();
    eng::Routine SetListItemSlot_ResetPosition_Now();
    eng::Routine SetListItemSlot_ResetPosition();
    eng::Routine CheckGameWin();
    eng::Routine CheckGameOver_IEnumerator();

    // ---- Helpers and revive ------------------------------------------------------------------

    bool CheckUndoAvaiable() const;
    void SetUndo();
    void SetUndoAll();
    void SetShuffle();
    void SetSuggest();
    bool CheckSuggestAvaiable();
    void Split_ListSuggest_ItemTiles();
    std::vector<eng::Ref<ItemTile>> AI_Suggest();
    eng::Routine SetSuggest_IEnumerator(std::vector<eng::Ref<ItemTile>> listItemTileSuggests);
    void Revive();
    eng::Routine Revive_IEnumerator();
    void OnGift();
    void GiftClose();

    // ---- First-level hand guide --------------------------------------------------------------

    void ShowTut1_HandGuild();
    void SetNextTut1(ItemTile* itemTile);
    void ShowTut1_HandGuild_First();

    /// The tiles on the board (children of the floor objects), floor 0 first, each floor in
    /// child order.
    std::vector<eng::Ref<ItemTile>> GatherBoardTiles() const;

  private:
    void SetSlotBGLayer(const char* layer);
    /// The hand template instance under this object (created once).
    void EnsureHand();
};
