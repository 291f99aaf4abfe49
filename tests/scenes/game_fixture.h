// A fresh engine running the game's real scenes on the headless runner, with the fixture
// levels of tests/fixtures/flow over the shipped assets and the ad layer on channel NONE (a
// rewarded video or an interstitial completes inside the request). Helpers boot to a scene,
// step time, press buttons and tap tiles through the platform's input, and read the log.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/ad_data.h"
#include "ads/admob_manager.h"
#include "ads/qvr_bridge.h"
#include "ads/qvr_global.h"
#include "ads/qvr_velk_ad_manager.h"
#include "core/game_level_manager.h"
#include "core/item_tile.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/headless_runner.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/ui/event_system.h"
#include "flow/game_play_manager.h"
#include "flow/load_scene_manager.h"
#include "flow/menu_manager.h"
#include "flow/pre_load_scene_manager.h"
#include "meta/tb_ui_button.h"
#include "scenes/game/game_scenes.h"
#include "scenes/game/game_statics.h"
#include "sound/music_manager.h"
#include "sound/sound_manager.h"
#include "state/config.h"

class GameFixture : public ::testing::Test {
  protected:
    GameFixture() {
        ResetGameStatics();
        eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS, FRUITSTACK_TEST_FIXTURES "/flow");
        RegisterGameScenes();
        QVRAdManager::QVRVelkAdManager::channelOverride = QVRType::Channel::NONE;
        // The first scene switches the log off; the tests read it all the same.
        eng::Debug::SetCapture(true);
        eng::Debug::SetCaptureWhileDisabled(true);
        eng::Debug::TakeCaptured();
    }
    ~GameFixture() override {
        eng::Debug::SetCaptureWhileDisabled(false);
        eng::Debug::SetCapture(false);
        // The log is on again for the tests after this one in the same program.
        eng::Debug::SetEnabled(true);
        ResetGameStatics();
    }

    static std::string ActiveScene() {
        eng::Scene* s = eng::SceneManager::GetActiveScene();
        return s ? s->name() : std::string();
    }

    /// Runs frames until `done` holds (true) or `seconds` of real time have passed (false).
    template <class Pred>
    bool StepUntil(Pred done, double seconds = 5) {
        const int frames = int(seconds / runner.frameSeconds()) + 1;
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            runner.Frames(1);
            Collect();
        }
        return done();
    }
    void Step(double seconds) {
        runner.Seconds(seconds);
        Collect();
    }

    /// Launches the game and stops in the loading scene once its start-up has run (the
    /// persistent mirrors are loaded then).
    void BootToLoadScene() {
        runner.Boot(game_scenes::kFirstScene);
        ASSERT_TRUE(
            StepUntil([] { return ActiveScene() == "LoadScene" && LoadSceneManager::instance; }));
        runner.Frames(1);
        Collect();
    }

    /// Launches, then loads "Play" as the menu would and waits for the controller's start-up.
    /// Preference values set before the call are what the player has stored.
    GamePlayManager* StartPlay() {
        BootToLoadScene();
        eng::SceneManager::LoadScene("Play");
        StepUntil([] { return ActiveScene() == "Play" && GamePlayManager::instance; });
        // One more frame: the controller's Start (level load, display build) has run.
        runner.Frames(1);
        Collect();
        return GamePlayManager::instance.get();
    }
    /// StartPlay, then waits until the board has flown in and play has started.
    GamePlayManager* StartPlaying() {
        GamePlayManager* gpm = StartPlay();
        EXPECT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::PLAYING; }, 3));
        return gpm;
    }

    /// Loads "Play" again (next level, replay) and waits for the new controller's start-up.
    GamePlayManager* ReloadPlay() {
        eng::Ref<GamePlayManager> old = GamePlayManager::instance;
        eng::SceneManager::LoadScene("Play");
        EXPECT_TRUE(StepUntil([&] { return !old && GamePlayManager::instance; }, 1));
        runner.Frames(1);
        Collect();
        return GamePlayManager::instance.get();
    }

    /// A click on a UI object through the platform's pointer (press and release at its
    /// centre), then the press animation's time so the completed handlers have run.
    void Press(const eng::Ref<TBUIButton>& button) {
        ASSERT_TRUE(button);
        runner.Tap(eng::EventSystem::ScreenCenter(button->gameObject()));
        Step(0.4);
    }
    void Press(const std::string& path) {
        eng::GameObject* go = eng::GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        runner.Tap(eng::EventSystem::ScreenCenter(go));
        Step(0.4);
    }
    /// A tap on a tile through the platform's pointer.
    void Tap(const ItemTile* tile) {
        ASSERT_NE(tile, nullptr);
        const eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint(tile->transform()->position());
        runner.Tap({s.x, s.y});
        Collect();
    }

    /// The board's tiles that a player can touch now.
    static std::vector<ItemTile*> TouchableTiles() {
        std::vector<ItemTile*> out;
        if (!GameLevelManager::instance) return out;
        for (const auto& t : GameLevelManager::instance->GatherBoardTiles())
            if (t && t->GetTouch_Avaiable() && t->itemTileState == Config::ITEMTILE_STATE::FLOOR)
                out.push_back(t.get());
        return out;
    }
    static int TrayCount() {
        return GameLevelManager::instance ? int(GameLevelManager::instance->listItemSlots.size())
                                          : -1;
    }

    static int Count(Config::ITEMHELP_TYPE t) { return Config::GetCount_ItemHelp(t); }

    /// Log lines written so far at `level` containing `text`.
    int LogCount(eng::LogLevel level, const std::string& text) {
        Collect();
        return int(std::count_if(lines.begin(), lines.end(), [&](const eng::LogLine& l) {
            return l.level == level && l.text.find(text) != std::string::npos;
        }));
    }
    /// Log lines written so far at `level` that read exactly `text`.
    int LogExact(eng::LogLevel level, const std::string& text) {
        Collect();
        return int(std::count_if(lines.begin(), lines.end(), [&](const eng::LogLine& l) {
            return l.level == level && l.text == text;
        }));
    }
    void Collect() {
        for (auto& l : eng::Debug::TakeCaptured()) lines.push_back(std::move(l));
    }

    eng::HeadlessRunner runner;
    std::vector<eng::LogLine> lines;
};
