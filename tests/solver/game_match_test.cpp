// The play model against the real game: shipped levels played on the headless runner and in
// the model side by side, the model reading the game's dealt kinds, with taps chosen by the
// model's player and the helpers mixed in (undo, shuffle with the kinds read back from the
// game, suggest) and a revive after a loss. After every action the board (which tiles remain,
// in the board's gathering order, and which are touchable) and the tray (which tiles, in tray
// order) must be the same.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/game_level_manager.h"
#include "core/item_tile.h"
#include "core/item_tile_slot.h"
#include "core/level_file.h"
#include "meta/lose_popup2.h"
#include "meta/tb_ui_view.h"
#include "scenes/game_fixture.h"
#include "solver/solver.h"

namespace {

int NameOf(const ItemTile* t) {
    return std::stoi(t->gameObject()->name());
}

class SolverMatchesGame : public GameFixture, public ::testing::WithParamInterface<int> {
  public:
    SolverMatchesGame() {
        eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS, FRUITSTACK_TEST_FIXTURES "/solver");
    }

    /// Starts `level` as if chosen in the level list (the first level's guide already done, so
    /// its guided triple is three ordinary tiles) and waits for play and the first covers.
    void StartLevel(int level) {
        Config::isSelectLevel = true;
        Config::currSelectLevel = level;
        BootToLoadScene();
        Config::SetTut_1_Finished();
        eng::SceneManager::LoadScene("Play");
        ASSERT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::PLAYING; }, 5));
        Step(0.3);
        for (const auto& t : Board()->GatherBoardTiles()) {
            const int name = NameOf(t.get());
            if (size_t(name) >= tiles.size()) tiles.resize(size_t(name) + 1);
            tiles[size_t(name)] = t;
        }
    }

    static GameLevelManager* Board() { return GameLevelManager::instance.get(); }

    /// The kinds the game shows now, by tile name; tiles no longer on the board keep `kinds`.
    static std::vector<int> ReadKinds(std::vector<int> kinds) {
        for (const auto& t : Board()->GatherBoardTiles()) {
            const int name = NameOf(t.get());
            if (size_t(name) >= kinds.size()) kinds.resize(size_t(name) + 1);
            kinds[size_t(name)] = int(t->itemData->itemType);
        }
        return kinds;
    }

    /// Board, touchable tiles and tray of the game and of the model, side by side.
    static void ExpectSame(const solver::State& s, const std::string& when) {
        std::vector<int> board, touchable, tray, trayKinds;
        for (const auto& t : Board()->GatherBoardTiles()) {
            board.push_back(NameOf(t.get()));
            if (t->GetTouch_Avaiable()) touchable.push_back(NameOf(t.get()));
        }
        for (const auto& c : Board()->listItemSlots) {
            tray.push_back(NameOf(c->itemTile.get()));
            trayKinds.push_back(int(c->itemTile->itemData->itemType));
        }
        std::vector<int> modelTouchable, modelTrayKinds;
        const std::vector<int> modelBoard = s.BoardCells();
        for (int c : modelBoard)
            if (s.Touchable(c)) modelTouchable.push_back(c);
        for (int c : s.tray) modelTrayKinds.push_back(s.kinds[size_t(c)]);
        EXPECT_EQ(modelBoard, board) << when;
        EXPECT_EQ(modelTouchable, touchable) << when;
        EXPECT_EQ(s.tray, tray) << when;
        EXPECT_EQ(modelTrayKinds, trayKinds) << when;
    }

    /// Presses the lose popup's video revive once its entrance has played; true when play is
    /// back.
    bool ReviveForAVideo() {
        LosePopup2* lose = LosePopup2::instance.get();
        if (!lose) return false;
        const bool in = StepUntil(
            [&] {
                const auto& b = lose->btnContinue_Video;
                if (!b || !b->gameObject()->activeInHierarchy()) return false;
                if (lose->lockGroup && lose->lockGroup->activeInHierarchy()) return false;
                TBUIView* view = b->gameObject()->GetComponent<TBUIView>();
                return !view || view->IsVisible();
            },
            4);
        if (!in) return false;
        Press(lose->btnContinue_Video);
        Step(0.6);
        return Config::gameState == Config::GAME_STATE::PLAYING;
    }

    using GameFixture::Step;
    using GameFixture::Tap;
    std::vector<eng::Ref<ItemTile>> tiles;
};

/// What one run did.
struct Played {
    bool won = false, lost = false;
    int undos = 0, suggests = 0, shuffles = 0, revives = 0;
};

/// Plays `level` in the game and the model side by side. A careless start taps a new kind
/// whenever it can, until the tray is lost, so that the revive takes part.
Played RunSideBySide(SolverMatchesGame& t, int level, bool careless);

TEST_P(SolverMatchesGame, BoardAndTrayAfterEveryAction) {
    const Played p = RunSideBySide(*this, GetParam(), false);
    // Every helper took part.
    EXPECT_GT(p.undos, 0);
    EXPECT_GT(p.shuffles, 0);
    EXPECT_GT(p.suggests, 0);
}

