// The play screen's start-up: which level is played, the HUD's entrance timings, the helper
// locks by level, the helper counts with their "+" badges, and a level without a file.
#include <optional>

#include "core/star_group.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "meta/button_item_lock_manager.h"
#include "scenes/game_fixture.h"

namespace {

// Tests here write preferences and Config statics first, then start the screen, because level,
// locks and counts are settled during the start. StartPlay returns with the board still flying in
// and input locked, so only the test that needs PLAYING waits for it. ReloadPlay starts the screen
// a second time within one test, which shows what survives from the first.
class PlayStart : public GameFixture {};

// The two inputs reach the game by different routes: storedLevel through the "CURR_LEVEL"
// preference, selectedLevel through two Config statics.
struct LevelChoiceCase {
    const char* name;
    std::optional<int> storedLevel;  // none: no "CURR_LEVEL" stored (fresh install)
    int selectedLevel;               // 0: nothing chosen in the level list
    int expectedLevel;
};

class PlayLevelChoice : public GameFixture,
                        public ::testing::WithParamInterface<LevelChoiceCase> {};

// Traced for ChosenLevelWins: 6 is stored, the flag is raised with 3 beside it, and the screen
// must show "Level: 3" although the preference still says 6.
TEST_P(PlayLevelChoice, PlaysTheChosenOrStoredLevel) {
    const LevelChoiceCase& c = GetParam();
    // An empty optional leaves the key unwritten, which is a different start from a stored 0, even
    // though both must give level 1.
    if (c.storedLevel) eng::Prefs::SetInt("CURR_LEVEL", *c.storedLevel);
    if (c.selectedLevel > 0) {
        Config::isSelectLevel = true;
        Config::currSelectLevel = c.selectedLevel;
    }
    GamePlayManager* gpm = StartPlay();
    ASSERT_NE(gpm, nullptr);
    EXPECT_EQ(gpm->level, c.expectedLevel);
    EXPECT_EQ(gpm->txtLevel->text, "Level: " + std::to_string(c.expectedLevel));
    // Starting the screen has to use up the choice; a flag left set would make the next play
    // ignore the stored level.
    EXPECT_FALSE(Config::isSelectLevel);
    ASSERT_TRUE(gpm->levelGame);
    // The level object held by the screen must be the very one that carries the GameLevelManager
    // singleton, not a second copy.
    EXPECT_EQ(GameLevelManager::instance->gameObject(), gpm->levelGame.get());
}

// The valid range is 1 to 1000: -5 is raised to 1 and 99999 lowered to 1000.
INSTANTIATE_TEST_SUITE_P(Cases, PlayLevelChoice,
                         ::testing::Values(LevelChoiceCase{"FreshInstallPlaysLevel1", {}, 0, 1},
                                           LevelChoiceCase{"StoredZeroPlaysLevel1", 0, 0, 1},
                                           // A damaged value plays the nearest valid level.
                                           LevelChoiceCase{"StoredBelowOnePlaysLevel1", -5, 0, 1},
                                           LevelChoiceCase{"StoredFarAbovePlaysTheLast", 99999, 0,
                                                           1000},
                                           LevelChoiceCase{"StoredLevel", 6, 0, 6},
                                           LevelChoiceCase{"ChosenLevelWins", 6, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first start takes 3 and clears the flag, so the reload falls back to "CURR_LEVEL". That the
// result is 6 also shows that playing a chosen level does not overwrite the stored one.
TEST_F(PlayStart, AChosenLevelIsPlayedOnceThenTheStoredOne) {
    eng::Prefs::SetInt("CURR_LEVEL", 6);
    Config::isSelectLevel = true;
    Config::currSelectLevel = 3;
    ASSERT_EQ(StartPlay()->level, 3);

    GamePlayManager* next = ReloadPlay();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->level, 6);
}

class PlayTestFlag : public GameFixture, public ::testing::WithParamInterface<bool> {};

// The play-test flag is given when the scenes are registered: every play screen built from
// then on carries it (a reload too), and only then does the board measure the level's height
// for the tall-level rescale.
TEST_P(PlayTestFlag, ReachesEveryPlayScreenBuiltAfterRegistration) {
    const bool playTest = GetParam();
    // Has to come before StartPlay, since a screen takes the flag from the registration it was
    // built under.
    RegisterGameScenes(playTest);
    GamePlayManager* gpm = StartPlay();
    ASSERT_NE(gpm, nullptr);
    EXPECT_EQ(gpm->isPlayTest, playTest);
    // Counted before the reload, so the expected 1 belongs to the first screen alone.
    EXPECT_EQ(LogCount(eng::LogLevel::Log, "heightheightheightheight"), playTest ? 1 : 0);
    GamePlayManager* again = ReloadPlay();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->isPlayTest, playTest);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayTestFlag, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "PlayTest" : "Normal");
});

