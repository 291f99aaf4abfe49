// The play screen's win, lose and pause popups.
#include "engine/core/game_object.h"
#include "meta/lose_popup2.h"
#include "meta/pause_popup2.h"
#include "meta/win_popup2.h"
#include "scenes/game/popups.h"

namespace game_scenes {

WinPopup2* CreateWinPopup(eng::Transform* parent) {
    return CreatePlaceholderPopupRoot("WinPopup2", "ui/star_on", "Level clear!", parent)
        ->AddComponent<WinPopup2>();
}

LosePopup2* CreateLosePopup(eng::Transform* parent) {
    return CreatePlaceholderPopupRoot("LosePopup2", "ui/icon_clock", "No more moves", parent)
        ->AddComponent<LosePopup2>();
}

PausePopup2* CreatePausePopup(eng::Transform* parent) {
    return CreatePlaceholderPopupRoot("PausePopup2", "ui/icon_settings", "Paused", parent)
        ->AddComponent<PausePopup2>();
}

}  // namespace game_scenes
