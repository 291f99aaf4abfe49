// The win popup on the play screen: coins by stars, the entrance timings, the multiplier bar and
// the two claims, the stars and chest stars it records, and the action panel.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "meta/every_interstitial.h"
#include "meta/held_back_videos.h"
#include "meta/result_popup_fixture.h"
#include "meta/tb_ui_view.h"
#include "meta/win_popup2.h"

namespace {

// Wins level 10 through the running game, then checks the popup by stepping frames and polling
// what is shown. Tests reach the popup through its static instance and share one path: start the
// level, set any stored stars or coins, win, wait for a button, tap it, and compare Config's
// balance with the one read before the tap. The parameterised suites further down derive from this
// fixture, so each row repeats that path with other numbers. Order matters: stored values have to
// be in place before the win or claim that reads them.
class WinPopupTest : public ResultPopupFixture {
  protected:
    /// Level 10 won with `stars`; returns the popup once both claim buttons are in.
    WinPopup2* WinAndWaitForClaims(int stars = 3) {
        StartLevel(10);
        WinLevel10(stars);
        WinPopup2* win = WinPopup2::instance.get();
        EXPECT_NE(win, nullptr);
        // The plain claim comes in 0.3 s after the video button, so waiting for it covers both. By
        // then the bar has been moving for that long and the pointer is no longer at 0.
        EXPECT_TRUE(WaitUntilIn(win->btnClaim, 2));
        return win;
    }
    /// Runs frames until the pointer is inside [lo, hi] moving up (or down).
    bool WaitForPointer(WinPopup2* win, float lo, float hi, bool rising) {
        // Starts at the present value, so a match needs movement since the call: a poll that sees
        // the same value counts as neither rising nor falling.
        float last = win->sliderReward->value();
        return StepUntil(
            [&] {
                const float v = win->sliderReward->value();
                const bool ok = v >= lo && v <= hi && (rising ? v > last : v < last);
                // Updated on every poll, matching or not, and after the comparison. The direction
                // is therefore judged between two consecutive polls; assigning earlier would make
                // v equal last and no poll could match.
                last = v;
                return ok;
            },
            3);
    }
};

// ---- Opening, by stars -------------------------------------------------------------------------

struct StarCase {
    int stars;
    int coins;
    const char* plain;
    // Label text at the opening, before the bar moves: the coins times the starting multiplier of
    // 2, so 5 coins read "+10".
    const char* video;
    /// Seconds from the opening to the video button and the moving bar.
    double videoButtonAt;
};

class WinByStars : public WinPopupTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(WinByStars, PaysByStarsAndBringsTheVideoButtonFirstAndTheClaim03SecondsLater) {
    const StarCase& c = GetParam();
    StartLevel(10);
    // Called for its side effect, with the result dropped: the count starts afresh here, so the
    // later check sees just the pops of this win, one per star.
    Played("winstarPop");
    WinLevel10(c.stars);
    WinPopup2* win = WinPopup2::instance.get();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->level, 10);
    EXPECT_EQ(win->countStar, c.stars);
    EXPECT_EQ(win->coinValue, c.coins);
    EXPECT_EQ(LogExact(eng::LogLevel::Log, "coinValue " + std::to_string(c.coins)), 1);
    EXPECT_EQ(win->xReward, 2);
    EXPECT_EQ(win->txtClaimCoin->text, c.plain);
    EXPECT_EQ(win->txtClaimxRewardCoin->text, c.video);
    // Straight after the win the lock layer is already up while the panel is still hidden; the
    // panel follows at 0.1 s.
    EXPECT_TRUE(Shown(win->lockGroup));
    EXPECT_FALSE(Shown(win->popupReward));

