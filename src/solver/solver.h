// A fast model of one level's play, for the level tools, the tests and the autoplay bot: the
// board's cells with the cover relation the tiles' checkers use, the tray with the game's
// insertion and match rule, and the three helpers and the revive as the board runs them.
//
// The model holds no engine objects: a Board is built once per deal from a level file, a State
// is cheap to copy, and a Policy picks the next action from a State. The bot builds its State
// from the running game and asks the same Policy, so the solver's win rates and the bot's can be
// compared.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/level_file.h"

namespace solver {

/// One cell of a dealt level, in the board's creation order (floor, row, column; on level 1 the
/// extra triple last).
struct Cell {
    int floor = 0;
    int x = 0, y = 0;              ///< tilemap cell
    float worldX = 0, worldY = 0;  ///< centre in the board's space (before the root's scale)
    int kind = 0;                  ///< ITEM_TYPE dealt to the cell
};

/// The static part of a dealt level: its cells and which cells cover which.
struct Board {
    std::vector<Cell> cells;
    /// coveredBy[i]: the cells on higher floors whose checkers overlap cell i (i is touchable
    /// when none of them is still on the board).
    std::vector<std::vector<int>> coveredBy;
    /// covers[i]: the inverse relation.
    std::vector<std::vector<int>> covers;
    /// Empty while the level can be dealt; otherwise why not (the board would build nothing:
    /// a cell count that is not a multiple of three, no kinds). Play() on such a board loses.
    std::string error;
};

/// The geometry only (kinds left 0), for a level file; `level` = 1 adds the first level's extra
/// triple.
Board Layout(const LevelFile& file, int level);
/// Deals kinds to a layout as the game's board does (kinds shuffled, triples dealt to the cells
/// at random), drawing from `rng`.
void Deal(Board& board, const LevelFile& file, int level, std::mt19937_64& rng);
/// Sets the kinds from a deal read elsewhere (the running game); `kinds[i]` for cell i.
void SetKinds(Board& board, const std::vector<int>& kinds);

/// The helpers a player may still spend, and whether the one revive is left.
struct Helpers {
    int undo = 0, suggest = 0, shuffle = 0;
    bool revive = false;
};

/// The dynamic part: which cells are still on the board, the tray, what is left to spend.
struct State {
    const Board* board = nullptr;
    std::vector<uint8_t> onBoard;  ///< per cell
    std::vector<int> kinds;        ///< per cell, current kind (shuffles change it)
    std::vector<int> tray;         ///< cells in the tray, in tray order (at most 7)
    std::vector<int> arrivals;     ///< tray cells in the order they arrived (undo takes the last)
    Helpers left;
    int taps = 0;
    int undoUsed = 0, suggestUsed = 0, shuffleUsed = 0;
    bool revived = false;
    /// Per cell, its place among its floor's tiles (the board gathers floor by floor in this
    /// order): the creation index at first, a later number each time undo or revive puts the
    /// tile back (it goes to the end of its floor).
    std::vector<int> order;
    int nextOrder = 0;
    /// The cell the last undo took back (-1 after any other action); the policy does not tap it
    /// again at once.
    int lastUndone = -1;

    static State Start(const Board& board, Helpers helpers);
    /// On the board and no cell of `coveredBy` still there (read from `onBoard`, so a state
    /// kept in step by hand stays right).
    bool Touchable(int cell) const;
    bool Won() const;  ///< board and tray empty
    /// Seven tray cells and no triple. The game declares the loss a second after the landing,
    /// so an undo still takes a tile back from here; a revive needs it.
    bool Lost() const;
    /// The board's cells in the board's gathering order (floor by floor, then `order`).
    std::vector<int> BoardCells() const;
    /// Tray cells holding `kind`.
    int TrayCount(int kind) const;
};

/// What a player does next.
struct Action {
    enum Kind { Tap, Undo, Suggest, Shuffle, Revive, GiveUp } kind = GiveUp;
    int cell = -1;  ///< for Tap
};

/// Rules applied to a State. A tap lands at once (the player waits for each landing); the tiles
/// of a suggestion all go into the tray before the first lands, as the board sends them 0.1 s
/// apart and each flies 0.3 s. Shuffle and revive draw from `rng` as the board's shuffle does.
void Apply(State& s, const Action& a, std::mt19937_64& rng);
/// Apply, telling whether the action did anything: a tap on a covered or removed cell, a tap
/// into a full tray, a helper with none left or nothing to act on (undo with an empty tray,
/// suggest that finds nothing: nothing is spent), a revive before a loss or a second one, and
/// GiveUp change nothing.
bool TryApply(State& s, const Action& a, std::mt19937_64& rng);
/// The cells the board's suggest search would send, in order (empty when it finds none).
std::vector<int> SuggestCells(const State& s);

/// A greedy player with short look-ahead; `lookahead` taps deep (1 … 6). It takes a triple at hand,
/// otherwise searches the best few touchable cells (pairs whose third is at hand, triples at
/// hand, cells that uncover others, no new singles in a filling tray). With `useHelpers`, when
/// every line ahead fills the tray it spends the helper that leaves the best line (suggest,
/// undo), else a shuffle; on a loss it undoes, then revives, then gives up.
struct Policy {
    int lookahead = 2;
    bool useHelpers = true;
    Action Choose(const State& s) const;
};

struct Result {
    bool won = false;
    int taps = 0;
    int undoUsed = 0, suggestUsed = 0, shuffleUsed = 0;
    bool revived = false;
};

/// Plays one deal to its end.
Result Play(const Board& dealt, const Helpers& helpers, const Policy& policy, std::mt19937_64& rng);

/// The counts a player has when a level starts (the game's starting helper counts).
Helpers PlayerHelpers();
/// PlayerHelpers() with the play screen's locks for `level` (undo from level 2, suggest from
/// level 3, shuffle from level 4); the revive is always offered.
Helpers PlayerHelpers(int level);

/// Win rates of a level over `deals` random deals from `seed`: each deal played by the policy
/// (look-ahead 2) without helpers and again with PlayerHelpers(level). A level that cannot be
/// dealt measures 0 deals.
struct Measure {
    int deals = 0;
    double winNoHelpers = 0, winWithHelpers = 0;
    double meanTaps = 0;  ///< over the deals played with helpers
};
Measure MeasureLevel(const LevelFile& file, int level, int deals, uint64_t seed);
/// One deal of MeasureLevel: deals `board` (a Layout of `file`) from the next two numbers of
/// `seeds` and plays it once without helpers and once with PlayerHelpers(level). Deals drawn in
/// turn from one `seeds` started at a measure's seed are that measure's deals.
struct DealOutcome {
    bool wonNoHelpers = false, wonWithHelpers = false;
    int taps = 0;  ///< of the play with helpers
};
DealOutcome MeasureDeal(Board& board, const LevelFile& file, int level, std::mt19937_64& seeds);

}  // namespace solver
