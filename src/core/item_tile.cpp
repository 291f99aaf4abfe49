// ItemTile: entry flight, cover state, taps and the tile's animations.
#include "core/item_tile.h"

#include <functional>
#include <string>
#include <utility>

#include "core/board_events.h"
#include "core/game_level_manager.h"
#include "core/item_tile_check_collision.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/tween/transform_tweens.h"
#include "sound/sound_manager.h"
#include "state/user_skin.h"

namespace {

using State = Config::ITEMTILE_STATE;

/// Where the checker child always sits (world units, local to the tile).
constexpr eng::Vec3 kCheckerPosition{0, 0, 0.5f};

/// A tilt for the animations: degrees drawn from 10 … 15 each time.
float RandomTilt() {
    return eng::Random::Range(10.0f, 15.0f);
}

SoundManager* Sound() {
    return SoundManager::instance.get();
}

/// The tile's pop: in `out` seconds its visual group scales to `outScale` (easing out) and tilts
/// by a random angle, then in `back` seconds it eases (in) to `backScale` and stands upright.
struct Pop {
    float outScale, out, backScale, back;
};
/// Into the tray: a little swell on the way.
constexpr Pop kPopToTray{1.1f, 0.1f, 1.0f, 0.2f};
/// Part of a triple: a swell, then gone.
constexpr Pop kPopMatched{1.1f, 0.1f, 0.0f, 0.2f};
/// Back to the board on undo: the swell at twice the pace.
constexpr Pop kPopUndo{1.1f, 0.05f, 1.0f, 0.1f};
/// A shuffle: the tile shrinks away and comes back as its new kind.
constexpr Pop kPopShuffle{0.0f, 0.1f, 1.0f, 0.2f};

/// Puts `pop` into `s` from its start, on the tile's visual group (the tile itself when it has
/// none); `atTurn`, when given, runs where the two halves meet.
void InsertPop(eng::Sequence& s, ItemTile& tile, const Pop& pop,
               std::function<void()> atTurn = {}) {
    eng::Transform* group = tile.objGroup ? tile.objGroup->transform() : tile.transform();
    s.Insert(0, eng::tween::Scale(group, pop.outScale, pop.out).SetEase(eng::Ease::OutQuad));
    s.Insert(0, eng::tween::LocalRotateZ(group, RandomTilt(), pop.out));
    if (atTurn) s.InsertCallback(pop.out, std::move(atTurn));
    s.Insert(pop.out, eng::tween::Scale(group, pop.backScale, pop.back).SetEase(eng::Ease::InQuad));
    s.Insert(pop.out, eng::tween::LocalRotateZ(group, 0, pop.back).SetEase(eng::Ease::InQuad));
}

}  // namespace

// The collider is on from the start, but the tap gate rejects the tile until its state is FLOOR.
// The checker stays hidden until the entry flight lands, so tiles in flight do not cover one
// another.
void ItemTile::Awake() {
    touchCollider2D = GetComponent<eng::BoxCollider2D>();
    if (touchCollider2D) touchCollider2D->SetEnabled(true);
    itemTileState = State::START;
    ShowChecker(false);
}

// Stops the animations that drive this tile before its transforms go away. Tweens on objGroup
// belong to a separate transform, so killing those on the root does not reach them.
void ItemTile::OnDestroy() {
    moveToSlot_Sequence.Kill();
    match_Sequence.Kill();
    moveUndo_Sequence.Kill();
    moveShuffle_Sequence.Kill();
    eng::tween::Kill(transform());
    if (objGroup) eng::tween::Kill(objGroup->transform());
}

std::string ItemTile::IconPath(int cardSkin, Config::THEME_TYPE theme, Config::ITEM_TYPE kind) {
    // One allocation: every tile of a board asks for its picture when it is made.
    std::string path;
    path.reserve(32);
    path.append("Skin/").append(std::to_string(cardSkin)).push_back('/');
    path.append(Config::NameOf(theme)).push_back('/');
    path.append(std::to_string(static_cast<int>(kind)));
    return path;
}

