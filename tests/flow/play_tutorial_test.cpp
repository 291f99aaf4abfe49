// The tutorials of levels 1-4, the idle hint from level 5 and the idle gift.
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "scenes/game_fixture.h"

namespace {

// Plays chosen levels and checks when the screen points the player at something, and what ends
// that guidance. A test first stores the preferences that make a tutorial or hint due, then calls
// StartLevel, and after that only taps, presses or lets time pass. The state observed is shared:
// Config's isShowTut flags and finished records, the manager's tutorial objects, and its
// handGuild, which tutorials and the idle hint both use. Because of that sharing, the hint tests
// mark other tutorials as done before they start.
class PlayTutorial : public GameFixture {
  protected:
    // The 0.8 s spent here is already play time, so tests that measure the idle timer have to add
    // it to their own steps.
    GamePlayManager* StartLevel(int level) {
        eng::Prefs::SetInt("CURR_LEVEL", level);
        GamePlayManager* gpm = StartPlaying();
        Step(0.8);  // the HUD has entered
        return gpm;
    }
    /// The hand is on the button (its x and y; the hand's z is 0).
    static void ExpectHandOn(const GamePlayManager* gpm, const eng::Ref<TBUIButton>& button) {
        // A failed assertion leaves only this helper, not the calling test; it is here to keep the
        // lines below from reading a missing hand.
        ASSERT_TRUE(gpm->handGuild);
        const eng::Vec3 h = gpm->handGuild->transform()->position();
        const eng::Vec3 b = button->transform()->position();
        EXPECT_NEAR(h.x, b.x, 0.01f);
        EXPECT_NEAR(h.y, b.y, 0.01f);
        EXPECT_EQ(h.z, 0.0f);
    }
};

TEST_F(PlayTutorial, Level1GuidesTheThreeTilesThenRecordsTheTutorial) {
    GamePlayManager* gpm = StartLevel(1);
    ASSERT_TRUE(gpm->tut1Obj->activeSelf());
    // This hand belongs to the level manager and is a different field from the screen's own
    // handGuild, which the later tutorials use.
    ASSERT_TRUE(GameLevelManager::instance->handGuild);
    for (int i = 0; i < 3; ++i) {
        // The front tile is fetched again in each pass, so the taps follow the list as it stands,
        // and an empty list stops the test before front() is called on it.
        ASSERT_FALSE(GameLevelManager::instance->listItemTile_Tutorials.empty());
        Tap(GameLevelManager::instance->listItemTile_Tutorials.front().get());
        Step(0.2);
    }
    EXPECT_FALSE(gpm->tut1Obj->activeSelf());
    EXPECT_TRUE(Config::GetTut_1_Finished());
}

// "tut_2" reads as done when absent, so a fresh install never shows the undo tutorial.
TEST_F(PlayTutorial, Level2UndoTutorialIsOffOnAFreshInstall) {
    GamePlayManager* gpm = StartLevel(2);
    Tap(TouchableTiles().front());
    Step(0.5);
    // Proves that the tap really moved a tile, so the missing tutorial below isn't just the result
    // of a tap that did nothing.
    ASSERT_EQ(TrayCount(), 1);
    EXPECT_FALSE(Config::isShowTut2);
    EXPECT_FALSE(gpm->tut2Obj->activeSelf());
    EXPECT_FALSE(gpm->handGuild);
}

TEST_F(PlayTutorial, Level2UndoTutorialWhenDueEndsWithASuccessfulUndo) {
    // An explicit 0 makes the tutorial due, and it has to be stored before the level starts.
    eng::Prefs::SetInt("tut_2", 0);
    GamePlayManager* gpm = StartLevel(2);
    Tap(TouchableTiles().front());
    Step(0.5);
    ASSERT_TRUE(Config::isShowTut2);
    EXPECT_TRUE(gpm->tut2Obj->activeSelf());
    // While the tutorial runs, the button is the last child of its parent. The undo must put it
    // back in slot 1, as checked further down; suggest returns to slot 2 and shuffle to slot 3.
    EXPECT_EQ(gpm->btnUndo->transform()->GetSiblingIndex(),
              gpm->btnUndo->transform()->parent()->childCount() - 1);
    ExpectHandOn(gpm, gpm->btnUndo);

    Press(gpm->btnUndo);
    EXPECT_FALSE(Config::isShowTut2);
    EXPECT_FALSE(gpm->tut2Obj->activeSelf());
    EXPECT_EQ(gpm->btnUndo->transform()->GetSiblingIndex(), 1);
    EXPECT_FALSE(gpm->handGuild);
    EXPECT_TRUE(Config::GetTut_2_Finished());
    // The press is a real undo as well as the end of the tutorial: the one tile in the tray has
    // gone back.
    EXPECT_EQ(TrayCount(), 0);
}

TEST_F(PlayTutorial, Level3SuggestTutorialBlocksTilesUntilSuggestIsPressed) {
    GamePlayManager* gpm = StartLevel(3);
    ASSERT_TRUE(Config::isShowTut3);
    EXPECT_TRUE(gpm->tut3Obj->activeSelf());
    EXPECT_EQ(gpm->btnSuggest->transform()->GetSiblingIndex(),
              gpm->btnSuggest->transform()->parent()->childCount() - 1);
    ExpectHandOn(gpm, gpm->btnSuggest);

    // The same kind of tap fills the tray on level 2; here it must have no effect while the
    // tutorial waits for its button.
    Tap(TouchableTiles().front());
    Step(0.5);
    EXPECT_EQ(TrayCount(), 0);

    Press(gpm->btnSuggest);
    EXPECT_FALSE(Config::isShowTut3);
    EXPECT_FALSE(gpm->tut3Obj->activeSelf());
    EXPECT_EQ(gpm->btnSuggest->transform()->GetSiblingIndex(), 2);
    EXPECT_FALSE(gpm->handGuild);
    EXPECT_TRUE(Config::GetTut_3_Finished());
    // The idle timer is back at zero, so a hint can't follow directly on the tutorial.
    EXPECT_EQ(gpm->timeAutoSuggest_Shuffle, 0.0f);
}

TEST_F(PlayTutorial, Level3WithoutSuggestsOffersAVideoAndKeepsTheTutorial) {
    eng::Prefs::SetInt("SUGGEST", 0);
    GamePlayManager* gpm = StartLevel(3);
    Press(gpm->btnSuggest);
    // With none left, the press raises the count from 0 to 1 and uses no suggestion, which is why
    // the tutorial stays open and unrecorded.
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::SUGGEST), 1);
    EXPECT_TRUE(Config::isShowTut3);
    EXPECT_TRUE(gpm->tut3Obj->activeSelf());
    EXPECT_FALSE(Config::GetTut_3_Finished());
}

