// The piggy bank popup.
#include "engine/core/game_object.h"
#include "meta/piggy_bank_popup.h"
#include "scenes/game/popups.h"

namespace game_scenes {

PiggyBankPopup* CreatePiggyBankPopup(eng::Transform* parent) {
    return CreatePlaceholderPopupRoot("PiggyBankPopup", "ui/piggy", "Piggy bank", parent)
        ->AddComponent<PiggyBankPopup>();
}

}  // namespace game_scenes