// Cell (3, -2) with pZ 790 gives (3.6, -2.4, 790). The entry flight and both undo paths end here,
// so they agree on where the tile rests.
eng::Vec3 ItemTile::BoardPosition() const {
    return {TILE_SIZE * float(posTile.first), TILE_SIZE * float(posTile.second), pZ};
}

// The fields come first because the later calls read them: LoadIcon needs itemData, the order and
// layer need posTile and floorIndex, and ShowTile needs pZ through BoardPosition.
void ItemTile::InitTile(int _indexShow, int _indexOnMap, int _floorIndex, TilePos _posTile,
                        ItemDataRef _itemData) {
    indexShowTile = _indexShow;
    indexOnMap = _indexOnMap;
    floorIndex = _floorIndex;
    posTile = _posTile;
    itemData = std::move(_itemData);
    // Each later cell gets a depth one unit smaller: index 10 gives 790, index 11 gives 789.
    pZ = 800.0f - float(_indexOnMap);
    LoadIcon();
    transform()->SetLocalPosition({TILE_SIZE * float(posTile.first),
                                   TILE_SIZE * float(posTile.second), 50.0f - 5.0f * floorIndex});
    SetOrderLayer_Floor();
    SetLayer_Floor();
    ShowTile();
}

// Safe to repeat whenever itemData changes. A null kind or a missing picture clears the sprite, so
// the picture of an earlier kind does not remain.
void ItemTile::LoadIcon() {
    if (!icon) return;
    if (!itemData) {
        icon->sprite = nullptr;
        return;
    }
    std::string path = IconPath(UserSkin::GetUse(UserSkin::SKIN_TYPE::CARD), Config::currTheme,
                                itemData->itemType);
    if (!eng::Resources::HasFile(path, {".png"})) {
        // The tile keeps its size and draws without a picture.
        eng::Debug::LogWarning("ItemTile: no picture at " + path);
        icon->sprite = nullptr;
        return;
    }
    icon->sprite = eng::Resources::LoadSprite(path);
}

void ItemTile::ShowTile() {
    itemTileState = State::START_TO_FLOOR;
    eng::Vec3 board = BoardPosition();
    eng::Vec3 start = board;
    Config::START_MOVE_TYPE side = Config::START_MOVE_TYPE::TOP;
    // The floor number comes from the level data and indexes a list of its own length, so it is
    // checked on both sides; a floor outside the list enters from the top.
    if (floorIndex >= 0 && size_t(floorIndex) < Config::listStartMoveType.size())
        side = Config::listStartMoveType[size_t(floorIndex)];
    else
        eng::Debug::LogWarning("ItemTile: no entry side for floor " + std::to_string(floorIndex) +
                               "; entering from the top");
    // Only one axis is shifted, so the tile flies straight in: a tile bound for x = 3.6 from the
    // LEFT starts at -8.4 with its final y and z.
    switch (side) {
        case Config::START_MOVE_TYPE::TOP:
            start.y += 20;
            break;
        case Config::START_MOVE_TYPE::BOTTOM:
            start.y -= 20;
            break;
        case Config::START_MOVE_TYPE::LEFT:
            start.x -= 12;
            break;
        case Config::START_MOVE_TYPE::RIGHT:
            start.x += 12;
            break;
    }
    transform()->SetLocalPosition(start);
    // The callback holds a reference instead of this, because the tile may be destroyed before the
    // flight ends; get() is then tested for null.
    eng::Ref<ItemTile> self(this);
    // Each floor lands 0.04 s after the one below, so higher floors' checkers appear last.
    eng::tween::LocalMove(transform(), board, 1.0f)
        .SetEase(eng::Ease::InBack)
        .SetDelay(0.04f * float(floorIndex))
        .OnComplete([self] {
            if (ItemTile* t = self.get()) {
                // The state must be FLOOR before the checker appears, since the checker ignores
                // overlaps in any other state and would miss the tiles lying above.
                t->itemTileState = State::FLOOR;
                t->ShowChecker(true);
            }
        });
}