TEST_F(PlayTutorial, Level3TutorialShowsAgainAfterLeavingWithoutIt) {
    StartLevel(3);
    eng::SceneManager::LoadScene("Play");
    // Waiting for START first is essential: the state is still PLAYING from the first run, so a
    // direct wait for PLAYING would succeed at once and inspect the old screen.
    ASSERT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::START; }, 1));
    ASSERT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::PLAYING; }, 3));
    EXPECT_TRUE(Config::isShowTut3);
    // Read through the singleton, because the reload has replaced the first screen's manager.
    EXPECT_TRUE(GamePlayManager::instance->tut3Obj->activeSelf());
}

TEST_F(PlayTutorial, Level4ShuffleTutorialEndsWithAShuffle) {
    GamePlayManager* gpm = StartLevel(4);
    ASSERT_TRUE(Config::isShowTut4);
    ExpectHandOn(gpm, gpm->btnShuffle);
    Press(gpm->btnShuffle);
    EXPECT_FALSE(Config::isShowTut4);
    EXPECT_FALSE(gpm->tut4Obj->activeSelf());
    EXPECT_EQ(gpm->btnShuffle->transform()->GetSiblingIndex(), 3);
    EXPECT_TRUE(Config::GetTut_4_Finished());
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::SHUFFLE), 3);
}

TEST_F(PlayTutorial, NoTutorialOnLevel6) {
    GamePlayManager* gpm = StartLevel(6);
    EXPECT_FALSE(Config::isShowTut3 || Config::isShowTut4);
    for (auto* t : {&gpm->tut1Obj, &gpm->tut2Obj, &gpm->tut3Obj, &gpm->tut4Obj})
        EXPECT_FALSE((*t)->activeSelf());
}

// ---- Idle hint ------------------------------------------------------------------------------

struct IdleCase {
    const char* name;
    int level;
    int suggests, shuffles;
    enum Target { None, Suggest, Shuffle } target;
};

