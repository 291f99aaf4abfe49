// The coin displays as scenes place them: a light pill with a coin and the balance, and on the
// menu a green "+" at its right end that opens the coin shop.
#pragma once

#include "scenes/game/ui_build.h"

namespace eng {
class Transform;
}
class CoinGroup;
class Menu_CoinGroup;

namespace game_scenes {

/// The play screen's coin pill "coinGroup" at `layout` (its size is the pill's).
CoinGroup* CreateCoinGroup(eng::Transform* parent, const game_ui::RectLayout& layout);
/// The menu's coin pill "coinGroup" with its add-coins button "btnAddCoin" and a show and hide
/// animation for the menu's entrance.
Menu_CoinGroup* CreateMenuCoinGroup(eng::Transform* parent, const game_ui::RectLayout& layout);

}  // namespace game_scenes