// ---- Cover state --------------------------------------------------------------------------

void ItemTile::ResetCheckerPosition() {
    if (itemTileCheckCollision)
        itemTileCheckCollision->transform()->SetLocalPosition(kCheckerPosition);
}

void ItemTile::ShowChecker(bool show) {
    if (itemTileCheckCollision) itemTileCheckCollision->gameObject()->SetActive(show);
}

// Switches only the collider; the shadow and itemTileState are left alone, so callers set those
// themselves.
void ItemTile::SetTouch_Avaiable(bool isAvaiable) {
    ResetCheckerPosition();
    if (touchCollider2D) touchCollider2D->SetEnabled(isAvaiable);
}

void ItemTile::SetShadow_Avaiable(bool isAvaiable) {
    if (shadow) shadow->gameObject()->SetActive(isAvaiable);
}

bool ItemTile::GetTouch_Avaiable() const {
    return touchCollider2D && touchCollider2D->enabled();
}

void ItemTile::SetTouch_Enable() {
    StartRoutine(SetTouch_Enable_IEnumerator());
}

eng::Routine ItemTile::SetTouch_Enable_IEnumerator() {
    // The wait lets a cover that ends and begins again in quick succession settle before the tile
    // is opened.
    co_await eng::WaitForSeconds(0.1);
    // A higher tile may have come over this one during the wait (an undo, say): it stays
    // covered then, and the cover's own end will start another wait.
    if (itemTileCheckCollision && itemTileCheckCollision->countCollision > 0) co_return;
    SetTouch_Avaiable(true);
    SetShadow_Avaiable(false);
}

// ---- Layers -------------------------------------------------------------------------------

void ItemTile::SetLayer(const std::string& layer) {
    for (auto* r : {bg.get(), icon.get(), shadow.get()})
        if (r) r->SetSortingLayerName(layer);
    ResetCheckerPosition();
}

void ItemTile::SetOrder(int order) {
    for (auto* r : {bg.get(), icon.get(), shadow.get()})
        if (r) r->sortingOrder = order;
}

std::string ItemTile::CurrentLayer() const {
    return bg ? bg->sortingLayerName() : std::string();
}

// Dropping isMouseDown cancels a pending press: when the pointer leaves a hovered tile, UnHover
// comes through here and a later OnMouseUp does not count as a tap. Layer names start at 1, so
// floorIndex 0 gives "Floor1"; a guided tile uses "Tut" whatever its floor.
void ItemTile::SetLayer_Floor() {
    isMouseDown = false;
    SetLayer(isTileTutorial ? "Tut" : "Floor" + std::to_string(floorIndex + 1));
}

void ItemTile::SetLayer_Move() {
    SetLayer(isTileTutorial ? "TutMove" : "Move");
}

void ItemTile::SetLayer_Hover() {
    SetLayer(isTileTutorial ? "TutHover" : "Hover");
}

void ItemTile::SetOrderLayer_Floor() {
    // One column to the right adds 1 and one row up subtracts 20: cell (3, 2) gets 400 + 3 - 40 =
    // 363. Rows keep separate ranges as long as a row spans no more than 20 columns.
    SetOrder(400 + posTile.first - 20 * posTile.second);
}

void ItemTile::SetOrderLayer_Move(int indexSlot) {
    SetOrder(10 * indexSlot);
}

// Changes the draw order only, for example 30 at index 3; the position of the tile within its cell
// is not touched.
void ItemTile::ResetPosSlot(int indexSlot) {
    SetOrder(10 * indexSlot);
}

void ItemTile::SetItemTileTut() {
    isTileTutorial = true;
    SetLayer("Tut");
}

// ---- Pointer ------------------------------------------------------------------------------

