// GamePlayManager: the helper buttons (undo, suggest, shuffle) with their rewarded-video
// refills, and the pause, spin and piggy bank entries.
#include <string>

#include "ads/qvr_global.h"
#include "core/game_level_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "flow/game_play_manager.h"
#include "meta/pause_popup2.h"
#include "meta/piggy_bank_popup.h"
#include "meta/spin_popup.h"

// Turns presses on the six play-screen buttons into board actions, rewarded videos and popups. A
// helper press reads its stored count from Config: with stock left it goes to the board, and at
// zero it asks for a video. Pause, spin and piggy bank presses count only while Config::gameState
// is PLAYING, and they move the state on before their popup opens, so a repeated press returns
// early. A press that passes its checks ends in HideTut_HandGuide, which also restarts the idle
// hint's clock.
void GamePlayManager::CallVideoForHelper(Config::ITEMHELP_TYPE type) {
    eng::Ref<GamePlayManager> self = this;
    // The refill sets the count to 1 (it does not add one); the helper itself is not used.
    QVRGlobal::StartAds().CallAds("v", [self, type] {
        Config::SetCount_ItemHelp(type, 1);
        // The stored count is written whether or not the controller still exists; only the labels
        // need it alive.
        if (self) self->SetUpdate_CountItem();
    });
}

void GamePlayManager::CallInterstitial() {
    if (isTest) return;  // a playtest asks for no advertisement
    QVRGlobal::StartAds().CallAds("ins", [] {
        QVRGlobal::ScheduleOnce(
            "ccc", [] {}, 1, 0);
    });
}

void GamePlayManager::TouchUndo() {
    eng::Debug::LogError("Touch Undo");
    GameLevelManager* board = GameLevelManager::instance.get();
    const int count = Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::UNDO);
    // With a count of 1 or more but nothing to undo, neither branch runs and no count is lost. At
    // 0 the video is requested even if no undo is possible right now.
    if (board && board->CheckUndoAvaiable() && count >= 1) {
        board->playTime = 0;
        board->SetUndo();
        Config::SetCount_ItemHelp(Config::ITEMHELP_TYPE::UNDO, count - 1);
        SetUpdate_CountItem();
        if (objUndoBG) objUndoBG->SetActive(true);
        // Only a press that really performed the undo can end the tutorial; a press that asked for
        // a video leaves it open.
        if (Config::CheckTutorial_2() && Config::isShowTut2) HideTut2();
    } else if (count == 0) {
        CallVideoForHelper(Config::ITEMHELP_TYPE::UNDO);
    }
    HideTut_HandGuide();
}

void GamePlayManager::TouchSuggest() {
    eng::Debug::LogError("Touch Suggest");
    const int count = Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::SUGGEST);
    if (count <= 0) {
        CallVideoForHelper(Config::ITEMHELP_TYPE::SUGGEST);
    } else {
        if (GameLevelManager* board = GameLevelManager::instance.get()) {
            board->playTime = 0;
            // The count is taken in SetSuggestSuccess, only when the search finds tiles.
            board->SetSuggest();
        }
        if (Config::CheckTutorial_3() && Config::isShowTut3) HideTut3();
    }
    HideTut_HandGuide();
}

// Reported back by the board after SetSuggest. It reads the count afresh, so 3 becomes 2, and has
// no check for zero itself: it relies on TouchSuggest having refused an empty count.
void GamePlayManager::SetSuggestSuccess() {
    Config::SetCount_ItemHelp(Config::ITEMHELP_TYPE::SUGGEST,
                              Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::SUGGEST) - 1);
    SetUpdate_CountItem();
    if (objSuggestBG) objSuggestBG->SetActive(true);
}

void GamePlayManager::TouchShuffle() {
    eng::Debug::LogError("Touch Shuffle");
    const int count = Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::SHUFFLE);
    if (count <= 0) {
        CallVideoForHelper(Config::ITEMHELP_TYPE::SHUFFLE);
    } else {
        if (GameLevelManager* board = GameLevelManager::instance.get()) {
            board->playTime = 0;
            board->SetShuffle();
        }
        // Taken at once, unlike suggest, which waits for the board's report. The new value comes
        // from the count read on entry, so 3 is stored as 2.
        Config::SetCount_ItemHelp(Config::ITEMHELP_TYPE::SHUFFLE, count - 1);
        SetUpdate_CountItem();
        if (objShuffleBG) objShuffleBG->SetActive(true);
        if (Config::CheckTutorial_4() && Config::isShowTut4) HideTut4();
    }
    HideTut_HandGuide();
}

void GamePlayManager::TouchPause() {
    eng::Debug::LogError("GAME PAUSE");
    if (Config::gameState != Config::GAME_STATE::PLAYING) return;
    CallInterstitial();
    Config::gameState = Config::GAME_STATE::PAUSE;
    if (pausePopup) pausePopup->OpenPausePopup(level);
    HideTut_HandGuide();
}

void GamePlayManager::TouchWatchVideo() {
    if (Config::gameState != Config::GAME_STATE::PLAYING) return;
    OpenSpinPopup();
    HideTut_HandGuide();
}

void GamePlayManager::OpenSpinPopup() {
    // isSpin holds back the board's idle gift; the spin popup clears it when it closes.
    if (GameLevelManager::instance) GameLevelManager::instance->isSpin = true;
    // Leaving PLAYING also stops the idle hint's clock. SetStartPlayingGame calls this method
    // directly, so the state check sits in TouchWatchVideo and not here.
    Config::gameState = Config::GAME_STATE::SHOP;
    if (spinPopup) spinPopup->OpenSpinPopup();
}

void GamePlayManager::TouchPiggyBank() {
    if (Config::gameState != Config::GAME_STATE::PLAYING) return;
    Config::gameState = Config::GAME_STATE::SHOP;
    if (piggyBankPopup) piggyBankPopup->OpenPiggyBank();
    HideTut_HandGuide();
}
