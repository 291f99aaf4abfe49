// Pause, win, loss and revive on the play screen, the repeated-report guard, the next level
// stored at a win, the rating call and the level-5 spin offer.
#include <algorithm>
#include <map>
#include <string>

#include "core/star_group.h"
#include "meta/button_item_lock_manager.h"
#include "meta/lose_popup2.h"
#include "meta/pause_popup2.h"
#include "meta/piggy_bank_popup.h"
#include "meta/rate_popup.h"
#include "meta/reward_popup.h"
#include "meta/spin_popup.h"
#include "meta/win_popup2.h"
#include "scenes/game_fixture.h"

namespace {

// Fixture for tests that drive a real level to a result through taps and stepped frames. The
// helpers wait on Config::gameState, so a test continues in the frame where the state is first
// seen and can time later events from there.
class PlayResult : public GameFixture {
  protected:
    GamePlayManager* StartLevel(int level) {
        // The pref has to be in place before StartPlaying, because the started screen takes its
        // level from it unless a level was explicitly selected.
        eng::Prefs::SetInt("CURR_LEVEL", level);
        GamePlayManager* gpm = StartPlaying();
        Step(0.8);  // the HUD has entered
        return gpm;
    }
    /// Clears a three-tile level (one kind): the win is reported 0.5 s after the triple.
    void WinOneTripleLevel() {
        // The size check ties the caller to a suitable level: three touchable tiles, so tapping
        // them all forms the one triple. ASSERT macros need a void function and return only from
        // this helper, not from the calling test.
        std::vector<ItemTile*> tiles = TouchableTiles();
        ASSERT_EQ(tiles.size(), 3u);
        for (ItemTile* t : tiles) Tap(t);
        ASSERT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::WIN; }, 3));
    }
    void LoseLevel6() {
        // emplace keeps the first tile found of each kind, so the seven taps fill the tray with
        // seven different kinds and no triple can clear. Level 6 has 7 kinds; after a revive the
        // same call works again only if all of them are touchable again.
        std::map<Config::ITEM_TYPE, ItemTile*> one;
        for (ItemTile* t : TouchableTiles()) one.emplace(t->itemData->itemType, t);
        ASSERT_EQ(one.size(), 7u);
        for (auto& [kind, tile] : one) Tap(tile);
        ASSERT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::LOSE; }, 3));
    }
    /// How many times `clip` was played since the last call.
    static int Played(const std::string& clip) {
        // Taking the names empties the record for every clip, not just the one asked for. A call
        // whose result is ignored therefore serves as a reset before the step being measured.
        const std::vector<std::string> names = SoundManager::TakePlayedNames();
        return int(std::count(names.begin(), names.end(), clip));
    }
    static std::vector<TBUIButton*> SixButtons(GamePlayManager* g) {
        return {g->btnPause.get(),   g->btnUndo.get(),       g->btnSuggest.get(),
                g->btnShuffle.get(), g->btnWatchVideo.get(), g->btnPigBank.get()};
    }
};

TEST_F(PlayResult, PauseOpensThePopupOnlyWhilePlaying) {
    GamePlayManager* gpm = StartLevel(6);
    Played("sfx_popup");
    Press(gpm->btnPause);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PAUSE);
    ASSERT_TRUE(gpm->pausePopup->gameObject()->activeSelf());
    EXPECT_EQ(Played("sfx_popup"), 1);  // the popup's opening
    EXPECT_EQ(gpm->pausePopup->level, 6);

    // Called directly while the state is already PAUSE. The log line is written before the state
    // check takes effect, so the count reaches 2 although the popup sound plays once.
    gpm->TouchPause();  // not playing: logged, nothing else
    EXPECT_EQ(Played("sfx_popup"), 0);
    EXPECT_EQ(LogCount(eng::LogLevel::Error, "GAME PAUSE"), 2);

    gpm->SetUnPause();
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
}

TEST_F(PlayResult, WinOpensThePopupWithStarsAndCoinsAndStoresTheNextLevel) {
    GamePlayManager* gpm = StartLevel(10);
    WinOneTripleLevel();
    WinPopup2* win = gpm->winPopup.get();
    ASSERT_TRUE(win->gameObject()->activeSelf());
    EXPECT_EQ(LogCount(eng::LogLevel::Log, "coinValue "), 1);  // one opening
    EXPECT_EQ(win->level, 10);
    EXPECT_EQ(win->countStar, 3);
    EXPECT_EQ(win->coinValue, 5);  // by the stars, not the level's table
    // The win on level 10 stores 10 + 1 = 11, both in the pref and as the selected level.
    EXPECT_EQ(eng::Prefs::GetInt("CURR_LEVEL"), 11);
    EXPECT_EQ(Config::currSelectLevel, 11);
    for (TBUIButton* b : SixButtons(gpm)) EXPECT_FALSE(b->Interactable()) << b->name();

    gpm->SetGameWin();  // a second report
    // LogCount does not reset between calls, unlike Played, so a count still at 1 means the second
    // report opened nothing.
    EXPECT_EQ(LogCount(eng::LogLevel::Log, "coinValue "), 1);
}