bool ItemTile::PassesTapGate(bool notifyGuide) {
    // The state test also makes a tap single: once a tile has left FLOOR, further pointer events
    // on it fail here.
    if (Config::gameState != Config::GAME_STATE::PLAYING || itemTileState != State::FLOOR)
        return false;
    // While the first tutorial runs, only guided tiles get past this point. Hovering asks with
    // notifyGuide false, so merely entering a guided tile does not advance the guide.
    if (isTileTutorial) {
        if (notifyGuide)
            if (GameLevelManager* board = GameLevelManager::instance.get())
                board->SetNextTut1(this);
    } else if (Config::CheckTutorial_1()) {
        return false;
    }
    if (Config::CheckTutorial_2() && Config::isShowTut2) return false;
    if (Config::CheckTutorial_3() && Config::isShowTut3) return false;
    if (Config::CheckTutorial_4() && Config::isShowTut4) return false;
    return true;
}

void ItemTile::SetTouchItemTile() {
    if (!PassesTapGate(true)) return;
    GameLevelManager* board = GameLevelManager::instance.get();
    if (!board || !board->IsItemTileMoveToSlot()) {
        eng::Debug::Log("Chua the chuyen xuong slot");
        return;
    }
    if (BoardEvents* play = BoardEvents::Current()) play->HideTut_HandGuide();
    if (SoundManager* s = Sound()) s->PlaySound_BlockClick();
    SendToTray(*board);
}

void ItemTile::SendToTray(GameLevelManager& board) {
    ShowChecker(false);
    SetLayer_Move();
    SetTouch_Avaiable(false);
    SetShadow_Avaiable(false);
    itemTileState = State::MOVE_TO_SLOT;
    board.AddItemSlot(this);
}

void ItemTile::SettleHover() {
    SetLayer_Floor();
    if (objGroup) eng::tween::Scale(objGroup->transform(), 1.0f, 0.1f).SetEase(eng::Ease::Linear);
}

void ItemTile::UnHover() {
    if (CurrentLayer() == "Hover") SettleHover();
    if (isTileTutorial && CurrentLayer() == "TutHover") SettleHover();
}

void ItemTile::OnMouseDown() {
    isMouseDown = true;
    eng::Debug::Log(gameObject()->name());
}

void ItemTile::OnMouseUp() {
    if (isMouseDown) {
        isMouseDown = false;
        // Comes before UnHover, which would otherwise return a hovered tile to its floor layer and
        // clear the press first.
        SetTouchItemTile();
    }
    eng::Debug::Log(gameObject()->name());
    UnHover();
}

void ItemTile::OnMouseUpAsButton() {
    // If one release raises both this event and OnMouseUp, the first accepted tap moves the state
    // off FLOOR and the second call stops at the gate.
    SetTouchItemTile();
}

void ItemTile::OnMouseEnter() {
    // Hover needs a finger on the screen as well as an open gate, so a pointer without touch does
    // not enlarge tiles.
    if (!PassesTapGate(false) || eng::Input::touchCount() <= 0) return;
    SetLayer_Hover();
    if (objGroup) eng::tween::Scale(objGroup->transform(), 1.1f, 0.1f).SetEase(eng::Ease::Linear);
}

void ItemTile::OnMouseExit() {
    UnHover();
}

void ItemTile::Update() {
    if (eng::Input::touchCount() > 0) {
        isCheckTouchCount = true;
    } else if (isCheckTouchCount) {
        isCheckTouchCount = false;
        if (CurrentLayer() == "Hover") SettleHover();
    }
}

// ---- Animations ---------------------------------------------------------------------------

void ItemTile::KillMoves() {
    // Passing false matters: completing the tray flight would run its callback, mark the tile as
    // SLOT and have the tray look for a triple. The removal and shuffle sequences are left
    // running.
    eng::tween::Kill(transform(), false);
    moveUndo_Sequence.Kill(false);
    moveToSlot_Sequence.Kill(false);
}