// storedLevel and named differ when the value is clamped: 1500 is stored, but the error must speak
// of level 1000.
struct MissingLevelCase {
    const char* name;
    int storedLevel;
    const char* named;  // the level the error names
};

class PlayMissingLevel : public GameFixture,
                         public ::testing::WithParamInterface<MissingLevelCase> {};

// A level without a file (also the clamp of a stored 1500 to 1000 here): the screen names the
// level in an error and returns to the menu instead of staying locked.
TEST_P(PlayMissingLevel, LogsTheLevelAndReturnsToTheMenu) {
    // Only the fixture levels, whatever set of levels ships.
    eng::Resources::SetRoots(FRUITSTACK_TEST_FIXTURES "/flow");
    eng::Prefs::SetInt("CURR_LEVEL", GetParam().storedLevel);
    StartPlay();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Menu"; }, 1));
    EXPECT_EQ(LogCount(eng::LogLevel::Error,
                       std::string("Level ") + GetParam().named + " cannot be played"),
              1);
    // The state must be back at START and the board singleton gone, so nothing of the failed level
    // reaches the menu.
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::START);
    EXPECT_FALSE(GameLevelManager::instance);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayMissingLevel,
                         ::testing::Values(MissingLevelCase{"Level31", 31, "31"},
                                           MissingLevelCase{"StoredAboveMaxIsClampedTo1000", 1500,
                                                            "1000"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Loads the scene by hand instead of through StartPlay, to catch the frame in which the controller
// starts and measure each entrance from there.
TEST_F(PlayStart, HudEntersInThreeWavesAndThePiggyBankStaysHidden) {
    eng::Prefs::SetInt("CURR_LEVEL", 6);
    BootToLoadScene();
    eng::SceneManager::LoadScene("Play");
    // The instance alone is not enough: levelGame being set shows that the controller's start has
    // already run.
    ASSERT_TRUE(StepUntil(
        [] { return GamePlayManager::instance && GamePlayManager::instance->levelGame; }));
    GamePlayManager* gpm = GamePlayManager::instance.get();
    const float t0 = eng::Time::time();  // the frame in which the controller started
    EXPECT_TRUE(gpm->lockGroup->activeSelf());
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::START);
    // Throws away the sounds recorded so far, so that the loop times only those played after t0.
    SoundManager::TakePlayedNames();

    // A probe stands for its wave; seen stays -1 until the object is first found active.
    struct Wave {
        eng::GameObject* probe;
        float expected;  // seconds after the start
        float seen = -1;
    };
    std::vector<Wave> waves = {
        {gpm->btnUndo->gameObject(), 0.2f},       {gpm->bgFooter.get(), 0.2f},
        {gpm->txtLevel->gameObject(), 0.5f},      {gpm->starGroup->gameObject(), 0.5f},
        {gpm->btnSuggest->gameObject(), 0.5f},    {gpm->btnPause->gameObject(), 0.7f},
        {gpm->btnWatchVideo->gameObject(), 0.7f}, {gpm->btnShuffle->gameObject(), 0.7f}};
    // All probes must start hidden, otherwise the first active sighting would not be an entrance.
    for (auto& w : waves) EXPECT_FALSE(w.probe->activeSelf());
    float showViewAt = -1;
    // The loop has to outlast the last wave at 0.7 s; with frames of 1/60 s, for example, 90 of
    // them cover 1.5 s. Stepping one frame at a time keeps the error of a sighting within a frame.
    for (int i = 0; i < 90; ++i) {
        runner.Frames(1);
        const float t = eng::Time::time() - t0;
        for (auto& w : waves)
            if (w.seen < 0 && w.probe->activeSelf()) w.seen = t;
        for (const auto& n : SoundManager::TakePlayedNames())
            if (n == "showView" && showViewAt < 0) showViewAt = t;
    }
    const float frame = float(runner.frameSeconds());
    // With 1/60 s frames, the 0.5 s wave passes between about 0.483 and 0.517. A probe that never
    // appeared still holds -1 and fails the lower bound.
    for (const auto& w : waves) {
        EXPECT_GE(w.seen, w.expected - frame) << w.probe->name();
        EXPECT_LE(w.seen, w.expected + frame) << w.probe->name();
    }
    EXPECT_NEAR(showViewAt, 0.2f, frame);
    // Checked after the whole loop, when every wave is due, so it is not merely late.
    EXPECT_FALSE(gpm->btnPigBank->gameObject()->activeSelf());
    EXPECT_TRUE(gpm->objUndoBG->activeSelf());
}

TEST_F(PlayStart, PlayStartsWhenTheBoardHasFlownInAndUnlocksInput) {
    eng::Prefs::SetInt("CURR_LEVEL", 6);
    GamePlayManager* gpm = StartPlay();
    EXPECT_TRUE(gpm->lockGroup->activeSelf());
    ASSERT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::PLAYING; }, 3));
    EXPECT_FALSE(gpm->lockGroup->activeSelf());
    // Exactly one of each line: starting the same level twice would fail here.
    EXPECT_EQ(LogCount(eng::LogLevel::Log, "SetStartPlayingGameSetStartPlayingGame"), 1);
    EXPECT_EQ(LogCount(eng::LogLevel::Log, "SetStartPlayingGame:6"), 1);
    EXPECT_EQ(LogCount(eng::LogLevel::Log, "SetStartPlayingGame:False"), 1);
}