TEST_F(PlayResult, WinningAnOlderLevelKeepsTheCurrentLevel) {
    eng::Prefs::SetInt("CURR_LEVEL", 20);
    // With isSelectLevel set, the screen plays currSelectLevel (10) instead of the stored 20.
    // Storing 10 + 1 here would throw the player back to 11, so the win must leave 20 alone and
    // point the selection at it again.
    Config::isSelectLevel = true;
    Config::currSelectLevel = 10;
    GamePlayManager* gpm = StartPlaying();
    ASSERT_EQ(gpm->level, 10);
    WinOneTripleLevel();
    EXPECT_EQ(eng::Prefs::GetInt("CURR_LEVEL"), 20);
    EXPECT_EQ(Config::currSelectLevel, 20);
}

// One win and whether it leads to the rating call: the level must be at least 15, divisible by 5,
// and the player must not have rated yet.
struct RateCase {
    int level;
    bool rated;
    bool expectCall;
};

class PlayRating : public PlayResult, public ::testing::WithParamInterface<RateCase> {};

TEST_P(PlayRating, RatingIsOfferedHalfASecondAfterWinsOnEveryFifthLevelFrom15) {
    const RateCase& c = GetParam();
    if (c.rated) eng::Prefs::SetInt("rate", 1);
    GamePlayManager* gpm = StartLevel(c.level);
    WinOneTripleLevel();
    // The two steps bracket the half-second delay: nothing at 0.4 s, the call made by 0.6 s. Time
    // counts from the frame in which the win was seen.
    Step(0.4);
    EXPECT_EQ(gpm->ratePopup->countOpenRatePopup, 0);
    Step(0.2);
    EXPECT_EQ(gpm->ratePopup->countOpenRatePopup, c.expectCall ? 1 : 0);
    EXPECT_FALSE(gpm->ratePopup->gameObject()->activeSelf());  // the opening leaves it hidden
}

// The negative cases each break one condition: 10 is a multiple of 5 but too low, 16 is high
// enough but no multiple, and the last 15 is already rated.
INSTANTIATE_TEST_SUITE_P(Levels, PlayRating,
                         ::testing::Values(RateCase{15, false, true}, RateCase{20, false, true},
                                           RateCase{25, false, true}, RateCase{10, false, false},
                                           RateCase{16, false, false}, RateCase{15, true, false}));

TEST_F(PlayResult, LossOpensTheLosePopupOnceAndReviveResumes) {
    GamePlayManager* gpm = StartLevel(6);
    Played("game_over");
    LoseLevel6();
    LosePopup2* lose = gpm->losePopup.get();
    ASSERT_TRUE(lose->gameObject()->activeSelf());
    EXPECT_EQ(Played("game_over"), 1);  // the popup's opening
    EXPECT_EQ(lose->level, 6);
    EXPECT_FALSE(lose->isRevive);
    for (TBUIButton* b : SixButtons(gpm)) EXPECT_FALSE(b->Interactable()) << b->name();
    gpm->SetGameLose();  // a second report
    EXPECT_EQ(Played("game_over"), 0);

    // What the lose popup does after a paid or watched revive.
    lose->gameObject()->SetActive(false);
    // The level manager's revive deals with the tiles, while SetRevive_Success restores the
    // PLAYING state and the buttons. The tray is checked only after half a second.
    GameLevelManager::instance->Revive();
    gpm->SetRevive_Success();
    EXPECT_TRUE(gpm->isRevive);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
    for (TBUIButton* b : SixButtons(gpm)) EXPECT_TRUE(b->Interactable()) << b->name();
    Step(0.5);
    EXPECT_EQ(TrayCount(), 0);

    // A second loss must open the popup again, so the guard against repeated reports may not
    // outlast a revive. This time the popup is told that a revive was already used.
    LoseLevel6();
    EXPECT_TRUE(lose->gameObject()->activeSelf());
    EXPECT_EQ(Played("game_over"), 1);
    EXPECT_TRUE(lose->isRevive);
}

TEST_F(PlayResult, ReviveOnLevel1MakesLockedHelpersInteractableButKeepsTheirLock) {
    GamePlayManager* gpm = StartLevel(1);
    ASSERT_FALSE(gpm->btnUndo->Interactable());
    // Enabling the buttons after a revive does not look at their locks: Undo becomes interactable
    // while its lock object stays active.
    gpm->SetRevive_Success();
    EXPECT_TRUE(gpm->btnUndo->Interactable());
    EXPECT_TRUE(gpm->btnShuffle->Interactable());
    auto* lock = gpm->btnUndo->gameObject()->GetComponent<ButtonItemLockManager>();
    EXPECT_TRUE(lock->listObj_Locks[0]->activeSelf());
}

