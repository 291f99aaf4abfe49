// The game's scenes as a launch runs them: the first scene, the loading scene (state loaded,
// music started, menu after 2 s), the minimal menu, and the play scene's objects by name.
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "meta/pause_popup2.h"
#include "meta/tb_ui_view.h"
#include "scene_names.h"
#include "scenes/game_fixture.h"

namespace {

// Walks the launch chain from the first scene through the loading scene and the menu to the play
// scene, and checks what each stop leaves behind. Stored values go into Prefs before the boot,
// because the loading scene's start-up copies them into Config. A scene counts as reached when its
// name is active and, where a controller is read, that controller's instance exists too; one more
// frame then lets its Start run. The parameterised suite at the end plays shipped levels the same
// way.
class BootScenes : public GameFixture {};

TEST_F(BootScenes, LaunchLoadsStateStartsMusicAndShowsTheMenuAfterTwoSeconds) {
    eng::Prefs::SetInt("coin", 250);
    eng::Prefs::SetInt("CURR_LEVEL", 7);
    eng::Prefs::SetInt("piggyBank", 40);
    BootToLoadScene();
    EXPECT_FALSE(eng::Debug::Enabled());  // the first scene switched the log off
    EXPECT_EQ(eng::Time::targetFrameRate(), 60);
    EXPECT_EQ(Config::currCoin, 250);
    EXPECT_EQ(Config::currLevel, 7);
    EXPECT_EQ(Config::currPiggyBankCoin, 40);
    // Taking the list once and searching it keeps the check independent of what else was played
    // and in which order.
    const auto played = SoundManager::TakePlayedNames();
    EXPECT_NE(std::find(played.begin(), played.end(), "music:start"), played.end());

    // The clock is read one frame after the loading scene's start-up was first seen, so the
    // measured wait can be slightly off 2 s; the 0.1 s tolerance absorbs that.
    const double t0 = eng::Time::timeAsDouble();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Menu"; }, 3));
    EXPECT_NEAR(eng::Time::timeAsDouble() - t0, 2.0, 0.1);
    // LogExact rather than LogCount, since a longer line that merely contains "Menu" must not
    // count. The line can be read although the log is off because the fixture captures while
    // disabled.
    EXPECT_EQ(LogExact(eng::LogLevel::Log, "Menu"), 1);  // the scene-change hook names it
}

TEST_F(BootScenes, MusicOffAtLaunchStartsNothing) {
    eng::Prefs::SetInt("music", 0);
    BootToLoadScene();
    const auto played = SoundManager::TakePlayedNames();
    EXPECT_EQ(std::find(played.begin(), played.end(), "music:start"), played.end());
}

TEST_F(BootScenes, LongLivedObjectsAreMadeOnceAndSurviveTheScenes) {
    BootToLoadScene();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Menu"; }, 3));
    // A second scene change after the menu: the objects have to come through both loads, not just
    // the first.
    eng::SceneManager::LoadScene("Play");
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Play"; }));
    const auto& kept = eng::SceneManager::DontDestroyScene()->GetRootGameObjects();
    for (const char* name : {"SoundManager", "MusicManager", "AdmobManager"}) {
        // Exactly one: 0 would mean that a load destroyed the object, 2 that a later scene made it
        // again.
        EXPECT_EQ(
            std::count_if(kept.begin(), kept.end(), [&](auto* g) { return g->name() == name; }), 1)
            << name;
    }
    EXPECT_TRUE(SoundManager::instance);
    EXPECT_TRUE(MusicManager::instance);
    EXPECT_TRUE(AdmobManager::instance);
}

TEST_F(BootScenes, MenuShowsTheLevelAndPlayLoadsThePlayScreen) {
    eng::Prefs::SetInt("CURR_LEVEL", 6);
    BootToLoadScene();
    // The scene's name alone is not enough, as the lines below read the menu through its instance.
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Menu" && MenuManager::instance; }, 3));
    runner.Frames(1);
    MenuManager* menu = MenuManager::instance.get();
    EXPECT_EQ(menu->txtLevel->text, "Level:6");
    EXPECT_FALSE(menu->lockGroup->activeSelf());

    Step(1.0);  // Play is the last button of the menu's entrance
    // Drops the sounds of the boot and the entrance, so a "hideView" found later comes from the
    // press.
    SoundManager::TakePlayedNames();
    Press(menu->btnPlay);
    // The load is asynchronous: the menu may still be up, locked, right after the press.
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Play" && GamePlayManager::instance; }));
    runner.Frames(1);
    EXPECT_EQ(GamePlayManager::instance->level, 6);
    const auto played = SoundManager::TakePlayedNames();
    EXPECT_NE(std::find(played.begin(), played.end(), "hideView"), played.end());
}

TEST_F(BootScenes, MenuLockGroupBlocksWhileThePlaySceneLoads) {
    BootToLoadScene();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Menu" && MenuManager::instance; }, 3));
    runner.Frames(1);
    // Calls the handler directly instead of using Press, which steps 0.4 s and could let the load
    // finish. With no frame in between, the lock is seen in the same moment as the old scene.
    MenuManager::instance->TouchPlay();
    EXPECT_TRUE(MenuManager::instance->lockGroup->activeSelf());
    EXPECT_EQ(ActiveScene(), "Menu");
}

TEST_F(BootScenes, PlaySceneCarriesEveryReferencedObjectUnderItsFieldName) {
    eng::Prefs::SetInt("CURR_LEVEL", 6);
    GamePlayManager* gpm = StartPlay();
    ASSERT_NE(gpm, nullptr);
    for (const auto& [field, go] : PlaySceneReferences(gpm)) {
        // An assertion, not an expectation: the next line dereferences the object. The field name
        // in the message tells which reference is missing.
        ASSERT_NE(go, nullptr) << field;
        EXPECT_EQ(go->name(), field);
    }
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->gameObject()->CompareTag("MainCamera"));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 11.04f);
    EXPECT_FLOAT_EQ(cam->transform()->position().z, -10.0f);
    // The popup roots start hidden.
    EXPECT_FALSE(gpm->pausePopup->gameObject()->activeSelf());
    EXPECT_TRUE(eng::Resources::HasTemplate("HandGuide"));
    EXPECT_TRUE(eng::Resources::HasTemplate("HandGuide2"));
}

