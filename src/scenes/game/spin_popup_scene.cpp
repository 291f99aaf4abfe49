// The lucky spin popup.
#include "engine/core/game_object.h"
#include "meta/spin_popup.h"
#include "scenes/game/popups.h"

namespace game_scenes {

SpinPopup* CreateSpinPopup(eng::Transform* parent) {
    return CreatePlaceholderPopupRoot("SpinPopup", "ui/wheel", "Lucky spin", parent)
        ->AddComponent<SpinPopup>();
}

}  // namespace game_scenes
