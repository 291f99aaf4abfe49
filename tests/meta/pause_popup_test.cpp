// The pause popup on the play screen: its opening, resuming only after the panel has hidden,
// the sound and music switches with their icons, restart, home and the rating call.
#include "engine/ui/image.h"
#include "meta/every_interstitial.h"
#include "meta/pause_popup2.h"
#include "meta/rate_popup.h"
#include "meta/result_popup_fixture.h"
#include "meta/tb_ui_view.h"

namespace {

// Drives the pause popup on a running level 6 by tapping its buttons and stepping time until the
// game state, a scene or an icon changes. Pause() leaves the popup just opening and PauseAndWait()
// leaves it in and unlocked, and each case starts from one of the two. The results are read from
// shared state: Config, eng::Prefs, the time scale and the singletons' instances. Settings the
// popup should show must therefore be stored before it opens.
class PausePopupTest : public ResultPopupFixture {
  protected:
    /// Level 6 paused by its pause button; returns the popup as it opens.
    PausePopup2* Pause() {
        GamePlayManager* gpm = StartLevel(6);
        // The result is dropped on purpose: asking clears the sounds heard so far, so a later
        // count of 1 belongs to the pause alone.
        Played("sfx_popup");
        TapButton(gpm->btnPause);
        // EXPECT rather than ASSERT, because a GoogleTest ASSERT can only be used in a function
        // returning void.
        EXPECT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::PAUSE; }, 1));
        return PausePopup2::instance.get();
    }
    /// Pause, then wait until the panel has come in and the popup is unlocked.
    PausePopup2* PauseAndWait() {
        PausePopup2* pause = Pause();
        EXPECT_NE(pause, nullptr);
        EXPECT_TRUE(WaitUntilIn(pause->btnClose, 1.5));
        EXPECT_FALSE(Shown(pause->lockGroup));
        return pause;
    }
};

TEST_F(PausePopupTest, OpensLockedPanelFirstThenTheCloseButtonAndUnlocksWhenTheyAreIn) {
    PausePopup2* pause = Pause();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(Played("sfx_popup"), 1);
    EXPECT_EQ(pause->level, 6);
    EXPECT_TRUE(Shown(pause->lockGroup));
    EXPECT_TRUE(GameLevelManager::instance->isPause);
    EXPECT_FALSE(Shown(pause->popup));

    // Watch gives the time at which each condition was first seen. One that is not met within the
    // second has no entry, so the counts are checked before operator[], which would insert a zero.
    auto t = Watch({{"popup", [&] { return Shown(pause->popup); }},
                    {"close", [&] { return Shown(pause->btnClose); }},
                    {"unlocked", [&] { return !Shown(pause->lockGroup); }}},
                   1);
    ASSERT_TRUE(t.count("popup") && t.count("close") && t.count("unlocked"));
    EXPECT_NEAR(t["popup"], 0.1, kFrameSlack);
    EXPECT_NEAR(t["close"], 0.3, kFrameSlack);
    // The panel's show animation (0.3 s) and its 0.1 s margin.
    EXPECT_NEAR(t["unlocked"] - t["popup"], 0.4, 2 * kFrameSlack);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PAUSE);
}

TEST_F(PausePopupTest, ResumeWaitsForTheHideThenUnpausesAtFullSpeed) {
    PausePopup2* pause = PauseAndWait();
    // Slowed first so that the final check for 1 proves the resume restores the speed; left at 1
    // it would pass either way.
    eng::Time::SetTimeScale(0.5f);
    TapButton(pause->btnClose);
    Step(0.35);  // the press animation: the panel is hiding, still paused
    // The popup has already noted what to do after the hide, while the game state is still PAUSE.
    EXPECT_EQ(pause->stateClosePopup, PausePopup2::STATE_CLOSEPOPUP::CONTINNUE);
    EXPECT_TRUE(Shown(pause->lockGroup));
    EXPECT_TRUE(Shown(pause->popup));
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PAUSE);

    ASSERT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::PLAYING; }, 1));
    EXPECT_FALSE(Shown(pause->gameObject()));
    EXPECT_FALSE(Shown(pause->popup));
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(GameLevelManager::instance->isPause);
}

TEST_F(PausePopupTest, IdleGiftComesBackAfterAResume) {
    PausePopup2* pause = PauseAndWait();
    Press(pause->btnClose);
    ASSERT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::PLAYING; }, 1));
    GameLevelManager* board = GameLevelManager::instance.get();
    // 59.9 plus the 0.2 s step crosses 60 without playing a whole minute, and only if the idle
    // clock runs again after the resume.
    board->playTime = 59.9f;  // idle for a minute
    Step(0.2);
    EXPECT_TRUE(board->isShow);
    EXPECT_TRUE(Shown(GamePlayManager::instance->gift.get()));
}

// ---- Switches ----------------------------------------------------------------------------------

struct SwitchCase {
    // Becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Pointers to members, since the cases are built before any popup exists; the test applies
    // them to the live one with ->*.
    eng::Ref<TBUIButton> PausePopup2::*button;
    eng::Ref<eng::Image> PausePopup2::*icon;
    std::shared_ptr<const eng::Sprite> PausePopup2::*onSprite;
    std::shared_ptr<const eng::Sprite> PausePopup2::*offSprite;
    bool* flag;
    const char* key;
    /// What the music manager reports when switched off and on ("" for nothing).
    const char* offClip;
    const char* onClip;
};