struct LockCase {
    int level;
    bool undoLocked, suggestLocked, shuffleLocked;
};

class PlayHelperLocks : public GameFixture, public ::testing::WithParamInterface<LockCase> {};

// Only the first lock object is looked at. A button without the component or with an empty list
// counts as not locked, and the order of the && keeps the index and the pointer valid.
bool LockShown(const eng::Ref<TBUIButton>& b) {
    auto* lock = b->gameObject()->GetComponent<ButtonItemLockManager>();
    return lock && !lock->listObj_Locks.empty() && lock->listObj_Locks[0]->activeSelf();
}

// Each lock is checked from two sides, the button's response and the lock picture, since one could
// change without the other.
TEST_P(PlayHelperLocks, HelpersUnlockWithTheLevel) {
    const LockCase& c = GetParam();
    eng::Prefs::SetInt("CURR_LEVEL", c.level);
    GamePlayManager* gpm = StartPlay();
    ASSERT_EQ(gpm->level, c.level);
    EXPECT_EQ(gpm->btnUndo->Interactable(), !c.undoLocked);
    EXPECT_EQ(gpm->btnSuggest->Interactable(), !c.suggestLocked);
    EXPECT_EQ(gpm->btnShuffle->Interactable(), !c.shuffleLocked);
    EXPECT_EQ(LockShown(gpm->btnUndo), c.undoLocked);
    EXPECT_EQ(LockShown(gpm->btnSuggest), c.suggestLocked);
    EXPECT_EQ(LockShown(gpm->btnShuffle), c.shuffleLocked);
}

// Undo opens at level 2, suggest at 3 and shuffle at 4; level 6 shows that they stay open
// afterwards.
INSTANTIATE_TEST_SUITE_P(Levels, PlayHelperLocks,
                         ::testing::Values(LockCase{1, true, true, true},
                                           LockCase{2, false, true, true},
                                           LockCase{3, false, false, true},
                                           LockCase{4, false, false, false},
                                           LockCase{6, false, false, false}));

// Covers three sources of a count: a stored 0, a stored 2, and no stored value for shuffle, which
// falls back to 4.
TEST_F(PlayStart, CountsShowNumbersAndAPlusBadgeAtZero) {
    eng::Prefs::SetInt("CURR_LEVEL", 6);
    eng::Prefs::SetInt("UNDO", 0);
    eng::Prefs::SetInt("SUGGEST", 2);
    GamePlayManager* gpm = StartPlay();

    // At 0 the count's text becomes "+" but its object is hidden; the badge the player sees is the
    // separate txtUndoAdd.
    EXPECT_FALSE(gpm->txtUndoCount->gameObject()->activeSelf());
    EXPECT_EQ(gpm->txtUndoCount->text, "+");
    EXPECT_TRUE(gpm->txtUndoAdd->gameObject()->activeSelf());

    EXPECT_TRUE(gpm->txtSuggestCount->gameObject()->activeSelf());
    EXPECT_EQ(gpm->txtSuggestCount->text, "2");
    EXPECT_FALSE(gpm->txtSuggestAdd->gameObject()->activeSelf());

    // A fresh install's shuffle count.
    EXPECT_EQ(gpm->txtShuffleCount->text, "4");
    EXPECT_FALSE(gpm->txtShuffleAdd->gameObject()->activeSelf());
}

}  // namespace
