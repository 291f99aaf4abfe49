// MenuManager: entrance sequence, button handlers and the hidden mode.
#include "flow/menu_manager.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "flow/level_popup.h"
#include "meta/chest_popup.h"
#include "meta/menu_coin_group.h"
#include "meta/notification_popup.h"
#include "meta/popup_parts.h"
#include "meta/rate_popup.h"
#include "meta/setting_popup.h"
#include "meta/shop_popup2.h"
#include "meta/star_chest_button.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "sound/sound_manager.h"
#include "state/config.h"
#include "state/pending_rewards.h"

// Runs the menu scene from its staged entrance to the exit into play. Start ties button presses to
// the Touch handlers, writes the level label, hides the elements and schedules a sequence that
// brings them back in steps. The handlers forward to popup components or leave through TouchPlay,
// which raises the input blocker and requests the scene "Play". A chosen level travels to that
// scene through statics in Config, so it has to be stored before the load is requested.
eng::Ref<MenuManager> MenuManager::instance;

using popup_parts::ShowElement;

namespace {

// Deactivates the whole object that carries the component, and skips an unset reference.
template <class T>
void Hide(const eng::Ref<T>& c) {
    if (c) c->gameObject()->SetActive(false);
}

}  // namespace

void MenuManager::Awake() {
    instance = this;
    MenuScreen::SetCurrent(this);
    // Everything the entrance shows starts hidden from the scene's first frame, before any
    // Start: a button that shows for a frame and then goes until its turn would report
    // itself pressable while a press on it is lost. btnParty is never shown again.
    if (lockGroup) lockGroup->SetActive(false);
    Hide(btnSetting);
    Hide(btnShop);
    Hide(coinGroup);
    Hide(btnPlay);
    Hide(btnParty);
    Hide(btnLevel);
    Hide(btnChest);
    Hide(btnSkin);
    Hide(btnCreate);
    Hide(logo);
}

void MenuManager::Start() {
    // 1. The handlers run when each button's press animation has played.
    eng::Ref<MenuManager> self = this;
    BindClick(btnSetting, this, &MenuManager::TouchSetting);
    BindClick(btnShop, this, &MenuManager::TouchShop);
    BindClick(btnPlay, this, &MenuManager::TouchPlay);
    BindClick(btnParty, this, &MenuManager::TouchParty);
    BindClick(btnLevel, this, &MenuManager::TouchLevel);
    BindClick(btnCreate, this, &MenuManager::TouchCreate);

    // Rewards paid for in an earlier run (the program ended before they were collected) are
    // granted now; one notice says so once the menu is in.
    std::vector<ConfigItemShopData> kept;
    for (const PendingReward& reward : PendingRewards::CollectAll()) {
        eng::Debug::Log("MenuManager: granted the waiting " + reward.source + " reward");
        kept.insert(kept.end(), reward.items.begin(), reward.items.end());
    }
    const std::string keptNotice =
        kept.empty() ? std::string() : "Reward kept for you: " + PendingRewards::Describe(kept);

    // 2. No space after the colon, unlike the play screen's label.
    if (txtLevel) txtLevel->text = "Level:" + std::to_string(Config::currLevel);

    // 3. The entrance, in game time (everything is hidden since Awake).
    eng::Sequence seq = eng::tween::NewSequence();
    seq.InsertCallback(kShowSettingAt, [self] {
        if (!self) return;
        if (SoundManager::instance) SoundManager::instance->PlaySound_ShowView();
        ShowElement(self->btnSetting);
        ShowElement(self->coinGroup);
    });
    seq.InsertCallback(kShowShopAt, [self] {
        if (!self) return;
        ShowElement(self->btnShop);
        ShowElement(self->btnChest);
        ShowElement(self->btnSkin);
        ShowElement(self->btnCreate);
    });
    seq.InsertCallback(kShowLogoAt, [self] {
        if (self) ShowElement(self->logo);
    });
    seq.InsertCallback(kShowLevelAt, [self] {
        if (self) ShowElement(self->btnLevel);
    });
    seq.InsertCallback(kShowPlayAt, [self] {
        if (self) ShowElement(self->btnPlay);
    });
    seq.InsertCallback(kIdleAt, [self, keptNotice] {
        if (!self) return;
        if (NotificationPopup* n = NotificationPopup::instance.get(); n && !keptNotice.empty())
            n->AddNotification(keptNotice);
        if (self->btnChest)
            if (auto* chest = self->btnChest->gameObject()->GetComponent<StarChestButton>())
                chest->SetAnimation();
        if (self->logo)
            if (eng::RectTransform* rt = self->logo->gameObject()->rectTransform())
                eng::tween::AnchorPosY(rt, kLogoBob, kLogoBobSeconds)
                    .SetRelative()
                    .SetEase(eng::Ease::Linear)
                    .SetLoops(-1, eng::LoopType::Yoyo);
    });
    seq.SetTarget(this);
}

void MenuManager::TouchSetting() {
    if (settingPopup) settingPopup->OpenSettingPopup();
}

void MenuManager::TouchShop() {
    if (shopPopup) shopPopup->OpenPopup();
}

void MenuManager::TouchPlay() {
    if (SoundManager::instance) SoundManager::instance->PlaySound_HideView();
    // The load is asynchronous and the menu stays up meanwhile, so the blocker goes up first to
    // keep a second press from requesting the scene again.
    if (lockGroup) lockGroup->SetActive(true);
    // The play screen plays the stored current level unless one was chosen.
    eng::SceneManager::LoadSceneAsync("Play");
}

void MenuManager::TouchCreate() {
    if (SoundManager::instance) SoundManager::instance->PlaySound_HideView();
    if (lockGroup) lockGroup->SetActive(true);
    eng::SceneManager::LoadSceneAsync("Editor");
}

void MenuManager::TouchParty() {
    ++countHack;
    // Only the press that reaches exactly ten; the mode lasts until the process ends.
    if (countHack == kHackPresses) Config::isHackMode = true;
}

void MenuManager::TouchLevel() {
    eng::Debug::Log("OpenPopupLevel");
    if (levelPopup) levelPopup->ShowLevelPopup();
}

void MenuManager::OpenSettingPopup() {
    TouchSetting();
}

void MenuManager::OpenShopCoin() {
    TouchShop();
}

void MenuManager::OpenRatePopup() {
    if (ratePopup) ratePopup->OpenRatePopup();
}

void MenuManager::OpenChestPopup(bool isFullStar) {
    if (chestPopup) chestPopup->OpenChestPopup(isFullStar);
}

void MenuManager::SelectLevel(int levelSelect) {
    // Both values must be in place before TouchPlay requests the scene that reads them.
    Config::isSelectLevel = true;
    Config::currSelectLevel = levelSelect;
    TouchPlay();
}

void MenuManager::TouchResetScene() {
    // Without an active scene there is no name to load, and the call does nothing.
    if (eng::Scene* scene = eng::SceneManager::GetActiveScene())
        eng::SceneManager::LoadScene(scene->name());
}
