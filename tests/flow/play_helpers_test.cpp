// The helper buttons on a level where all are unlocked (level 6 of the fixtures: 21 uncovered
// tiles, one triple of each of 7 kinds): spending, the video refill at 0, and the cases where
// nothing is spent.
#include <map>

#include "engine/ui/text.h"
#include "scenes/game_fixture.h"

namespace {

class PlayHelpers : public GameFixture {
  protected:
    GamePlayManager* Start6() {
        eng::Prefs::SetInt("CURR_LEVEL", 6);
        GamePlayManager* gpm = StartPlaying();
        Step(0.8);  // the HUD has entered
        return gpm;
    }
    static int BoardTileCount() {
        return int(GameLevelManager::instance->GatherBoardTiles().size());
    }
    static std::map<Config::ITEM_TYPE, int> KindsOnBoard() {
        std::map<Config::ITEM_TYPE, int> kinds;
        for (const auto& t : GameLevelManager::instance->GatherBoardTiles())
            ++kinds[t->itemData->itemType];
        return kinds;
    }
    /// Taps one touchable tile of each of `n` different kinds (no triple forms).
    void TapDistinctKinds(int n) {
        std::map<Config::ITEM_TYPE, ItemTile*> one;
        for (ItemTile* t : TouchableTiles()) one.emplace(t->itemData->itemType, t);
        ASSERT_GE(int(one.size()), n);
        int i = 0;
        for (auto& [kind, tile] : one) {
            if (i++ == n) break;
            Tap(tile);
        }
    }
};

struct VideoCase {
    const char* name;
    Config::ITEMHELP_TYPE type;
    const char* prefKey;
    eng::Ref<TBUIButton> GamePlayManager::*button;
    eng::Ref<eng::Text> GamePlayManager::*count;
    eng::Ref<eng::Text> GamePlayManager::*add;
};

class PlayHelperVideo : public PlayHelpers, public ::testing::WithParamInterface<VideoCase> {};

// At 0 a press asks for a rewarded video; on channel NONE it completes at once. The count is
// set to 1 and the helper itself is not used.
TEST_P(PlayHelperVideo, AtZeroAVideoSetsTheCountToOneWithoutUsingTheHelper) {
    const VideoCase& c = GetParam();
    eng::Prefs::SetInt(c.prefKey, 0);
    GamePlayManager* gpm = Start6();
    ASSERT_TRUE((gpm->*c.add)->gameObject()->activeSelf());
    const auto kindsBefore = KindsOnBoard();
    Press(gpm->*c.button);
    Step(0.5);
    EXPECT_EQ(Count(c.type), 1);
    EXPECT_EQ((gpm->*c.count)->text, "1");
    EXPECT_TRUE((gpm->*c.count)->gameObject()->activeSelf());
    EXPECT_FALSE((gpm->*c.add)->gameObject()->activeSelf());
    EXPECT_EQ(TrayCount(), 0);
    EXPECT_EQ(BoardTileCount(), 21);
    EXPECT_EQ(KindsOnBoard(), kindsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Helpers, PlayHelperVideo,
    ::testing::Values(VideoCase{"Undo", Config::ITEMHELP_TYPE::UNDO, "UNDO",
                                &GamePlayManager::btnUndo, &GamePlayManager::txtUndoCount,
                                &GamePlayManager::txtUndoAdd},
                      VideoCase{"Suggest", Config::ITEMHELP_TYPE::SUGGEST, "SUGGEST",
                                &GamePlayManager::btnSuggest, &GamePlayManager::txtSuggestCount,
                                &GamePlayManager::txtSuggestAdd},
                      VideoCase{"Shuffle", Config::ITEMHELP_TYPE::SHUFFLE, "SHUFFLE",
                                &GamePlayManager::btnShuffle, &GamePlayManager::txtShuffleCount,
                                &GamePlayManager::txtShuffleAdd}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayHelpers, UndoTakesTheLastTileBackAndSpendsOne) {
    GamePlayManager* gpm = Start6();
    TapDistinctKinds(1);
    Step(0.5);
    ASSERT_EQ(TrayCount(), 1);
    GameLevelManager::instance->playTime = 30;
    Press(gpm->btnUndo);
    EXPECT_EQ(TrayCount(), 0);
    EXPECT_EQ(BoardTileCount(), 21);
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::UNDO), 2);
    EXPECT_EQ(gpm->txtUndoCount->text, "2");
    EXPECT_LT(GameLevelManager::instance->playTime, 1.0f);
    EXPECT_EQ(LogCount(eng::LogLevel::Error, "Touch Undo"), 1);
}

TEST_F(PlayHelpers, UndoWithNothingToUndoDoesNothing) {
    eng::Prefs::SetInt("UNDO", 2);
    GamePlayManager* gpm = Start6();
    Press(gpm->btnUndo);
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::UNDO), 2);
    EXPECT_EQ(BoardTileCount(), 21);
    EXPECT_EQ(LogCount(eng::LogLevel::Error, "Touch Undo"), 1);
}

TEST_F(PlayHelpers, SuggestIsSpentWhenTheSearchFindsTiles) {
    GamePlayManager* gpm = Start6();
    Press(gpm->btnSuggest);
    Step(0.5);
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::SUGGEST), 3);
    EXPECT_EQ(gpm->txtSuggestCount->text, "3");
    EXPECT_EQ(BoardTileCount(), 18);  // a whole triple was sent
}

TEST_F(PlayHelpers, SuggestWithoutASuggestionSpendsNothing) {
    GamePlayManager* gpm = Start6();
    TapDistinctKinds(7);
    // A full tray without a triple: the loss is reported one second after the last landing.
    ASSERT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::LOSE; }, 3));
    gpm->TouchSuggest();
    Step(0.5);
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::SUGGEST), 4);
    EXPECT_EQ(TrayCount(), 7);
}

TEST_F(PlayHelpers, ShuffleSpendsOneAndKeepsEveryKindsCount) {
    GamePlayManager* gpm = Start6();
    const auto kindsBefore = KindsOnBoard();
    Press(gpm->btnShuffle);
    EXPECT_EQ(Count(Config::ITEMHELP_TYPE::SHUFFLE), 3);
    EXPECT_EQ(gpm->txtShuffleCount->text, "3");
    EXPECT_EQ(BoardTileCount(), 21);
    EXPECT_EQ(KindsOnBoard(), kindsBefore);
    EXPECT_EQ(LogCount(eng::LogLevel::Error, "Touch Shuffle"), 1);
}

}  // namespace
