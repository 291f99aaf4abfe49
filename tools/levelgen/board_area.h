// Where a board may lie on the play screen, in world units at the 9:16 design aspect: inside the
// camera's view, under the heads-up display's top row and above the tray.
//
// The numbers are the game's own (core/board_fit.h), so a board the generator places is one the
// game draws in the same area. They come from the play scene: the camera's half height is 11.04
// (22.08 units over 1920 canvas units), so the view is 12.42 units wide; the lowest element of
// the top bar (the buttons of the second row and the coin pill, 335 canvas units from the top)
// ends at 11.04 − 335 · 22.08 ÷ 1920 ≈ 7.19; the tray is centred at the tray marker's height,
// −6.8, and its strip is 1.5 units high under the board's root, so its top edge is
// −6.8 + 0.75 · scale.
#pragma once

#include "core/board_fit.h"

namespace levelgen {

/// Half the view's width, less a small margin (the tiles' hover grows them by 10 %).
inline constexpr float kBoardHalfWidth = board_fit::kHalfWidth;
/// Highest point a tile's edge may reach.
inline constexpr float kBoardTop = board_fit::kTop;
/// The tray: centre height, half height at scale 1, and the gap kept above it.
using board_fit::kTrayGap;
using board_fit::kTrayHalfHeight;
using board_fit::kTrayY;

/// Lowest point a tile's edge may reach on a board of the given scale.
using board_fit::BoardBottom;

}  // namespace levelgen
