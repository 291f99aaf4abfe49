// GamePlayManager: start-up (level choice, level load, display build), the helper counts and
// the popup entry points that only switch the game state.
#include "flow/game_play_manager.h"

#include <cstdio>
#include <string>

#include "core/game_level_manager.h"
#include "core/star_group.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "meta/button_item_lock_manager.h"
#include "meta/buy_item_popup.h"
#include "meta/free_item_popup.h"
#include "meta/popup_parts.h"
#include "meta/reward_popup.h"
#include "meta/shop_popup2.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "sound/sound_manager.h"

eng::Ref<GamePlayManager> GamePlayManager::instance;

using popup_parts::SetActive;
using popup_parts::ShowElement;

namespace {

/// Unlock level of each helper: undo from level 2, suggest from 3, shuffle from 4.
constexpr int kUnlockUndo = 2;
constexpr int kUnlockSuggest = 3;
constexpr int kUnlockShuffle = 4;

std::string FormatPosition(eng::Vec3 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", double(p.x), double(p.y), double(p.z));
    return buf;
}

ButtonItemLockManager* LockManagerOf(const eng::Ref<TBUIButton>& button) {
    if (!button) return nullptr;
    return button->gameObject()->GetComponentInChildren<ButtonItemLockManager>(true);
}

/// Interactable and lock decoration of one helper button for the level.
void LockHelperButton(const eng::Ref<TBUIButton>& button, bool isLock) {
    if (!button) return;
    button->SetInteractable(!isLock);
    if (auto* lock = LockManagerOf(button)) lock->ShowButtonItem_Lock(isLock);
}

}  // namespace

// ---- Lifecycle ---------------------------------------------------------------------------

void GamePlayManager::Awake() {
    instance = this;
    BoardEvents::SetCurrent(this);
    PlayScreen::SetCurrent(this);
    // Config's tutorial checks ask for "the running play screen's level".
    eng::Ref<GamePlayManager> self = this;
    Config::playLevelProvider = [self] { return self ? self->level : 0; };
}

void GamePlayManager::ResetForTests() {
    instance.reset();
    BoardEvents::Reset();
    PlayScreen::Reset();
}

void GamePlayManager::OnDestroy() {
    // A newer play screen may already have taken over the provider; leave it alone then.
    if (instance.get() == this || !instance) Config::playLevelProvider = nullptr;
}

void GamePlayManager::Start() {
    // 1. Block input while the level enters.
    SetActive(lockGroup, true);
    isRevive = false;

    // 2. The six buttons run their handlers after the press animation.
    BindClick(btnPause, this, &GamePlayManager::TouchPause);
    BindClick(btnUndo, this, &GamePlayManager::TouchUndo);
    BindClick(btnSuggest, this, &GamePlayManager::TouchSuggest);
    BindClick(btnShuffle, this, &GamePlayManager::TouchShuffle);
    BindClick(btnWatchVideo, this, &GamePlayManager::TouchWatchVideo);
    BindClick(btnPigBank, this, &GamePlayManager::TouchPiggyBank);

    // 3. Which level: the editor's in test mode, else a level chosen in the list (once), else
    // the stored current level, read directly with 0 for a fresh install.
    if (!isTest) {
        if (Config::isSelectLevel) {
            Config::isSelectLevel = false;
            level = Config::currSelectLevel;
        } else {
            level = eng::Prefs::GetInt(Config::CURR_LEVEL, 0);
        }
    }
    // 4. Winning the last level stores MAX_LEVEL + 1; that plays the last level again.
    if (level > Config::MAX_LEVEL) level = Config::MAX_LEVEL;
    // Absent reads 0; a damaged value below 1 plays level 1 too.
    if (level < 1) level = 1;

    // 5.-6.
    if (txtLevel)
        txtLevel->text = isTest ? std::string("Playtest") : "Level: " + std::to_string(level);
    Config::gameState = Config::GAME_STATE::START;

    // 7.
    if (!LoadLevel()) return;
    InitView();
}

bool GamePlayManager::LoadLevel() {
    if (level == 0) level = 1;

    const std::string path = "NewLevel/Level" + std::to_string(level);
    eng::Template levelTemplate = testLevel ? testLevel : eng::Resources::LoadTemplate(path);
    eng::GameObject* root = levelTemplate ? levelTemplate.Instantiate() : nullptr;
    GameLevelManager* board = root ? root->GetComponent<GameLevelManager>() : nullptr;
    if (!board) {
        // Without a board the screen would stay locked for good: go back to the menu.
        eng::Debug::LogError("Level " + std::to_string(level) +
                             " cannot be played: no level at \"" + path + "\"; back to the menu");
        if (root) eng::Destroy(root);
        eng::SceneManager::LoadScene("Menu");
        return false;
    }
    levelGame = root;

    const eng::Vec3 pos = slotBGTranform ? slotBGTranform->position() : eng::Vec3{};
    eng::Debug::Log(FormatPosition(pos));
    board->InitSlotPosition(pos);

    if (starGroup) starGroup->InitStarGroup(board->configLevelGame);

    // The tray marker may still move while the canvas lays itself out in the first frames.
    StartRoutine(SetSlotPosition_Later());
    return true;
}

eng::Routine GamePlayManager::SetSlotPosition_Later() {
    co_await eng::WaitForSeconds(0.02);
    const eng::Vec3 pos = slotBGTranform ? slotBGTranform->position() : eng::Vec3{};
    eng::Debug::Log(FormatPosition(pos));
    if (GameLevelManager::instance) GameLevelManager::instance->InitSlotPosition(pos);
}

