// ItemTile: one square tile of the board. It shows its kind, flies in at level start, knows
// through its checker child whether a higher tile covers it, takes the player's taps, and plays
// every animation a tile goes through (hover, flight into the tray, removal in a triple, return
// on undo, kind change on shuffle).
#pragma once

#include <functional>
#include <string>

#include "core/board_rules.h"
#include "core/item_data.h"
#include "core/item_tile_data.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/listeners.h"
#include "engine/tween/tween.h"
#include "state/config.h"

namespace eng {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace eng

class GameLevelManager;
class ItemTileCheckCollision;

class ItemTile : public eng::Component, public eng::PointerListener {
  public:
    /// Width and height of one layout cell, world units (also the tray cell spacing).
    static constexpr float TILE_SIZE = board_rules::TILE_SIZE;

    // ---- Template parts ----------------------------------------------------------------------

    /// Tile face, item picture and the darkening overlay shown while covered; all three always
    /// share one sorting layer and order.
    eng::Ref<eng::SpriteRenderer> bg, icon, shadow;
    /// The visual group the animations scale and rotate.
    eng::Ref<eng::GameObject> objGroup;
    /// The checker child (cover test).
    eng::Ref<ItemTileCheckCollision> itemTileCheckCollision;

    // ---- State -------------------------------------------------------------------------------

    /// The cell's running number over the level.
    int indexOnMap = 0;
    /// Creation index (also the object's name).
    int indexShowTile = 0;
    /// Floor of the tile, 0 = bottom.
    int floorIndex = 0;
    /// Layout cell.
    TilePos posTile{0, 0};
    /// The kind shown.
    ItemDataRef itemData;
    /// Depth on the board (world units along z): 800 − indexOnMap.
    float pZ = 0;
    /// The root's collider; the tile is touchable exactly while it is enabled.
    eng::Ref<eng::BoxCollider2D> touchCollider2D;
    Config::ITEMTILE_STATE itemTileState = Config::ITEMTILE_STATE::START;
    /// A finger was down during an earlier frame (hover release tracking).
    bool isCheckTouchCount = false;
    /// The pointer went down on this tile and the press is still valid.
    bool isMouseDown = false;
    /// Running animations.
    eng::Sequence moveToSlot_Sequence, match_Sequence, moveUndo_Sequence, moveShuffle_Sequence;
    /// One of the first-level guided tiles (kept for the tile's whole life).
    bool isTileTutorial = false;

    // ---- Lifecycle ---------------------------------------------------------------------------

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // ---- Called by the board -----------------------------------------------------------------

    void InitTile(int _indexShow, int _indexOnMap, int _floorIndex, TilePos _posTile,
                  ItemDataRef _itemData);
    void SetItemTileTut();

    // ---- Called by the tray ------------------------------------------------------------------

    void SetMoveToSlot(int indexSlot);
    void ResetPosSlot(int indexSlot);
    void SetItemTile_Match3(std::function<void()> itemTileSlot_Match3_CallBack);

    // ---- Called by the helpers ---------------------------------------------------------------

    void SetItemTile_Undo();
    void SetItemTile_Undo_Now();
    void SetItemTile_Shuffle(ItemDataRef _itemData);
    void SetItemTileSuggest();

    // ---- Own operations ----------------------------------------------------------------------

    /// The entry flight from the floor's side to the board cell.
    void ShowTile();
    void SetTouch_Avaiable(bool isAvaiable);
    /// Makes the tile touchable 0.1 s from now, unless a higher tile covers it again by then.
    void SetTouch_Enable();
    void SetShadow_Avaiable(bool isAvaiable);
    bool GetTouch_Avaiable() const;
    /// The tap gate and the tap.
    void SetTouchItemTile();
    void SetLayer_Floor();
    void SetLayer_Move();
    void SetLayer_Hover();
    void SetOrderLayer_Floor();
    void SetOrderLayer_Move(int indexSlot);
    void SetItemTile_Undo_Finished();
    void SetItemTile_Shuffle_ChangeItemData();

    // ---- Pointer events on the root's collider -----------------------------------------------

    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseUpAsButton() override;
    void OnMouseEnter() override;
    void OnMouseExit() override;

    /// Local position of the tile's board cell (world units under its floor object).
    eng::Vec3 BoardPosition() const;
    /// The sorting layer the three renderers share now.
    std::string CurrentLayer() const;
    /// The picture path "Skin/{skin}/{theme}/{kind}".
    static std::string IconPath(int cardSkin, Config::THEME_TYPE theme, Config::ITEM_TYPE kind);

  private:
    /// Steps 1–3 of the tap gate; the guided tile's SetNextTut1 only with `notifyGuide`.
    bool PassesTapGate(bool notifyGuide);
    /// Leaves the board for the tray: no checker, the moving layer, no touch and no shadow,
    /// then the board gives it its tray cell.
    void SendToTray(GameLevelManager& board);
    /// Out of the hover: back on its floor's layer, the group eases back to its size.
    void SettleHover();
    void UnHover();
    void SetLayer(const std::string& layer);
    void SetOrder(int order);
    void ResetCheckerPosition();
    void ShowChecker(bool show);
    void LoadIcon();
    /// Stops the entry move, the undo return and the flight into the tray without completing.
    void KillMoves();
    eng::Routine SetTouch_Enable_IEnumerator();
};