// The parameter is the level number, written to CURR_LEVEL before the launch.
class ShippedLevels : public GameFixture, public ::testing::WithParamInterface<int> {};

// The shipped level files (not overlaid by the test fixtures) start play on the real scene.
TEST_P(ShippedLevels, StartPlay) {
    eng::Prefs::SetInt("CURR_LEVEL", GetParam());
    GamePlayManager* gpm = StartPlaying();
    ASSERT_NE(gpm, nullptr);
    EXPECT_EQ(gpm->level, GetParam());
    // StartPlaying only records a failure when its 3 s wait runs out and still returns the
    // controller, so the state is checked here again.
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
    // TouchableTiles is also empty when there is no level manager, so this covers both the manager
    // and a board with at least one free tile.
    EXPECT_FALSE(TouchableTiles().empty());
}

// Gives two separate tests, one for level 7 and one for level 30. A level added here should have
// no file in the flow fixtures, or the fixture's board would be played instead of the shipped one.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevels, ::testing::Values(7, 30));

TEST_F(BootScenes, PlayButtonsCarryTheirAnimatedButtonParts) {
    eng::Prefs::SetInt("CURR_LEVEL", 6);
    GamePlayManager* gpm = StartPlay();
    for (TBUIButton* b : {gpm->btnPause.get(), gpm->btnUndo.get(), gpm->btnSuggest.get(),
                          gpm->btnShuffle.get(), gpm->btnWatchVideo.get(), gpm->btnPigBank.get()}) {
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b->Button(), nullptr) << b->name();
        EXPECT_NE(b->gameObject()->GetComponent<TBUIView>(), nullptr) << b->name();
        // A button can have all its parts and still carry an empty press animation; a length above
        // zero rules that out.
        EXPECT_GT(b->OnPointerClick_TBUIButtonBehavior.GetTotalDuration(), 0.0f) << b->name();
    }
}

}  // namespace
