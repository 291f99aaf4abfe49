// GameLevelManager: creation, start-up order, the per-frame idle gift and the tray position.
#include "core/game_level_manager.h"

#include <cstdio>
#include <string>

#include "core/item_tile.h"
#include "core/item_tile_slot.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"

namespace {
/// "(x, y, z)" with two decimals, as vectors are written to the debug log.
std::string VecText(eng::Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", double(v.x), double(v.y), double(v.z));
    return buf;
}
}  // namespace

void GameLevelManager::Awake() {
    instance = this;
}

void GameLevelManager::OnDestroy() {
    // Nothing keeps a board alive across levels; the hand and the tiles die with the tree.
}

void GameLevelManager::Start() {
    if (slotBG) slotBG->SetActive(false);
    if (Config::CheckTutorial_1()) SetSlotBGLayer("TutUI");
    InitListMoveType();
    ReadDataTileMap();
    StartRoutine(ShowSlotBG());
}

void GameLevelManager::SetSlotBGLayer(const char* layer) {
    if (!slotBG) return;
    if (auto* r = slotBG->GetComponent<eng::SpriteRenderer>()) r->SetSortingLayerName(layer);
}

void GameLevelManager::InitSlotPosition(eng::Vec3 pos) {
    posSlotBG = pos;
    eng::Debug::Log(VecText(pos));
    eng::Transform* anchor = slotBG ? slotBG->transform()->parent() : nullptr;
    if (!anchor) {
        eng::Debug::LogWarning("GameLevelManager: the tray background has no anchor to move");
        return;
    }
    anchor->SetPosition({0, pos.y, 0});
    eng::Debug::Log(VecText(anchor->position()));
}

void GameLevelManager::Update() {
    playTime += eng::Time::unscaledDeltaTime();
    if (playTime >= 60.0f && !isSpin && !isOver && !isShow && !isPause &&
        !Config::CheckTutorial_1() && !Config::CheckTutorial_2() && !Config::CheckTutorial_3() &&
        !Config::CheckTutorial_4()) {
        isShow = true;
        OnGift();
    }
}
