// GamePlayManager: the level's outcome (win, loss, revive), the start of play reported by the
// board, and the scene reloads and rating call made for the popups.
#include <string>

#include "core/game_level_manager.h"
#include "core/star_group.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "flow/game_play_manager.h"
#include "meta/lose_popup2.h"
#include "meta/rate_popup.h"
#include "meta/tb_ui_button.h"
#include "meta/win_popup2.h"

// Carries a level from start of play to its outcome, with Config::gameState as the shared guard: a
// second win report in WIN, or a second loss report in LOSE, returns at once. At the start,
// PLAYING must be set before the spin offer, because the offer changes the state to SHOP. A
// playtest leaves the win and loss paths before any advertisement, popup or stored progress is
// touched.
void GamePlayManager::SetStartPlayingGame() {
    eng::Debug::Log("SetStartPlayingGameSetStartPlayingGame");
    Config::gameState = Config::GAME_STATE::PLAYING;

    if (Config::CheckTutorial_1()) ShowTut1();
    if (Config::CheckTutorial_3()) ShowTut3();
    if (Config::CheckTutorial_4()) ShowTut4();

    const bool spinHintDone = Config::GetTut_Finished(Config::TUT::TUT_TOUCHSPIN_LEVEL5);
    eng::Debug::Log("SetStartPlayingGame:" + std::to_string(level));
    eng::Debug::Log(std::string("SetStartPlayingGame:") + (spinHintDone ? "True" : "False"));

    // The one-time spin offer of level 5 (once per install, and only with a spin available).
    if (level == 5 && !spinHintDone && Config::CheckSpinAvaiable()) {
        // Stored before the popup opens, so the offer counts as made even if the player quits with
        // the wheel on screen.
        Config::SetTut_Finished(Config::TUT::TUT_TOUCHSPIN_LEVEL5);
        OpenSpinPopup();
    }

    if (lockGroup) lockGroup->SetActive(false);
}

// Runs before the outcome popup appears, so the play buttons cannot be pressed behind it.
// SetRevive_Success walks the same list to switch them back on; a button added to one list belongs
// in the other.
void GamePlayManager::SetFinishLevel() {
    for (const eng::Ref<TBUIButton>* b :
         {&btnPause, &btnPigBank, &btnWatchVideo, &btnShuffle, &btnUndo, &btnSuggest})
        if (*b) (*b)->SetInteractable(false);
}

void GamePlayManager::SetGameWin() {
    if (Config::gameState == Config::GAME_STATE::WIN) return;
    SetFinishLevel();
    Config::gameState = Config::GAME_STATE::WIN;
    if (isTest) {
        StartRoutine(FinishPlaytest_Later(true, starGroup ? starGroup->currStar : 0));
        return;
    }
    CallInterstitial();

    const int stars = starGroup ? starGroup->currStar : 0;
    int coins = 0;
    if (GameLevelManager* board = GameLevelManager::instance.get()) {
        // Indexed by star count, with entry 0 for no stars: for values 10, 20, 30, 40, two stars
        // pay 30.
        const auto& values = board->configLevelGame.listRewards_CoinValue;
        if (stars >= 0 && stars < int(values.size())) {
            coins = values[size_t(stars)];
        } else {
            eng::Debug::LogWarning("listRewards_CoinValue has no entry for " +
                                   std::to_string(stars) + " stars; the win popup gets 0");
        }
    }
    if (winPopup) winPopup->ShowWinPopup(level, stars, coins);

    // SetCurrLevel ignores a level not above the stored one (replaying an old level).
    Config::SetCurrLevel(level + 1);
    // Read back from currLevel instead of using level + 1: winning a replayed level 3 while level
    // 8 is stored selects 8, not 4.
    Config::currSelectLevel = Config::currLevel;

    // Asks after levels 15, 20, 25 and so on, until GetRate reports true.
    if (level >= 15 && level % 5 == 0 && !Config::GetRate()) StartRoutine(OpenRatePopup_Later());
}

void GamePlayManager::SetGameLose() {
    if (Config::gameState == Config::GAME_STATE::LOSE) return;
    SetFinishLevel();
    Config::gameState = Config::GAME_STATE::LOSE;
    if (isTest) {
        StartRoutine(FinishPlaytest_Later(false, 0));
        return;
    }
    CallInterstitial();
    if (losePopup) losePopup->ShowLosePopup(level, isRevive);
}

// Returning to PLAYING also rearms SetGameLose, whose guard would otherwise swallow the next loss.
// That loss passes isRevive as true to the lose popup.
void GamePlayManager::SetRevive_Success() {
    isRevive = true;
    if (starGroup) starGroup->Revive_InitStarGroup();
    Config::gameState = Config::GAME_STATE::PLAYING;
    // All six again, also helpers locked for the level (their lock decoration stays).
    for (const eng::Ref<TBUIButton>* b :
         {&btnPause, &btnPigBank, &btnWatchVideo, &btnShuffle, &btnUndo, &btnSuggest})
        if (*b) (*b)->SetInteractable(true);
}

void GamePlayManager::SetNextGame() {
    eng::SceneManager::LoadScene("Play");
}

void GamePlayManager::SetReplayGame() {
    eng::SceneManager::LoadScene("Play");
}

void GamePlayManager::OpenRatePopup() {
    StartRoutine(OpenRatePopup_Later());
}

// The popup reference is tested after the wait, at the moment it is used. The win path and the
// popups' OpenRatePopup share this delay.
eng::Routine GamePlayManager::OpenRatePopup_Later() {
    co_await eng::WaitForSeconds(0.5);
    if (ratePopup) ratePopup->OpenRatePopup();
}