// Levels with enough kinds to fill the tray with singles.
class SolverMatchesGameAfterALoss : public SolverMatchesGame {};

TEST_P(SolverMatchesGameAfterALoss, TheReviveThenPlayToTheEnd) {
    const Played p = RunSideBySide(*this, GetParam(), true);
    EXPECT_EQ(p.revives, 1);
    EXPECT_TRUE(p.won || p.lost);
}

// Shipped levels; the 300-cell fixture level on a board scaled to 0.6; a fixture whose floors
// sit exactly a checker's width off (tiles that only meet at an edge) and a fraction of a cell
// off, on a board scaled to 0.7 away from the origin.
INSTANTIATE_TEST_SUITE_P(Levels, SolverMatchesGame, ::testing::Values(1, 2, 7, 15, 30, 950, 951));
INSTANTIATE_TEST_SUITE_P(Levels, SolverMatchesGameAfterALoss, ::testing::Values(7, 15, 30, 950));

Played RunSideBySide(SolverMatchesGame& t, int level, bool careless) {
    Played p;
    t.StartLevel(level);
    if (::testing::Test::HasFatalFailure()) return p;
    std::optional<LevelFile> file = LoadLevelFile("NewLevel/Level" + std::to_string(level));
    if (!file) {
        ADD_FAILURE() << "no level file " << level;
        return p;
    }
    solver::Board model = solver::Layout(*file, level);
    if (model.cells.size() != t.tiles.size()) {
        ADD_FAILURE() << "level " << level << ": " << model.cells.size() << " cells, "
                      << t.tiles.size() << " tiles";
        return p;
    }
    solver::SetKinds(model, SolverMatchesGame::ReadKinds({}));
    solver::State s = solver::State::Start(model, {99, 99, 99, true});
    SolverMatchesGame::ExpectSame(s, "at the start");

    const solver::Policy player{2, false};
    std::mt19937_64 rng(5);
    const int limit = 4 * int(model.cells.size());
    for (int step = 0; step < limit && !s.Won() && !::testing::Test::HasFailure(); ++step) {
        const std::string when =
            "level " + std::to_string(level) + ", step " + std::to_string(step);
        if (s.Lost()) {
            // The loss is declared a second after the landing; then the lose popup's revive for
            // a video (which the test channel grants at once).
            t.Step(1.0);
            EXPECT_EQ(Config::gameState, Config::GAME_STATE::LOSE) << when;
            if (!s.left.revive) break;
            EXPECT_TRUE(solver::TryApply(s, {solver::Action::Revive, -1}, rng)) << when;
            EXPECT_TRUE(t.ReviveForAVideo()) << when;
            s.kinds = SolverMatchesGame::ReadKinds(s.kinds);
            ++p.revives;
            careless = false;
            SolverMatchesGame::ExpectSame(s, when + " (revive)");
            continue;
        }
        if (!careless && step % 11 == 5 && !s.arrivals.empty()) {
            EXPECT_TRUE(solver::TryApply(s, {solver::Action::Undo, -1}, rng));
            SolverMatchesGame::Board()->SetUndo();
            t.Step(0.5);
            ++p.undos;
            SolverMatchesGame::ExpectSame(s, when + " (undo)");
            continue;
        }
        if (step % 17 == 8) {
            EXPECT_TRUE(solver::TryApply(s, {solver::Action::Shuffle, -1}, rng));
            SolverMatchesGame::Board()->SetShuffle();
            t.Step(0.4);
            s.kinds = SolverMatchesGame::ReadKinds(s.kinds);
            ++p.shuffles;
            SolverMatchesGame::ExpectSame(s, when + " (shuffle)");
            continue;
        }
        if (!careless && step % 13 == 6 && !solver::SuggestCells(s).empty()) {
            EXPECT_TRUE(solver::TryApply(s, {solver::Action::Suggest, -1}, rng));
            SolverMatchesGame::Board()->SetSuggest();
            t.Step(1.0);
            ++p.suggests;
            SolverMatchesGame::ExpectSame(s, when + " (suggest)");
            continue;
        }
        solver::Action a = player.Choose(s);
        if (careless)
            for (int c : s.BoardCells())
                if (s.Touchable(c) && s.TrayCount(s.kinds[size_t(c)]) == 0) {
                    a = {solver::Action::Tap, c};
                    break;
                }
        if (a.kind != solver::Action::Tap || !t.tiles[size_t(a.cell)]) {
            ADD_FAILURE() << when << ": no tile to tap";
            break;
        }
        t.Tap(t.tiles[size_t(a.cell)].get());
        EXPECT_TRUE(solver::TryApply(s, a, rng)) << when;
        t.Step(0.5);
        SolverMatchesGame::ExpectSame(s, when + " (tap " + std::to_string(a.cell) + ")");
    }
    p.won = s.Won();
    p.lost = s.Lost();
    if (p.won) {
        t.Step(0.6);
        EXPECT_EQ(Config::gameState, Config::GAME_STATE::WIN) << "level " << level;
    }
    return p;
}

}  // namespace