class PlayIdleHint : public PlayTutorial, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(PlayIdleHint, PointsAtAHelperAfterTenSecondsOfPlay) {
    const IdleCase& c = GetParam();
    // Marks the level 4 tutorial as done, so its hand can't be mistaken for the idle hint in the
    // level 4 row.
    eng::Prefs::SetInt("tut_4", 1);
    eng::Prefs::SetInt("TUT_TOUCHSPIN_LEVEL5", 1);
    eng::Prefs::SetInt("SUGGEST", c.suggests);
    eng::Prefs::SetInt("SHUFFLE", c.shuffles);
    GamePlayManager* gpm = StartLevel(c.level);
    Step(8.5);  // 9.3 s of play
    EXPECT_FALSE(gpm->handGuild);
    // Brings play to 10.3 s, so the ten-second limit lies between the check above and those below.
    Step(1.0);
    switch (c.target) {
        case IdleCase::None:
            EXPECT_FALSE(gpm->handGuild);
            EXPECT_FALSE(gpm->isShowAutoSuggest_Shuffle);
            break;
        case IdleCase::Suggest:
            ExpectHandOn(gpm, gpm->btnSuggest);
            EXPECT_TRUE(gpm->isShowAutoSuggest_Shuffle);
            break;
        case IdleCase::Shuffle:
            ExpectHandOn(gpm, gpm->btnShuffle);
            EXPECT_TRUE(gpm->isShowAutoSuggest_Shuffle);
            break;
    }
}

// Suggest is preferred, and shuffle is the target only if there are no suggestions but some
// shuffles. With both at 0 the hint returns to suggest.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayIdleHint,
    ::testing::Values(IdleCase{"Level4ShowsNothing", 4, 4, 4, IdleCase::None},
                      IdleCase{"Level5WithSuggests", 5, 4, 4, IdleCase::Suggest},
                      IdleCase{"Level5WithoutSuggests", 5, 0, 4, IdleCase::Shuffle},
                      IdleCase{"Level5WithoutShuffles", 5, 0, 0, IdleCase::Suggest}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayTutorial, IdleHintIsResetByATileTouchAndFiresAgain) {
    eng::Prefs::SetInt("TUT_TOUCHSPIN_LEVEL5", 1);
    GamePlayManager* gpm = StartLevel(5);
    Step(9.5);
    ASSERT_TRUE(gpm->handGuild);
    Tap(TouchableTiles().front());
    Step(0.1);
    EXPECT_FALSE(gpm->handGuild);
    EXPECT_FALSE(gpm->isShowAutoSuggest_Shuffle);
    // About 0.1 s has passed since the tap, so a value under 0.2 shows that the timer restarted
    // instead of running on from 10.3.
    EXPECT_LT(gpm->timeAutoSuggest_Shuffle, 0.2f);
    // Now about 9.8 s after the touch, just short of the limit; the next step reaches 10.2 s and
    // the hand returns.
    Step(9.7);
    EXPECT_FALSE(gpm->handGuild);
    Step(0.4);
    EXPECT_TRUE(gpm->handGuild);
}

TEST_F(PlayTutorial, IdleHintIsSkippedOverAnOpenPopup) {
    eng::Prefs::SetInt("TUT_TOUCHSPIN_LEVEL5", 1);
    GamePlayManager* gpm = StartLevel(5);
    gpm->OpenShopPopup();  // the coin shop over play: the state stays PLAYING
    Step(10);
    // The timer ran out and the hint counts as given, although the popup kept the hand from
    // appearing.
    EXPECT_TRUE(gpm->isShowAutoSuggest_Shuffle);
    EXPECT_FALSE(gpm->handGuild);
}

// ---- Idle gift --------------------------------------------------------------------------------

TEST_F(PlayTutorial, GiftAddGrantsOneOfEachHelperForAVideoAndCloses) {
    GamePlayManager* gpm = StartLevel(6);
    // Waits for the gift itself, with 62 as the limit, so the test doesn't depend on the exact
    // moment it opens.
    ASSERT_TRUE(StepUntil([&] { return gpm->gift->activeSelf(); }, 62));
    EXPECT_TRUE(GameLevelManager::instance->isShow);
    EXPECT_FALSE(gpm->handGuild);  // the gift resets the idle hint
    Press("gift/popup/btnAdd");
    // Undo goes from 3, the count that the close test still finds, to 4; the label below must
    // follow the new count.
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::UNDO), 4);
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::SUGGEST), 5);
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::SHUFFLE), 5);
    EXPECT_EQ(gpm->txtUndoCount->text, "4");
    EXPECT_FALSE(gpm->gift->activeSelf());
    EXPECT_FALSE(GameLevelManager::instance->isShow);
    // The play time restarts on closing, so the next gift needs a full wait.
    EXPECT_LT(GameLevelManager::instance->playTime, 1.0f);
}

TEST_F(PlayTutorial, GiftCloseGrantsNothingAndRestartsTheGiftTimer) {
    GamePlayManager* gpm = StartLevel(6);
    ASSERT_TRUE(StepUntil([&] { return gpm->gift->activeSelf(); }, 62));
    Press("gift/popup/btnClose");
    EXPECT_FALSE(gpm->gift->activeSelf());
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::UNDO), 3);
    EXPECT_FALSE(GameLevelManager::instance->isShow);
    EXPECT_LT(GameLevelManager::instance->playTime, 1.0f);
}

}  // namespace
