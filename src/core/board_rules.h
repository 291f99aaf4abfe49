// The board's fixed measures: what the tiles, the tray and the play model must agree on. Plain
// numbers with no engine behind them, so the solver and the level tools read the same rule as
// the board without pulling in a tile.
#pragma once

namespace board_rules {

/// Width and height of one layout cell, world units (also the tray cell spacing).
inline constexpr float TILE_SIZE = 1.2f;
/// Side of a tile's checker collider (world units before the board's scale): a little smaller
/// than a cell, so tiles that only share an edge do not cover each other while a half-cell
/// offset does.
inline constexpr float CHECKER_SIZE = 1.1f;
/// Cells the tray holds at most; a full tray without a triple loses the level.
inline constexpr int TRAY_CAPACITY = 7;

}  // namespace board_rules
