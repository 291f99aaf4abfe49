// The play screen on the headless runner, brought to a win (level 10 of the fixtures: one triple),
// a loss (level 6: seven kinds, one tile of each fills the tray) or a pause, with helpers that
// time when objects appear, tap buttons through the platform's pointer and read the toasts.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ads/sdk_standin.h"
#include "core/star_group.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "meta/notification_popup.h"
#include "meta/tb_ui_view.h"
#include "scenes/game_fixture.h"

class ResultPopupFixture : public GameFixture {
  protected:
    /// Play `level` as the stored current level; the HUD has entered.
    GamePlayManager* StartLevel(int level) {
        eng::Prefs::SetInt("CURR_LEVEL", level);
        GamePlayManager* gpm = StartPlaying();
        Step(0.8);
        return gpm;
    }
    /// Replays `level` chosen in the level list while the stored level is further on.
    GamePlayManager* ReplayLevel(int level, int currentLevel) {
        eng::Prefs::SetInt("CURR_LEVEL", currentLevel);
        Config::isSelectLevel = true;
        Config::currSelectLevel = level;
        GamePlayManager* gpm = StartPlaying();
        Step(0.8);
        return gpm;
    }
    /// Rewarded videos fail: the ad layer on a channel that shows them, over the simulated SDK
    /// failing every show. Call before the game boots.
    void MakeVideosFail() {
        QVRAdManager::QVRVelkAdManager::channelOverride = QVRType::Channel::OPPO;
        InstallSdkStandIn(SdkMode::Sim, 1.0, 7);
    }

    /// Taps the three tiles of the fixture's level 10 and runs frames until the win popup has
    /// opened (the frame the game state turns to WIN). `stars` are held at the win.
    void WinLevel10(int stars = 3) {
        GamePlayManager* gpm = GamePlayManager::instance.get();
        ASSERT_NE(gpm, nullptr);
        gpm->starGroup->currStar = stars;
        std::vector<ItemTile*> tiles = TouchableTiles();
        ASSERT_EQ(tiles.size(), 3u);
        for (ItemTile* t : tiles) Tap(t);
        ASSERT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::WIN; }, 3));
    }
    /// Taps one tile of each of the seven kinds of level 6 and runs frames until the lose popup
    /// has opened.
    void LoseLevel6() {
        std::map<Config::ITEM_TYPE, ItemTile*> one;
        for (ItemTile* t : TouchableTiles()) one.emplace(t->itemData->itemType, t);
        ASSERT_EQ(one.size(), 7u);
        for (auto& [kind, tile] : one) Tap(tile);
        ASSERT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::LOSE; }, 3));
    }

    /// A click on a button through the platform's pointer (two frames), without waiting for
    /// its press animation.
    template <class T>
    void TapButton(const eng::Ref<T>& button) {
        ASSERT_TRUE(button);
        runner.Tap(eng::EventSystem::ScreenCenter(button->gameObject()));
        Collect();
    }

    static bool Shown(const eng::GameObject* go) { return go && go->activeInHierarchy(); }
    static bool Shown(const eng::Ref<eng::GameObject>& go) { return Shown(go.get()); }
    template <class T>
    static bool Shown(const eng::Ref<T>& c) {
        return c && c->gameObject()->activeInHierarchy();
    }

    /// Runs frames until the button is on screen with its entrance animation played. (In the
    /// frame a view starts scaling in from 0 its rect catches every tap on the screen, so taps
    /// wait for the entrance.)
    bool WaitUntilIn(const eng::Ref<TBUIButton>& button, double seconds) {
        return StepUntil(
            [&] {
                if (!Shown(button)) return false;
                TBUIView* view = button->gameObject()->GetComponent<TBUIView>();
                return !view || view->IsVisible();
            },
            seconds);
    }

    /// Runs frames for `seconds` and returns, for each watched name, the seconds of game time
    /// from now to the first frame after which its condition held (absent: it never did).
    std::map<std::string, double> Watch(
        const std::vector<std::pair<std::string, std::function<bool()>>>& conditions,
        double seconds) {
        std::map<std::string, double> seen;
        const double t0 = eng::Time::timeAsDouble();
        const int frames = int(seconds / runner.frameSeconds() + 0.5);
        for (int i = 0; i < frames; ++i) {
            runner.Frames(1);
            Collect();
            for (const auto& [name, holds] : conditions)
                if (!seen.count(name) && holds()) seen[name] = eng::Time::timeAsDouble() - t0;
        }
        return seen;
    }

    /// The texts of the toasts on screen.
    static std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        eng::GameObject* layer = eng::GameObject::Find("NotificationPopup");
        if (!layer) return out;
        for (ItemNotification* item : layer->GetComponentsInChildren<ItemNotification>())
            if (item->txtContent) out.push_back(item->txtContent->text);
        return out;
    }
    static bool HasToast(const std::string& text) {
        const std::vector<std::string> all = Toasts();
        return std::find(all.begin(), all.end(), text) != all.end();
    }

    /// How many times `clip` was played since the last call.
    static int Played(const std::string& clip) {
        const std::vector<std::string> names = SoundManager::TakePlayedNames();
        return int(std::count(names.begin(), names.end(), clip));
    }
};

/// One frame of slack on timings read from frames of 1/60 s.
inline constexpr double kFrameSlack = 1.0 / 60 + 1e-6;