    // Records when each condition first held, in seconds from the win. The 1.6 s window leaves
    // room for the latest entry, the claim of a three-star win at 0.8 + 0.3 = 1.1 s.
    auto t = Watch({{"panel", [&] { return Shown(win->popupReward); }},
                    {"star1", [&] { return Shown(win->listStars[0].get()); }},
                    {"star2", [&] { return Shown(win->listStars[1].get()); }},
                    {"star3", [&] { return Shown(win->listStars[2].get()); }},
                    {"video", [&] { return Shown(win->btnClaimxReward); }},
                    {"unlocked", [&] { return !Shown(win->lockGroup); }},
                    {"claim", [&] { return Shown(win->btnClaim); }}},
                   1.6);
    // A condition that did not hold within the window has no entry, so presence is checked before
    // any time is read.
    ASSERT_TRUE(t.count("panel") && t.count("video") && t.count("claim") && t.count("unlocked"));
    EXPECT_NEAR(t["panel"], 0.1, kFrameSlack);
    for (int i = 0; i < 3; ++i) {
        const std::string star = "star" + std::to_string(i + 1);
        if (i < c.stars) {
            ASSERT_TRUE(t.count(star)) << star;
            // Stars come in 0.1 s apart from 0.5 s on: 0.5, 0.6 and 0.7 for a three-star win.
            EXPECT_NEAR(t[star], 0.5 + 0.1 * i, kFrameSlack) << star;
        } else {
            EXPECT_FALSE(t.count(star)) << star;
        }
    }
    EXPECT_EQ(Played("winstarPop"), c.stars);
    EXPECT_NEAR(t["video"], c.videoButtonAt, kFrameSlack);
    EXPECT_NEAR(t["unlocked"], c.videoButtonAt, kFrameSlack);
    EXPECT_NEAR(t["claim"] - t["video"], 0.3, kFrameSlack);

    // The bar moves and the video label follows it.
    EXPECT_TRUE(win->IsSliderMoving());
    // Compared with the current xReward and not a fixed number, because the pointer has been
    // moving since the video button came in. The plain label stays at the bare coins.
    EXPECT_EQ(win->txtClaimxRewardCoin->text, "+" + std::to_string(c.coins * win->xReward));
    EXPECT_EQ(win->txtClaimCoin->text, c.plain);
}

// The video button follows the last star by 0.1 s: three stars end at 0.7, so it comes at 0.8.
// With no stars it still comes at 0.6, the same as with one.
INSTANTIATE_TEST_SUITE_P(
    Stars, WinByStars,
    ::testing::Values(StarCase{0, 0, "+0", "+0", 0.6}, StarCase{1, 2, "+2", "+4", 0.6},
                      StarCase{2, 3, "+3", "+6", 0.7}, StarCase{3, 5, "+5", "+10", 0.8}),
    [](const auto& info) { return std::to_string(info.param.stars) + "stars"; });

// ---- Multiplier bar ----------------------------------------------------------------------------

TEST_F(WinPopupTest, PointerSweepsTheBarBackAndForthOncePerSecond) {
    StartLevel(10);
    WinLevel10(3);
    WinPopup2* win = WinPopup2::instance.get();
    // Waits for the bar itself and not for the claims: the claim comes 0.3 s after the bar starts,
    // too late to see the pointer at 0.
    ASSERT_TRUE(StepUntil([&] { return win->IsSliderMoving(); }, 2));
    EXPECT_NEAR(win->sliderReward->value(), 0, 0.02f);
    Step(0.5);
    EXPECT_NEAR(win->sliderReward->value(), 0.5f, 0.02f);
    // The pointer covers the bar in one second, so a round trip takes two. After 0.5 + 0.75 = 1.25
    // s it has turned at 1 and come back 0.25, to 0.75; after 2 s it is at 0 again.
    Step(0.75);
    EXPECT_NEAR(win->sliderReward->value(), 0.75f, 0.02f);  // on its way back
    Step(0.75);
    EXPECT_NEAR(win->sliderReward->value(), 0, 0.02f);
}

TEST_F(WinPopupTest, VideoLabelReadsTheZoneUnderThePointer) {
    WinPopup2* win = WinAndWaitForClaims(3);
    // Neighbouring values bracket each border between zones: 0.239 still reads 3 and 0.24 reads 4.
    // The zones run 2, 3, 4, 5, 4, 3, 2, and a border value belongs to the zone on its right, so
    // 0.6 is already 4.
    struct Edge {
        float v;
        int x;
    } edges[] = {{0, 2},      {0.113f, 2}, {0.114f, 3}, {0.239f, 3}, {0.24f, 4},
                 {0.399f, 4}, {0.4f, 5},   {0.599f, 5}, {0.6f, 4},   {0.759f, 4},
                 {0.76f, 3},  {0.885f, 3}, {0.886f, 2}, {1, 2}};
    for (const Edge& e : edges) {
        win->sliderReward->SetValue(e.v);
        // Called directly, with no frame stepped in between, so the running bar cannot move the
        // pointer off the value under test.
        win->Slider_UpdateValue();
        EXPECT_EQ(win->xReward, e.x) << e.v;
        EXPECT_EQ(win->txtClaimxRewardCoin->text, "+" + std::to_string(5 * e.x)) << e.v;
    }
}

