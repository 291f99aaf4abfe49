// The model's player: the taps it prefers, the helpers it spends when every line ahead fills
// the tray, whole plays and the level measure.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "solver_fixture.h"

namespace {

using solver::Action;
using solver_test::Game;
using solver_test::RowLevel;

LevelFile ShippedLevel(int n) {
    std::ifstream in(std::string(FRUITSTACK_SOURCE_ASSETS) + "/NewLevel/Level" + std::to_string(n) +
                     ".json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<LevelFile> f = ParseLevelText(text.str(), "Level" + std::to_string(n), &error);
    EXPECT_TRUE(f) << error;
    return f ? *f : LevelFile{};
}

// ---- Taps -------------------------------------------------------------------------------------

struct ChoiceCase {
    const char* name;
    int bottom, top;  // RowLevel: cell j of the bottom row under cell bottom + j
    const char* kinds;
    std::vector<int> taps;     // the tray first
    std::vector<int> choices;  // the taps it may choose
};

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, TapsTheCellTheSituationCallsFor) {
    const ChoiceCase& c = GetParam();
    Game g(RowLevel(c.bottom, c.top), c.kinds);
    g.Taps(c.taps);
    for (int lookahead : {1, 2, 3}) {
        const Action a = solver::Policy{lookahead, true}.Choose(g.state);
        EXPECT_EQ(a.kind, Action::Tap) << "lookahead " << lookahead;
        EXPECT_THAT(c.choices, ::testing::Contains(a.cell)) << "lookahead " << lookahead;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Player, Choice,
    ::testing::Values(
        // Tray [A, A] and an A at hand among other kinds: the triple.
        ChoiceCase{"CompletesATripleAtHand", 6, 0, "AABCAD", {0, 1}, {4}},
        // Tray of four singles; three touchable A's or new singles: the A's.
        ChoiceCase{"StartsATripleItCanFinish", 9, 0, "BCDEAFAGA", {0, 1, 2, 3}, {4, 6, 8}},
        // Tray of five singles, one A among them; two more A's at hand or a new kind: an A
        // (a new kind leaves six singles and no way out).
        ChoiceCase{
            "FinishesAPairRatherThanAddingASingle", 9, 0, "ABCDEFAGA", {0, 1, 2, 3, 4}, {6, 8}},
        // Nothing in the tray, only singles at hand: the one that uncovers a cell.
        ChoiceCase{"PrefersATapThatUncovers", 3, 1, "ABCD", {}, {3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Player, DoesNotTapTheTileItHasJustUndone) {
    Game g(RowLevel(6, 0), "ABCDEF");
    g.Taps({0});
    ASSERT_TRUE(g.Do(Action::Undo));
    const Action a = solver::Policy{}.Choose(g.state);
    EXPECT_EQ(a.kind, Action::Tap);
    EXPECT_NE(a.cell, 0);
}

// ---- Helpers ----------------------------------------------------------------------------------

// Tray [A, A, B, C, D, E] (cells 9 … 14 sent) with the last A covered (cell 6 under 15) and
// only new kinds at hand: every tap loses. An undo makes room to uncover the A and take it.
Game& MakeCornered(std::unique_ptr<Game>& holder, solver::Helpers helpers) {
    holder = std::make_unique<Game>(RowLevel(9, 9), "FGHIJKAOPAABCDELMN", helpers);
    holder->Taps({9, 10, 11, 12, 13, 14});
    return *holder;
}

struct HelperCase {
    const char* name;
    solver::Helpers helpers;
    Action::Kind expected;
};

class Cornered : public ::testing::TestWithParam<HelperCase> {};

TEST_P(Cornered, SpendsTheHelperThatGetsOut) {
    std::unique_ptr<Game> holder;
    Game& g = MakeCornered(holder, GetParam().helpers);
    ASSERT_EQ(solver_test::TrayLetters(g.state), "AABCDE");
    EXPECT_EQ(solver::Policy{}.Choose(g.state).kind, GetParam().expected);
    EXPECT_EQ((solver::Policy{2, false}.Choose(g.state).kind), Action::Tap);
}

INSTANTIATE_TEST_SUITE_P(
    Player, Cornered,
    ::testing::Values(
        // Six cells with a pair: the suggestion fetches the covered A.
        HelperCase{"SuggestFetchesTheCoveredThird", {0, 4, 4, true}, Action::Suggest},
        // The undo gives one cell back: tap 15, then the A it uncovers.
        HelperCase{"UndoMakesRoomToDig", {3, 0, 4, true}, Action::Undo},
        // Neither: the board is shuffled.
        HelperCase{"ShuffleWhenNothingElseGetsOut", {0, 0, 4, true}, Action::Shuffle},
        // Nothing left to spend: the least bad tap.
        HelperCase{"TapWithNothingToSpend", {0, 0, 0, true}, Action::Tap}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Player, OnALossUndoesThenRevivesThenGivesUp) {
    struct Case {
        solver::Helpers helpers;
        bool useHelpers;
        Action::Kind expected;
    };
    const Case cases[] = {{{1, 0, 0, true}, true, Action::Undo},
                          {{0, 4, 4, true}, true, Action::Revive},
                          {{0, 4, 4, false}, true, Action::GiveUp},
                          {{3, 4, 4, true}, false, Action::GiveUp}};
    for (const Case& c : cases) {
        Game g(RowLevel(9, 0), "ABCDEFGHI", c.helpers);
        g.Taps({0, 1, 2, 3, 4, 5, 6});
        ASSERT_TRUE(g.state.Lost());
        EXPECT_EQ((solver::Policy{2, c.useHelpers}.Choose(g.state).kind), c.expected);
    }
}

// ---- Plays ------------------------------------------------------------------------------------

TEST(Play, ClearsAnEasyBoardTapByTap) {
    const LevelFile f = RowLevel(9, 3);
    solver::Board b = solver::Layout(f, 0);
    std::mt19937_64 rng(1);
    solver::Deal(b, f, 0, rng);
    const solver::Result r = solver::Play(b, {}, {2, false}, rng);
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.taps, 12);
    EXPECT_EQ(r.undoUsed + r.suggestUsed + r.shuffleUsed, 0);
    EXPECT_FALSE(r.revived);
}

TEST(Play, TheSameSeedPlaysTheSameGame) {
    const LevelFile f = ShippedLevel(30);
    solver::Board b = solver::Layout(f, 30);
    for (uint64_t seed : {1u, 2u, 3u}) {
        std::mt19937_64 deal(seed);
        solver::Deal(b, f, 30, deal);
        std::mt19937_64 ra(seed), rb(seed);
        const solver::Result x = solver::Play(b, solver::PlayerHelpers(30), {}, ra);
        const solver::Result y = solver::Play(b, solver::PlayerHelpers(30), {}, rb);
        EXPECT_EQ(x.won, y.won);
        EXPECT_EQ(x.taps, y.taps);
        EXPECT_EQ(x.shuffleUsed, y.shuffleUsed);
        EXPECT_EQ(x.revived, y.revived);
    }
}

TEST(Play, PlaysWhatThePolicyChoosesStepByStep) {
    // Play keeps the player's scratch copy across taps; a loop of Choose and Apply on fresh
    // states must come to the same end.
    const LevelFile f = ShippedLevel(30);
    solver::Board b = solver::Layout(f, 30);
    for (uint64_t seed : {4u, 5u, 6u, 7u}) {
        std::mt19937_64 deal(seed);
        solver::Deal(b, f, 30, deal);
        for (bool helpers : {false, true}) {
            const solver::Policy policy{2, helpers};
            const solver::Helpers counts = helpers ? solver::PlayerHelpers(30) : solver::Helpers{};
            std::mt19937_64 ra(seed), rb(seed);
            const solver::Result played = solver::Play(b, counts, policy, ra);
            solver::State s = solver::State::Start(b, counts);
            while (!s.Won() && solver::TryApply(s, policy.Choose(s), rb)) {
            }
            EXPECT_EQ(played.won, s.Won()) << "seed " << seed;
            EXPECT_EQ(played.taps, s.taps) << "seed " << seed;
            EXPECT_EQ(played.undoUsed, s.undoUsed) << "seed " << seed;
            EXPECT_EQ(played.suggestUsed, s.suggestUsed) << "seed " << seed;
            EXPECT_EQ(played.shuffleUsed, s.shuffleUsed) << "seed " << seed;
        }
    }
}

TEST(Play, AHopelessDealEndsLostWithEveryHelperSpentUsefully) {
    // Twenty-one kinds once each cannot be won: the player spends the undos, the shuffle and
    // the revive, and stops.
    const LevelFile f = RowLevel(21, 0, {1, 2, 3, 4, 5, 6, 7});
    solver::Board b = solver::Layout(f, 0);
    solver::SetKinds(b, solver_test::Kinds("ABCDEFGHIJKLMNOPQRSTU"));  // every kind once
    std::mt19937_64 rng(3);
    const solver::Result r = solver::Play(b, {2, 1, 1, true}, {}, rng);
    EXPECT_FALSE(r.won);
    EXPECT_TRUE(r.revived);
    EXPECT_EQ(r.undoUsed, 2);
    EXPECT_EQ(r.shuffleUsed, 1);
    EXPECT_EQ(r.suggestUsed, 0);  // nothing to find: nothing spent
}

TEST(PlayerHelpers, TheStartingCountsWithTheLevelLocks) {
    const solver::Helpers start = solver::PlayerHelpers();
    EXPECT_EQ(start.undo, 3);
    EXPECT_EQ(start.suggest, 4);
    EXPECT_EQ(start.shuffle, 4);
    EXPECT_TRUE(start.revive);
    struct Case {
        int level, undo, suggest, shuffle;
    };
    for (const Case& c : {Case{1, 0, 0, 0}, Case{2, 3, 0, 0}, Case{3, 3, 4, 0}, Case{4, 3, 4, 4},
                          Case{30, 3, 4, 4}}) {
        const solver::Helpers h = solver::PlayerHelpers(c.level);
        EXPECT_EQ(h.undo, c.undo) << "level " << c.level;
        EXPECT_EQ(h.suggest, c.suggest) << "level " << c.level;
        EXPECT_EQ(h.shuffle, c.shuffle) << "level " << c.level;
        EXPECT_TRUE(h.revive);
    }
}

TEST(MeasureLevel, IsRepeatableAndHelpersNeverHurt) {
    const LevelFile f = ShippedLevel(30);
    const solver::Measure a = solver::MeasureLevel(f, 30, 24, 9);
    const solver::Measure b = solver::MeasureLevel(f, 30, 24, 9);
    EXPECT_EQ(a.deals, 24);
    EXPECT_EQ(a.winNoHelpers, b.winNoHelpers);
    EXPECT_EQ(a.winWithHelpers, b.winWithHelpers);
    EXPECT_EQ(a.meanTaps, b.meanTaps);
    EXPECT_GE(a.winWithHelpers, a.winNoHelpers);
    EXPECT_GT(a.winWithHelpers, 0.5);
    // A player's taps send every tile but the few a suggestion sends.
    EXPECT_LE(a.meanTaps, f.CellCount());
    EXPECT_GT(a.meanTaps, f.CellCount() - 12 * 3);
}

}  // namespace
