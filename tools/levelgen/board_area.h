// Where a board may lie on the play screen, in world units at the 9:16 design aspect: inside the
// camera's view, under the heads-up display's top row and above the tray.
//
// The numbers come from the play scene: the camera's half height is 11.04 (22.08 units over
// 1920 canvas units), so the view is 12.42 units wide; the lowest element of the top bar (the
// buttons of the second row and the coin pill, 335 canvas units from the top) ends at
// 11.04 − 335 · 22.08 ÷ 1920 ≈ 7.19; the tray is centred at the tray marker's height, −6.8, and
// its strip is 1.5 units high under the board's root, so its top edge is −6.8 + 0.75 · scale.
#pragma once

namespace levelgen {

/// Half the view's width, less a small margin (the tiles' hover grows them by 10 %).
inline constexpr float kBoardHalfWidth = 6.12f;
/// Highest point a tile's edge may reach.
inline constexpr float kBoardTop = 7.15f;
/// The tray: centre height, half height at scale 1, and the gap kept above it.
inline constexpr float kTrayY = -6.8f;
inline constexpr float kTrayHalfHeight = 0.75f;
inline constexpr float kTrayGap = 0.15f;

/// Lowest point a tile's edge may reach on a board of the given scale.
inline constexpr float BoardBottom(float boardScale) {
    return kTrayY + kTrayHalfHeight * boardScale + kTrayGap;
}

}  // namespace levelgen