TEST_F(PlayResult, NextAndReplayReloadThePlayScreen) {
    StartLevel(6);
    for (bool next : {true, false}) {
        // The Ref turns false once the old manager is destroyed, which a raw pointer could not
        // show. Waiting for that and for a new instance proves a real reload.
        eng::Ref<GamePlayManager> old = GamePlayManager::instance;
        if (next)
            old->SetNextGame();
        else
            old->SetReplayGame();
        ASSERT_TRUE(StepUntil([&] { return !old && GamePlayManager::instance; }, 1));
        runner.Frames(1);
        EXPECT_EQ(ActiveScene(), "Play");
        // Level 6 in both rounds: SetNextGame does not advance the level itself, since the next
        // one is stored at a win and none happened here.
        EXPECT_EQ(GamePlayManager::instance->level, 6);
    }
}

TEST_F(PlayResult, Level5OffersTheSpinOncePerInstall) {
    eng::Prefs::SetInt("CURR_LEVEL", 5);
    // StartPlay instead of StartLevel, because here the state goes from START to SHOP and not to
    // PLAYING.
    GamePlayManager* gpm = StartPlay();
    ASSERT_TRUE(StepUntil([] { return Config::gameState != Config::GAME_STATE::START; }, 3));
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::SHOP);
    EXPECT_EQ(gpm->spinPopup->countOpenSpinPopup, 1);
    EXPECT_TRUE(gpm->spinPopup->gameObject()->activeSelf());
    EXPECT_TRUE(GameLevelManager::instance->isSpin);
    EXPECT_TRUE(Config::GetTut_Finished(Config::TUT::TUT_TOUCHSPIN_LEVEL5));

    // The finished flag outlives the reload, so the new screen goes straight to PLAYING and its
    // own popup counter stays at 0.
    ASSERT_NE(ReloadPlay(), nullptr);
    ASSERT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::PLAYING; }, 3));
    EXPECT_EQ(GamePlayManager::instance->spinPopup->countOpenSpinPopup, 0);
}

TEST_F(PlayResult, Level5SpinOfferWaitsForAnAvailableSpin) {
    // A last spin stamped with the current time makes the spin unavailable. The flag must then
    // stay unset, or the offer would be used up without having been shown.
    eng::Prefs::SetString("spin_lastTime", std::to_string(Config::GetTimeStamp()));
    GamePlayManager* gpm = StartLevel(5);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
    EXPECT_EQ(gpm->spinPopup->countOpenSpinPopup, 0);
    EXPECT_FALSE(Config::GetTut_Finished(Config::TUT::TUT_TOUCHSPIN_LEVEL5));
}

TEST_F(PlayResult, SpinAndPiggyBankOpenOnlyWhilePlaying) {
    GamePlayManager* gpm = StartLevel(6);
    Press(gpm->btnWatchVideo);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::SHOP);
    EXPECT_EQ(gpm->spinPopup->countOpenSpinPopup, 1);
    EXPECT_TRUE(GameLevelManager::instance->isSpin);
    gpm->TouchPiggyBank();  // in SHOP: nothing
    EXPECT_FALSE(gpm->piggyBankPopup->gameObject()->activeSelf());

    // Both popups share the SHOP state, so it has to be left before the piggy bank can open.
    gpm->CloseShopSucces();
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
    gpm->TouchPiggyBank();
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::SHOP);
    EXPECT_TRUE(gpm->piggyBankPopup->gameObject()->activeSelf());
}

TEST_F(PlayResult, RewardPopupIsOpenedInTheWinStateAndClosingResumes) {
    GamePlayManager* gpm = StartLevel(6);
    ConfigItemShopData entry;
    entry.shopItemType = Config::SHOPITEM::UNDO;
    entry.countItem = 2;
    // The state becomes WIN without any win, and the flag passed here reaches the popup as
    // isShowCollectx2. The Undo count stays at its starting 3 rather than 3 + 2 = 5.
    gpm->OpenRewardPopup({entry}, true);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::WIN);
    ASSERT_EQ(gpm->rewardPopup->listDatas.size(), 1u);
    EXPECT_TRUE(gpm->rewardPopup->isShowCollectx2);
    EXPECT_EQ(LogCount(eng::LogLevel::Log, "OpenRewardPopup:1"), 1);
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::UNDO), 3);  // the popup grants, not the opening
    gpm->SetRewardPpopup_Finished();
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
}

}  // namespace