void ItemTile::SetMoveToSlot(int indexSlot) {
    KillMoves();
    SetOrderLayer_Move(indexSlot);
    SetLayer_Move();
    eng::Ref<ItemTile> self(this);
    eng::Sequence s = eng::tween::NewSequence();
    InsertPop(s, *this, kPopToTray);
    s.InsertCallback(kPopToTray.out, [] {
        if (SoundManager* snd = Sound()) snd->PlaySound_Wind();
    });
    // The tile is already a child of its tray cell: it flies onto the cell, taking the tray's
    // size on the way (a grown board's tiles are larger than the tray's).
    s.Insert(0, eng::tween::LocalMove(transform(), {0, 0, 0}, 0.3f).SetEase(eng::Ease::OutQuad));
    s.Insert(0, eng::tween::Scale(transform(), 1.0f, 0.3f).SetEase(eng::Ease::OutQuad));
    s.OnComplete([self] {
        ItemTile* t = self.get();
        if (!t) return;
        t->itemTileState = State::SLOT;
        if (SoundManager* snd = Sound()) snd->PlaySound_BlockMoveFinish();
        if (GameLevelManager* board = GameLevelManager::instance.get())
            board->SetMoveItemSlot_Finished(t);
    });
    moveToSlot_Sequence = s;
}

void ItemTile::SetItemTile_Match3(std::function<void()> itemTileSlot_Match3_CallBack) {
    eng::Sequence s = eng::tween::NewSequence();
    InsertPop(s, *this, kPopMatched);
    s.OnComplete([cb = std::move(itemTileSlot_Match3_CallBack)] {
        if (cb) cb();
    });
    match_Sequence = s;
}

void ItemTile::SetItemTile_Undo() {
    KillMoves();
    SetOrderLayer_Move(0);
    SetLayer_Move();
    eng::Ref<ItemTile> self(this);
    eng::Sequence s = eng::tween::NewSequence();
    InsertPop(s, *this, kPopUndo);
    s.Insert(0,
             eng::tween::LocalMove(transform(), BoardPosition(), 0.2f).SetEase(eng::Ease::OutQuad));
    s.Insert(0, eng::tween::Scale(transform(), 1.0f, 0.2f).SetEase(eng::Ease::OutQuad));
    s.OnComplete([self] {
        if (ItemTile* t = self.get()) {
            t->itemTileState = State::FLOOR;
            t->SetItemTile_Undo_Finished();
        }
    });
    moveUndo_Sequence = s;
}

void ItemTile::SetItemTile_Undo_Now() {
    // A tile put back on its cell must not go on flying to the tray cell it left.
    KillMoves();
    transform()->SetLocalPosition(BoardPosition());
    transform()->SetLocalScale({1, 1, 1});
    itemTileState = State::FLOOR;
    SetItemTile_Undo_Finished();
}

void ItemTile::SetItemTile_Undo_Finished() {
    // Opens the tile first and lets the checker, shown below with a fresh count, lock it again if
    // a higher tile lies over it.
    SetTouch_Avaiable(true);
    SetOrderLayer_Floor();
    SetLayer_Floor();
    ShowChecker(true);
    ResetCheckerPosition();
}

void ItemTile::SetItemTile_Shuffle(ItemDataRef _itemData) {
    itemData = std::move(_itemData);
    eng::Ref<ItemTile> self(this);
    eng::Sequence s = eng::tween::NewSequence();
    InsertPop(s, *this, kPopShuffle, [self] {
        if (ItemTile* t = self.get()) t->SetItemTile_Shuffle_ChangeItemData();
    });
    s.OnComplete([self] {
        if (ItemTile* t = self.get()) {
            t->SetLayer_Floor();
            t->ResetCheckerPosition();
        }
    });
    moveShuffle_Sequence = s;
}

void ItemTile::SetItemTile_Shuffle_ChangeItemData() {
    LoadIcon();
}

void ItemTile::SetItemTileSuggest() {
    GameLevelManager* board = GameLevelManager::instance.get();
    if (itemTileState != State::FLOOR || !board || !board->IsItemTileMoveToSlot()) return;
    SendToTray(*board);
}