void GamePlayManager::InitView() {
    // 1. Everything of the HUD starts hidden except the helper backgrounds.
    SetActive(btnPause, false);
    SetActive(btnUndo, false);
    SetActive(btnSuggest, false);
    SetActive(btnShuffle, false);
    SetActive(starGroup, false);
    SetActive(btnWatchVideo, false);
    SetActive(txtLevel, false);
    SetActive(btnPigBank, false);
    SetActive(bgFooter, false);
    SetActive(objUndoBG, true);
    SetActive(objSuggestBG, true);
    SetActive(objShuffleBG, true);

    // 2. Helpers unlock with the level.
    LockHelperButton(btnUndo, level < kUnlockUndo);
    LockHelperButton(btnSuggest, level < kUnlockSuggest);
    LockHelperButton(btnShuffle, level < kUnlockShuffle);

    // 3.
    SetUpdate_CountItem();

    // 4. The HUD comes in in three waves (seconds of game time); the piggy bank button is
    // not part of them and stays hidden.
    eng::Ref<GamePlayManager> self = this;
    eng::Sequence seq = eng::tween::NewSequence();
    seq.InsertCallback(0.2f, [self] {
        if (!self) return;
        if (SoundManager::instance) SoundManager::instance->PlaySound_ShowView();
        ShowElement(self->bgFooter);
        ShowElement(self->btnUndo);
    });
    seq.InsertCallback(0.5f, [self] {
        if (!self) return;
        ShowElement(self->txtLevel);
        ShowElement(self->starGroup);
        ShowElement(self->btnSuggest);
    });
    seq.InsertCallback(0.7f, [self] {
        if (!self) return;
        ShowElement(self->btnPause);
        if (!self->isTest) ShowElement(self->btnWatchVideo);  // no wheel in a playtest
        ShowElement(self->btnShuffle);
    });
    seq.SetTarget(this);
}

// ---- Helper counts -----------------------------------------------------------------------

void GamePlayManager::SetUpdate_CountItem() {
    eng::Debug::Log("SetFreeItem_SuccessSetFreeItem_Success");
    struct Helper {
        Config::ITEMHELP_TYPE type;
        eng::Ref<eng::Text> count;
        eng::Ref<eng::Text> add;
        eng::Ref<TBUIButton> button;
        int unlockLevel;
    };
    const Helper helpers[] = {
        {Config::ITEMHELP_TYPE::UNDO, txtUndoCount, txtUndoAdd, btnUndo, kUnlockUndo},
        {Config::ITEMHELP_TYPE::SUGGEST, txtSuggestCount, txtSuggestAdd, btnSuggest,
         kUnlockSuggest},
        {Config::ITEMHELP_TYPE::SHUFFLE, txtShuffleCount, txtShuffleAdd, btnShuffle,
         kUnlockShuffle},
    };
    for (const Helper& h : helpers) {
        const int n = Config::GetCount_ItemHelp(h.type);
        if (h.count) {
            h.count->text = std::to_string(n);
            h.count->gameObject()->SetActive(true);
        }
        SetActive(h.add, false);
        if (n != 0) {
            if (auto* lock = LockManagerOf(h.button))
                lock->ShowButtonItem_Lock(level < h.unlockLevel);
        } else {
            SetActive(h.add, true);
            if (h.count) {
                h.count->gameObject()->SetActive(false);
                h.count->text = "+";
            }
        }
    }
}

void GamePlayManager::SetFreeItem_Success() {
    eng::Debug::Log("SetFreeItem_SuccessSetFreeItem_Success");
    SetUpdate_CountItem();
}

// ---- Popup entry points that switch the state ----------------------------------------------

void GamePlayManager::SetUnPause() {
    Config::gameState = Config::GAME_STATE::PLAYING;
}

void GamePlayManager::CloseShopSucces() {
    Config::gameState = Config::GAME_STATE::PLAYING;
}

void GamePlayManager::SetRewardPpopup_Finished() {
    // A wheel prize: the wheel is still open, and play resumes only when it closes
    // (CloseShopSucces); until then the star bar must not drain behind it.
    const GameLevelManager* board = GameLevelManager::instance.get();
    Config::gameState =
        board && board->isSpin ? Config::GAME_STATE::SHOP : Config::GAME_STATE::PLAYING;
}

void GamePlayManager::OpenFreeItemPopup(Config::ITEMHELP_TYPE type) {
    Config::gameState = Config::GAME_STATE::SHOP;
    if (freeItemPopup) freeItemPopup->OpenFreeItemPopup(type);
}

void GamePlayManager::OpenBuyItemPopup(Config::ITEMHELP_TYPE type) {
    Config::gameState = Config::GAME_STATE::SHOP;
    if (buyItemPopup) buyItemPopup->OpenBuyItemPopup(type);
}

void GamePlayManager::OpenShopPopup() {
    if (shopPopup) shopPopup->OpenPopup();
}

void GamePlayManager::OpenRewardPopup(const std::vector<ConfigItemShopData>& list,
                                      bool isShowCollectx2, int pendingRewardId) {
    Config::gameState = Config::GAME_STATE::WIN;
    eng::Debug::Log("OpenRewardPopup:" + std::to_string(list.size()));
    if (rewardPopup) rewardPopup->OpenRewardPopup(list, isShowCollectx2, pendingRewardId);
}

void GamePlayManager::SetAddScore() {
    if (starGroup) starGroup->AddScore();
}

int GamePlayManager::GetLevel() const {
    return level;
}

bool GamePlayManager::IsPlayTest() const {
    return isPlayTest;
}

void GamePlayManager::ShowGift() {
    if (gift) gift->SetActive(true);
}
