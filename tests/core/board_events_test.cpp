// The board reports to whichever screen is registered as its BoardEvents, not to the play screen
// by name: a stand-in registered over the running play screen hears the taps, the triple, the win
// and the loss, and the play screen hears none of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "core/board_events.h"

namespace {

using ::testing::ElementsAre;

class RecordingScreen : public eng::Component, public BoardEvents {
  public:
    std::vector<std::string> heard;
    int GetLevel() const override { return 0; }
    bool IsPlayTest() const override { return false; }
    void SetStartPlayingGame() override { heard.push_back("start"); }
    void SetGameWin() override { heard.push_back("win"); }
    void SetGameLose() override { heard.push_back("lose"); }
    void SetSuggestSuccess() override { heard.push_back("suggest"); }
    void SetAddScore() override { heard.push_back("score"); }
    void HideTut1() override { heard.push_back("hideTut1"); }
    void ShowTut2() override { heard.push_back("showTut2"); }
    void HideTut_HandGuide() override { heard.push_back("hand"); }
    void ShowGift() override { heard.push_back("gift"); }
};

class BoardReports : public BoardFixture {
  protected:
    /// Plays `level`, then puts a stand-in in the play screen's place.
    RecordingScreen* PlayWithStandIn(int level) {
        PlayLevel(level);
        EXPECT_EQ(BoardEvents::Current(),
                  static_cast<BoardEvents*>(GamePlayManager::instance.get()));
        auto* screen = eng::GameObject::Create("StandIn")->AddComponent<RecordingScreen>();
        BoardEvents::SetCurrent(screen);
        return screen;
    }
};

TEST_F(BoardReports, TheWinGoesToTheRegisteredScreen) {
    RecordingScreen* screen = PlayWithStandIn(902);  // three tiles of one kind
    for (int i = 0; i < 3; ++i) TapAndLand(TileNamed(i));
    Step(0.6);
    EXPECT_THAT(screen->heard, ElementsAre("hand", "hand", "hand", "score", "win"));
    EXPECT_EQ(LogExact(eng::LogLevel::Error, "GAME WIN"), 1);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING) << "the play screen heard nothing";
}

TEST_F(BoardReports, TheLossGoesToTheRegisteredScreen) {
    RecordingScreen* screen = PlayWithStandIn(905);  // tiles "9" … "17" are touchable
    const int kinds[] = {1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 7; ++i) {
        SetKind(TileNamed(9 + i), kinds[i]);
        TapAndLand(TileNamed(9 + i));
        Step(1.0);
    }
    EXPECT_EQ(screen->heard.back(), "lose");
    EXPECT_EQ(std::count(screen->heard.begin(), screen->heard.end(), "lose"), 1);
    EXPECT_EQ(std::count(screen->heard.begin(), screen->heard.end(), "score"), 0);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING) << "the play screen heard nothing";
}

TEST_F(BoardReports, WithTheScreenGoneTheBoardReportsToNobody) {
    RecordingScreen* screen = PlayWithStandIn(902);
    eng::Destroy(screen->gameObject());
    Step(0.02);
    EXPECT_EQ(BoardEvents::Current(), nullptr);
    for (int i = 0; i < 3; ++i) TapAndLand(TileNamed(i));
    Step(0.6);
    EXPECT_EQ(LogExact(eng::LogLevel::Error, "GAME WIN"), 1);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
}

}  // namespace