TEST_F(WinPopupTest, ThePointerNeverCoversAZoneLabel) {
    WinPopup2* win = WinAndWaitForClaims(3);
    eng::Transform* bar = win->sliderReward->transform();
    eng::Transform* zones = bar->Find("zones");
    ASSERT_NE(zones, nullptr);
    std::vector<eng::RectTransform*> labels;
    for (int i = 0; i < zones->childCount(); ++i)
        if (eng::Transform* label = zones->GetChild(i)->Find("label"))
            labels.push_back(label->gameObject()->rectTransform());
    // One label for each of the seven zones. Without this check a renamed or missing label would
    // drop out of the list and the overlap test would pass without looking at it.
    ASSERT_EQ(labels.size(), 7u);
    eng::Transform* handle = win->sliderReward->handleRect.get();
    ASSERT_NE(handle, nullptr);
    std::vector<eng::RectTransform*> needle;
    // The order counts: needle[0] is used below as the marker.
    for (const char* part : {"marker", "pointer"}) {
        eng::Transform* t = handle->Find(part);
        ASSERT_NE(t, nullptr) << part;
        needle.push_back(t->gameObject()->rectTransform());
    }

    bool sawMarkerOverAZone = false;
    // 201 positions 0.005 apart, both ends of the bar included.
    for (int step = 0; step <= 200; ++step) {
        const float v = float(step) / 200;
        win->sliderReward->SetValue(v);
        win->Slider_UpdateValue();
        for (eng::RectTransform* part : needle) {
            const eng::Rect r = part->WorldRect();
            for (eng::RectTransform* label : labels)
                EXPECT_FALSE(r.Overlaps(label->WorldRect()))
                    << part->gameObject()->name() << " over "
                    << label->GetComponent<eng::Text>()->text << " at " << v;
        }
        // The marker still reaches into the zones: the pointer shows which zone it is in.
        const eng::Rect m = needle[0]->WorldRect();
        for (int i = 0; i < zones->childCount(); ++i)
            if (m.Overlaps(zones->GetChild(i)->gameObject()->rectTransform()->WorldRect()))
                sawMarkerOverAZone = true;
    }
    EXPECT_TRUE(sawMarkerOverAZone);
}

// ---- Claims ------------------------------------------------------------------------------------

struct PressCase {
    const char* zone;
    // The range lies well inside its zone, so a frame's movement between the match and the tap
    // does not carry the pointer over a border: x5 spans 0.4 to 0.6, and the tap is made between
    // 0.45 and 0.55.
    float lo, hi;
    bool rising;
    int paid;  // 5 coins × the zone's multiplier
};

class WinVideoClaim : public WinPopupTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(WinVideoClaim, PaysTheMultiplierUnderThePointerAtThePress) {
    const PressCase& c = GetParam();
    WinPopup2* win = WinAndWaitForClaims(3);
    const int before = Config::currCoin;
    ASSERT_TRUE(WaitForPointer(win, c.lo, c.hi, c.rising)) << c.zone;

    // Taps without waiting out the press animation, so the checks below see the state at the press
    // itself.
    TapButton(win->btnClaimxReward);
    // At the press: locked and the pointer stopped, nothing paid yet.
    const float frozen = win->sliderReward->value();
    EXPECT_FALSE(win->IsSliderMoving());
    EXPECT_TRUE(Shown(win->lockGroup));
    EXPECT_EQ(Config::currCoin, before);

    Step(0.4);  // the press animation, then the video (completed inside the request)
    EXPECT_EQ(win->sliderReward->value(), frozen);
    EXPECT_EQ(Config::currCoin, before + c.paid) << c.zone;
    EXPECT_EQ(Config::GetCoin(), before + c.paid);
}

