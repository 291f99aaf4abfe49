// The lucky spin, piggy bank, star chest and reward popups, still in their placeholder look.
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/chest_popup.h"
#include "meta/piggy_bank_popup.h"
#include "meta/reward_popup.h"
#include "meta/spin_popup.h"
#include "scenes/game/popup_kit.h"
#include "scenes/game/popups.h"

namespace game_scenes {

using game_ui::At;

// The class name is used twice: it names the root object and is also the text on the ribbon. An
// empty name would leave the popup without a ribbon.
eng::GameObject* CreatePlaceholderPopupRoot(const std::string& className,
                                            const std::string& picture, const std::string& caption,
                                            eng::Transform* parent) {
    game_ui::PopupShell s = game_ui::CreatePopupShell(className, parent, {860, 900}, className);
    eng::Image* img = game_ui::CreateSprite("picture", s.panel->transform(),
                                            At({0.5f, 0.5f}, {0, 60}, {256, 256}), picture);
    // The picture sits in a 256-unit square and keeps its proportions, so sprites of different
    // shapes can share this layout.
    img->preserveAspect = true;
    game_ui::CreateText("txtBody", s.panel->transform(), At({0.5f, 0.5f}, {0, -210}, {740, 110}),
                        caption, 56, game_ui::kTextDark);
    // The root is already inactive when it is returned, so the callers below add their component
    // to an inactive object, whereas the builders in result_popups.cpp add theirs first and
    // deactivate the root at the end.
    s.root->SetActive(false);
    return s.root;
}

SpinPopup* CreateSpinPopup(eng::Transform* parent) {
    // The component goes on the returned root, so activating that object is what opens the popup.
    return CreatePlaceholderPopupRoot("SpinPopup", "ui/wheel", "Lucky spin", parent)
        ->AddComponent<SpinPopup>();
}

PiggyBankPopup* CreatePiggyBankPopup(eng::Transform* parent) {
    return CreatePlaceholderPopupRoot("PiggyBankPopup", "ui/piggy", "Piggy bank", parent)
        ->AddComponent<PiggyBankPopup>();
}

ChestPopup* CreateChestPopup(eng::Transform* parent) {
    return CreatePlaceholderPopupRoot("ChestPopup", "ui/chest", "Star chest", parent)
        ->AddComponent<ChestPopup>();
}

RewardPopup* CreateRewardPopup(eng::Transform* parent) {
    return CreatePlaceholderPopupRoot("RewardPopup", "ui/party_popper", "Reward", parent)
        ->AddComponent<RewardPopup>();
}

}  // namespace game_scenes