class PauseSwitch : public PausePopupTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(PauseSwitch, FlipsTheStoredSettingAndItsIcon) {
    const SwitchCase& c = GetParam();
    PausePopup2* pause = PauseAndWait();
    // The parentheses are needed: a plain .get() would bind to c.icon before ->* is applied.
    eng::Image* icon = (pause->*c.icon).get();
    // Without this, two unset sprites would compare equal and the icon checks would prove nothing.
    ASSERT_TRUE(pause->*c.onSprite && pause->*c.offSprite);
    // The case relies on the switch starting on: the first press turns it off, the second on
    // again.
    EXPECT_EQ(icon->sprite, pause->*c.onSprite);

    Played("");
    Press(pause->*c.button);
    EXPECT_FALSE(*c.flag);
    // The default of -1 is neither 0 nor 1, so a key that was not written fails the check.
    EXPECT_EQ(eng::Prefs::GetInt(c.key, -1), 0);
    EXPECT_EQ(icon->sprite, pause->*c.offSprite);
    // Tests the first character: "" skips the check, as for sound, while music expects exactly one
    // "music:stop".
    if (*c.offClip) {
        EXPECT_EQ(Played(c.offClip), 1);
    }

    Played("");
    Press(pause->*c.button);
    EXPECT_TRUE(*c.flag);
    EXPECT_EQ(eng::Prefs::GetInt(c.key, -1), 1);
    EXPECT_EQ(icon->sprite, pause->*c.onSprite);
    if (*c.onClip) {
        EXPECT_EQ(Played(c.onClip), 1);
    }
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PAUSE);  // the popup stays open
}

INSTANTIATE_TEST_SUITE_P(
    Switches, PauseSwitch,
    ::testing::Values(SwitchCase{"sound", &PausePopup2::btnSound, &PausePopup2::iconSound,
                                 &PausePopup2::soundOn, &PausePopup2::soundOff, &Config::isSound,
                                 "sound", "", ""},
                      SwitchCase{"music", &PausePopup2::btnMusic, &PausePopup2::iconMusic,
                                 &PausePopup2::musicOn, &PausePopup2::musicOff, &Config::isMusic,
                                 "music", "music:stop", "music:start"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both settings are stored as 0 before the level starts, so the off icons can only come from
// reading them, not from a press.
TEST_F(PausePopupTest, IconsShowTheStoredSwitchesWhenOpened) {
    eng::Prefs::SetInt("sound", 0);
    eng::Prefs::SetInt("music", 0);
    PausePopup2* pause = PauseAndWait();
    EXPECT_EQ(pause->iconSound->sprite, pause->soundOff);
    EXPECT_EQ(pause->iconMusic->sprite, pause->musicOff);
}

// ---- Leaving -----------------------------------------------------------------------------------

struct LeaveCase {
    // Serves as the test's name and as the selector: "btnRestart" picks restart, and another
    // string picks home.
    const char* button;
    const char* scene;
};

class PauseLeave : public PausePopupTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PauseLeave, LeavesAtOnceAtFullSpeed) {
    const LeaveCase& c = GetParam();
    PausePopup2* pause = PauseAndWait();
    eng::Time::SetTimeScale(0.5f);
    // A Ref tests false once its object is destroyed, which is how the wait below learns that the
    // old play screen has gone.
    eng::Ref<GamePlayManager> old = GamePlayManager::instance;
    const bool restart = std::string(c.button) == "btnRestart";
    TapButton(restart ? pause->btnRestart : pause->btnHome);
    ASSERT_TRUE(StepUntil([&] { return !old; }, 1));
    EXPECT_EQ(eng::Time::timeScale(), 1);
    runner.Frames(1);
    EXPECT_EQ(ActiveScene(), c.scene);
    // Only the restart leads to a play screen, and it must come back on the same level.
    if (restart) {
        EXPECT_EQ(GamePlayManager::instance->level, 6);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, PauseLeave,
                         ::testing::Values(LeaveCase{"btnRestart", "Play"},
                                           LeaveCase{"btnHome", "Menu"}),
                         [](const auto& info) { return std::string(info.param.button); });

// Restarting from the pause asks the ad layer for an interstitial.
TEST_F(PausePopupTest, RestartAsksForAnInterstitial) {
    EveryInterstitial ads("pause");
    PausePopup2* pause = PauseAndWait();
    EveryInterstitial::Shown();  // whatever came before
    eng::Ref<GamePlayManager> old = GamePlayManager::instance;
    TapButton(pause->btnRestart);
    // Waits for both halves of the reload, the old screen gone and a new one registered, before
    // the ads are counted.
    ASSERT_TRUE(StepUntil([&] { return !old && GamePlayManager::instance; }, 1));
    Step(0.5);
    EXPECT_EQ(EveryInterstitial::Shown(), 1);
}

TEST_F(PausePopupTest, RateAsksForTheRatingPopupHalfASecondLater) {
    PausePopup2* pause = PauseAndWait();
    TapButton(pause->btnRate);
    Step(0.7);
    // The tap's own animation comes before the half second, so at 0.7 s the count is still 0; at
    // 0.9 s it must be 1.
    EXPECT_EQ(GamePlayManager::instance->ratePopup->countOpenRatePopup, 0);
    Step(0.2);
    EXPECT_EQ(GamePlayManager::instance->ratePopup->countOpenRatePopup, 1);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PAUSE);
}

}  // namespace
