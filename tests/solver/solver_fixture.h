// Small boards for the play model's rule tests: one floor of cells in a row, and optionally a
// second floor right above the first cells (each covers the cell below it and nothing else).
// Kinds are written as letters, A = 1, B = 2, …
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/level_file.h"
#include "solver/solver.h"

namespace solver_test {

/// A level of `bottom` cells in a row on floor 0 (cells 0 … bottom − 1, x = 0 … bottom − 1) and
/// `top` cells on floor 1 over the first of them (cells bottom … bottom + top − 1).
inline LevelFile RowLevel(int bottom, int top, std::vector<int> kinds = {1, 2, 3, 4}) {
    LevelFile f;
    f.kinds = std::move(kinds);
    LevelFloorLayout floor0;
    floor0.rows = {std::string(size_t(bottom), '#')};
    f.floors.push_back(floor0);
    if (top > 0) {
        LevelFloorLayout floor1;
        floor1.rows = {std::string(size_t(top), '#')};
        f.floors.push_back(floor1);
    }
    return f;
}

/// Kinds from letters: "AAB" → {1, 1, 2}.
inline std::vector<int> Kinds(const std::string& letters) {
    std::vector<int> out;
    for (char c : letters) out.push_back(c - 'A' + 1);
    return out;
}

/// Letters from the kinds of the tray cells, left to right.
inline std::string TrayLetters(const solver::State& s) {
    std::string out;
    for (int c : s.tray) out += char('A' + s.kinds[size_t(c)] - 1);
    return out;
}

/// A board with its kinds and a state on it; `Tap` and `Do` apply actions.
struct Game {
    solver::Board board;
    solver::State state;
    std::mt19937_64 rng{7};

    Game(const LevelFile& file, const std::string& letters,
         solver::Helpers helpers = {9, 9, 9, true})
        : board(solver::Layout(file, 0)) {
        solver::SetKinds(board, Kinds(letters));
        state = solver::State::Start(board, helpers);
    }
    Game(const Game&) = delete;

    bool Tap(int cell) { return solver::TryApply(state, {solver::Action::Tap, cell}, rng); }
    void Taps(const std::vector<int>& cells) {
        for (int c : cells) ASSERT_TRUE(Tap(c)) << "cell " << c;
    }
    bool Do(solver::Action::Kind k) { return solver::TryApply(state, {k, -1}, rng); }
};

}  // namespace solver_test
