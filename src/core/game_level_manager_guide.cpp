// The first-level hand guide: the pointing hand over the guided tiles, moved on after each
// guided tap and removed after the last.
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/board_events.h"
#include "core/game_level_manager.h"
#include "core/item_tile.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"

namespace {
/// A float as the debug log writes it: shortest form ("1.2", "-2.4").
std::string Num(float v) {
    // %g writes at most six significant digits, so even the longest float, sign and exponent
    // included, fits in 32 characters.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}
}  // namespace

// Safe to call before every use: it loads the template only while there is no hand.
void GameLevelManager::EnsureHand() {
    if (handGuild) return;
    eng::Template hand = eng::Resources::LoadTemplate("HandGuide");
    handGuild = hand.Instantiate(transform());
}

void GameLevelManager::ShowTut1_HandGuild() {
    if (isShow) return;
    eng::Debug::Log("ShowTut1_HandGuildShowTut1_HandGuild");
    EnsureHand();
    ItemTile* first = nullptr;
    // Stops at the first tile still alive, so destroyed entries are passed over; with none left
    // the hand stays where it is.
    for (const auto& t : listItemTile_Tutorials)
        if ((first = t.get())) break;
    if (!first) return;
    eng::Vec3 p = first->transform()->position();
    eng::Debug::Log("posX:" + Num(p.x));
    eng::Debug::Log("posY:" + Num(p.y));
    eng::Debug::LogError("AAAAAAAAA");
    if (handGuild) handGuild->transform()->SetPosition({p.x, p.y, 0});
}

void GameLevelManager::SetNextTut1(ItemTile* itemTile) {
    // Guided tiles may be tapped in any order: with 18, 19 and 20 listed, tapping 19 leaves 18 and
    // 20 and the hand goes to 18. Dead references are dropped too, so they cannot keep the guide
    // open.
    std::erase_if(listItemTile_Tutorials,
                  [&](const eng::Ref<ItemTile>& t) { return !t || t.get() == itemTile; });
    if (!listItemTile_Tutorials.empty()) {
        ShowTut1_HandGuild();
        return;
    }
    if (handGuild) eng::Destroy(handGuild.get());
    handGuild.reset();
    if (BoardEvents* play = BoardEvents::Current()) play->HideTut1();
    // Undoes the "TutUI" sorting layer that Start gave the tray background for the guide.
    SetSlotBGLayer("Default");
}

void GameLevelManager::ShowTut1_HandGuild_First() {
    if (isShow) return;
    eng::Debug::Log("ShowTut1_HandGuild_StartShowTut1_HandGuild_Start");
    EnsureHand();
    // A fixed spot relative to the board root, one cell (1.2) right and up, so no guided tile has
    // to exist yet.
    if (handGuild) handGuild->transform()->SetLocalPosition({1.2f, 1.2f, 0});
}
