// The rating popup (menu and play screen).
#include "engine/core/game_object.h"
#include "meta/rate_popup.h"
#include "scenes/game/popups.h"

namespace game_scenes {

RatePopup* CreateRatePopup(eng::Transform* parent) {
    return CreatePlaceholderPopupRoot("RatePopup", "ui/icon_heart", "Rate us", parent)
        ->AddComponent<RatePopup>();
}

}  // namespace game_scenes
