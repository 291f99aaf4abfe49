// The board's growth at load: a small level's board is drawn larger, within the part of the
// play screen a board may use, so that its tiles are not fingertip-sized with empty screen
// around them. The tray keeps its size (it is the board root's, not the floors').
//
// The area is the play screen's at the 9:16 design aspect, in world units (the camera fits the
// view's width, 12.42 units): inside the view less the hover's margin, under the top bar's
// lowest element (7.19, kept 0.04 under) and above the tray, whose strip of 1.5 units at scale 1
// is centred at -6.8 under the board root. A board grows about its middle by the largest factor
// up to kMaxGrowth, in steps of kGrowthStep, that keeps every tilemap cell of every floor in
// the area, and then moves up or down only as far as the area needs; its bottom edge never goes
// lower than the file has it (on a screen wider than 9:16 the tray sits higher in the view, and
// the file's board clears it there). A board that does not fit at its file's size is left as
// the file has it: the growth never shrinks a board.
//
// Growing is a uniform scale of the floors about one point: which checkers overlap (the cover
// rule) is the same as at the file's size, so the play model reads the file as it is.
#pragma once

#include "core/level_file.h"

namespace board_fit {

/// Half the view's width less the 10 % the hover adds to a tile.
inline constexpr float kHalfWidth = 6.12f;
/// Highest point a tile's edge may reach.
inline constexpr float kTop = 7.15f;
/// The tray strip: centre height, half height at board scale 1, and the gap kept above it.
inline constexpr float kTrayY = -6.8f;
inline constexpr float kTrayHalfHeight = 0.75f;
inline constexpr float kTrayGap = 0.15f;
/// The largest growth: tiles at 1.5 times their file size.
inline constexpr float kMaxGrowth = 1.5f;
/// Growths come in these steps (a board that would grow by less stays as it is).
inline constexpr float kGrowthStep = 0.05f;

/// Lowest point a tile's edge may reach on a board root of the given scale.
inline constexpr float BoardBottom(float boardScale) {
    return kTrayY + kTrayHalfHeight * boardScale + kTrayGap;
}

/// How the floors are drawn under the board root: each floor's local scale is `factor` and its
/// local position `factor` × its offset plus (x, y), in the root's units.
struct Growth {
    float factor = 1;
    float x = 0, y = 0;
};

/// The growth of a level's board (factor 1 and no shift when it cannot or need not grow).
Growth GrowthFor(const LevelFile& level);

/// The level as it is drawn: a file whose board scale and position put every tile where the
/// grown board has it (the tray's size is still the original file's board scale).
LevelFile Grown(const LevelFile& level, const Growth& growth);

}  // namespace board_fit
