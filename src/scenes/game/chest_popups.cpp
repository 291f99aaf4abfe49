// The star chest popup and the reward popup.
#include "engine/core/game_object.h"
#include "meta/chest_popup.h"
#include "meta/reward_popup.h"
#include "scenes/game/popups.h"

namespace game_scenes {

ChestPopup* CreateChestPopup(eng::Transform* parent) {
    return CreatePlaceholderPopupRoot("ChestPopup", "ui/chest", "Star chest", parent)
        ->AddComponent<ChestPopup>();
}

RewardPopup* CreateRewardPopup(eng::Transform* parent) {
    return CreatePlaceholderPopupRoot("RewardPopup", "ui/party_popper", "Reward", parent)
        ->AddComponent<RewardPopup>();
}

}  // namespace game_scenes