// Each range is chosen so that a multiplier read 0.3 s after the press would differ. From x5
// rising the pointer would reach 0.75 to 0.85, which is x4 or x3; from x2 rising it would reach
// 0.32 to 0.38, which is x4.
INSTANTIATE_TEST_SUITE_P(Zones, WinVideoClaim,
                         ::testing::Values(PressCase{"x5 rising", 0.45f, 0.55f, true, 25},
                                           // 0.3 s later the pointer would be back in x5
                                           PressCase{"x3 falling", 0.80f, 0.86f, false, 15},
                                           PressCase{"x2 rising", 0.02f, 0.08f, true, 10}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "x5 rising" becomes "x5_rising".
                             std::string name = info.param.zone;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(WinPopupTest, PlainClaimPaysOnceAndTheActionPanelFollows) {
    WinPopup2* win = WinAndWaitForClaims(3);
    const int before = Config::currCoin;
    TapButton(win->btnClaim);
    auto t = Watch({{"paid", [&] { return Config::currCoin != before; }}}, 0.45);
    // Paid after the press animation; locked and the pointer stopped from then on, so presses
    // while the panel hides go nowhere.
    ASSERT_TRUE(t.count("paid"));
    EXPECT_EQ(Config::currCoin, before + 5);
    EXPECT_TRUE(Shown(win->lockGroup));
    EXPECT_FALSE(win->IsSliderMoving());
    // Clears the click of the claim just made, so the zero expected below speaks for the two
    // further taps alone.
    Played("click2");
    TapButton(win->btnClaim);
    TapButton(win->btnClaimxReward);
    EXPECT_EQ(Played("click2"), 0);  // the lock layer swallowed both

    // A second timeline with its own zero, which depends on where the first one ended. The checks
    // therefore compare its times with each other; the 3 s window has to hold the home button's
    // 2.0 s wait as well.
    auto rest = Watch({{"hidden", [&] { return !Shown(win->popupReward); }},
                       {"action", [&] { return Shown(win->popupAction); }},
                       {"next", [&] { return Shown(win->btnNextLevel); }},
                       {"unlocked", [&] { return !Shown(win->lockGroup); }},
                       {"home", [&] { return Shown(win->btnHome); }}},
                      3);
    ASSERT_TRUE(rest.count("hidden") && rest.count("next") && rest.count("home"));
    EXPECT_NEAR(rest["action"], rest["hidden"], kFrameSlack);
    EXPECT_NEAR(rest["next"] - rest["hidden"], 0.1, kFrameSlack);
    EXPECT_NEAR(rest["unlocked"], rest["next"], kFrameSlack);
    EXPECT_NEAR(rest["home"] - rest["next"], 2.0, kFrameSlack);
    EXPECT_EQ(Config::GetCoin(), before + 5);
    EXPECT_TRUE(Shown(win->gameObject()));
}

TEST_F(WinPopupTest, FailedVideoPaysNothingAndLeavesBothClaimsWithTheBarStopped) {
    MakeVideosFail();
    WinPopup2* win = WinAndWaitForClaims(3);
    const int before = Config::currCoin;
    // Stops the pointer in x5, so the label is known to read "+25" after the failure.
    ASSERT_TRUE(WaitForPointer(win, 0.45f, 0.55f, true));
    TapButton(win->btnClaimxReward);
    const float frozen = win->sliderReward->value();

    ASSERT_TRUE(StepUntil([] { return HasToast("Claim Reward Fail!"); }, 2));
    EXPECT_FALSE(Shown(win->lockGroup));
    EXPECT_EQ(Config::currCoin, before);
    // A bar set going again would travel half its length in this time, so an unchanged value shows
    // that it stays stopped.
    Step(0.5);
    EXPECT_FALSE(win->IsSliderMoving());
    EXPECT_EQ(win->sliderReward->value(), frozen);
    EXPECT_EQ(win->txtClaimxRewardCoin->text, "+25");
    EXPECT_TRUE(Shown(win->popupReward));

    Press(win->btnClaim);
    EXPECT_EQ(Config::currCoin, before + 5);
}

// ---- Stars and chest ---------------------------------------------------------------------------

struct ChestCase {
    int best, stars, chestBefore, chestAfter;
};

class WinChestStars : public WinPopupTest, public ::testing::WithParamInterface<ChestCase> {};

TEST_P(WinChestStars, ChestGainsTheImprovementOfTheLevelsBestWithinZeroToFifteen) {
    const ChestCase& c = GetParam();
    // The level is started first; the best and the chest count are then set, before the win that
    // reads the one and changes the other.
    ReplayLevel(10, 20);
    Config::SetLevelStar(10, c.best);
    Config::SetChestCountStar(c.chestBefore);
    WinLevel10(c.stars);
    // The raw difference, which may be negative: best 3 and won 1 give -2, taking a chest of 5 to
    // 3 and a chest of 1 to 0, not -1. The stored best does not drop with it. At the upper end 14
    // + 3 stops at 15.
    EXPECT_EQ(WinPopup2::instance->addStar, c.stars - c.best);
    EXPECT_EQ(Config::LevelStar(10), std::max(c.best, c.stars));
    EXPECT_EQ(Config::GetChestCountStar(), c.chestAfter);
    EXPECT_EQ(eng::Prefs::GetInt("chest_countStar"), c.chestAfter);
}

INSTANTIATE_TEST_SUITE_P(Replays, WinChestStars,
                         ::testing::Values(ChestCase{3, 1, 5, 3},     // a replay below the best
                                           ChestCase{3, 1, 1, 0},     // never below none
                                           ChestCase{1, 3, 2, 4},     // an improvement
                                           ChestCase{0, 3, 14, 15}),  // at most 15
                         [](const auto& info) {
                             const ChestCase& c = info.param;
                             return "best" + std::to_string(c.best) + "won" +
                                    std::to_string(c.stars) + "chest" +
                                    std::to_string(c.chestBefore);
                         });

// ---- Leaving -----------------------------------------------------------------------------------

TEST_F(WinPopupTest, NextLevelReloadsPlayAtTheNextLevel) {
    WinPopup2* win = WinAndWaitForClaims(3);
    Press(win->btnClaim);
    ASSERT_TRUE(WaitUntilIn(win->btnNextLevel, 2));
    // The reference turns false once the old controller is destroyed. Waiting for that and for a
    // set instance tells the new controller from the old one, whose scene is also "Play".
    eng::Ref<GamePlayManager> old = GamePlayManager::instance;
    Press(win->btnNextLevel);
    ASSERT_TRUE(StepUntil([&] { return !old && GamePlayManager::instance; }, 1));
    // One more frame, so the new controller's start-up has run before its level is read.
    runner.Frames(1);
    EXPECT_EQ(ActiveScene(), "Play");
    EXPECT_EQ(GamePlayManager::instance->level, 11);
}

// Going on to the next level asks the ad layer for an interstitial.
TEST_F(WinPopupTest, NextLevelAsksForAnInterstitial) {
    EveryInterstitial ads("win");
    WinPopup2* win = WinAndWaitForClaims(3);
    Press(win->btnClaim);
    ASSERT_TRUE(WaitUntilIn(win->btnNextLevel, 2));
    EveryInterstitial::Shown();  // whatever came before
    eng::Ref<GamePlayManager> old = GamePlayManager::instance;
    Press(win->btnNextLevel);
    ASSERT_TRUE(StepUntil([&] { return !old && GamePlayManager::instance; }, 1));
    // Time for a second request to show up too, since exactly one is expected.
    Step(0.5);
    EXPECT_EQ(EveryInterstitial::Shown(), 1);
}

TEST_F(WinPopupTest, HomeComesTwoSecondsAfterNextAndLoadsTheMenu) {
    WinPopup2* win = WinAndWaitForClaims(3);
    Press(win->btnClaim);
    // Home comes 2 s after the next button, which itself waits for the panel to hide, hence a
    // longer limit than for the next button.
    ASSERT_TRUE(WaitUntilIn(win->btnHome, 3));
    Press(win->btnHome);
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Menu"; }, 1));
}

TEST_F(WinPopupTest, InstanceIsSetWhenThePopupIsBuiltAndDiesWithTheScene) {
    GamePlayManager* gpm = StartLevel(10);
    // Set already at the start of the level, while the popup is still inactive and nothing has
    // been won.
    ASSERT_TRUE(WinPopup2::instance);
    EXPECT_EQ(WinPopup2::instance.get(), gpm->winPopup.get());
    EXPECT_FALSE(WinPopup2::instance->gameObject()->activeSelf());
    eng::SceneManager::LoadScene("Menu");
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Menu"; }, 1));
    EXPECT_FALSE(WinPopup2::instance);
}

}  // namespace

namespace {

// ---- The won level's own best feeds the chest
// ----------------------------------------------------

struct SelectedCase {
    const char* name;
    int selected;      // Config::currSelectLevel left by an earlier visit of the level list
    int selectedBest;  // that level's best
    int wonBest;       // the won level's best before the win
    int chestAfter;
};

class WinChestCountsTheWonLevel : public WinPopupTest,
                                  public ::testing::WithParamInterface<SelectedCase> {};

TEST_P(WinChestCountsTheWonLevel, WhateverLevelWasSelectedBefore) {
    const SelectedCase& c = GetParam();
    Config::SetLevelStar(c.selected, c.selectedBest);
    // A best of 0 is left unwritten, so the level has no star record from this test before the
    // win.
    if (c.wonBest > 0) Config::SetLevelStar(10, c.wonBest);
    Config::SetChestCountStar(4);
    // Played through Play from the menu: the stored level, not the list's choice.
    StartLevel(10);
    // Set after the start, so the other level's number is in place when the win is recorded.
    Config::currSelectLevel = c.selected;
    WinLevel10(3);
    EXPECT_EQ(WinPopup2::instance->addStar, 3 - c.wonBest);
    EXPECT_EQ(Config::GetChestCountStar(), c.chestAfter);
}

// In each row the selected level's best would give another chest count. The first gains 3 - 0 and
// goes from 4 to 7, where the selected level's best of 3 would leave it at 4; the second gives 6
// and not 5, the third 4 and not 7.
INSTANTIATE_TEST_SUITE_P(AfterALaunchOrTheList, WinChestCountsTheWonLevel,
                         ::testing::Values(SelectedCase{"launch_level1_best3", 1, 3, 0, 7},
                                           SelectedCase{"list_level5_best2_then_home", 5, 2, 1, 6},
                                           SelectedCase{"list_level5_best0_won_best3", 5, 0, 3, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- One reward per win -------------------------------------------------------------------------

class WinOneClaim : public WinPopupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WinOneClaim, ThePlainAndTheVideoClaimExcludeEachOtherFromTheFirstTap) {
    const bool plainFirst = GetParam();
    WinPopup2* win = WinAndWaitForClaims(3);
    const int before = Config::currCoin;
    // The second tap comes 16 frames after the first, while the first press still animates.
    TapButton(plainFirst ? win->btnClaim : win->btnClaimxReward);
    runner.Frames(16);
    TapButton(plainFirst ? win->btnClaimxReward : win->btnClaim);
    ASSERT_TRUE(StepUntil([&] { return !Shown(win->popupReward); }, 3));
    // Leaves time for a late second payment to reach the balance before it is compared.
    Step(0.5);
    // xReward can be read this late because the press stopped the bar, so it still holds the
    // multiplier that was paid.
    EXPECT_EQ(Config::GetCoin() - before, plainFirst ? 5 : 5 * win->xReward);
    EXPECT_EQ(Config::currCoin, Config::GetCoin());
}

INSTANTIATE_TEST_SUITE_P(FirstTap, WinOneClaim, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "ClaimThenVideo" : "VideoThenClaim");
});

TEST_F(WinPopupTest, AClaimAtTheTopOfTheBalanceHoldsAtTheLargestBalance) {
    WinPopup2* win = WinAndWaitForClaims(3);
    // Two below the largest value, so the 5 coins would pass it by 3; the balance has to stop at
    // the maximum and not wrap round.
    Config::SetCoin(INT32_MAX - 2);
    Press(win->btnClaim);
    EXPECT_EQ(Config::GetCoin(), INT32_MAX);
    EXPECT_EQ(Config::currCoin, INT32_MAX);
}

// A held-back video answers nothing: both claims are the player's again, with a notice.
TEST_F(WinPopupTest, AHeldBackVideoClaimHandsTheChoiceBack) {
    HeldBackVideos heldBack("win");
    WinPopup2* win = WinAndWaitForClaims(3);
    const int before = Config::currCoin;
    TapButton(win->btnClaimxReward);
    ASSERT_TRUE(StepUntil([] { return HasToast("No Video Available!"); }, 1));
    EXPECT_FALSE(Shown(win->lockGroup));
    EXPECT_EQ(Config::currCoin, before);
    Step(0.5);
    Press(win->btnClaim);
    // The gain is exactly the plain 5 coins, so the unanswered video has added nothing in the
    // meantime.
    EXPECT_EQ(Config::GetCoin(), before + 5);
}

}  // namespace
