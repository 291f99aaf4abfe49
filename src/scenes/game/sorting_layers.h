// The game's sorting layers, bottom first: the floors, then hover and flight, then the layers
// of the first-level guide. The guide's dimmer and the tray background share "TutUI", under the
// guided tiles, so the guided tiles stay bright in the tray as well as on the board.
#pragma once

#include <string>
#include <vector>

#include "core/level_file.h"

/// Highest floor any level may have (one "Floor{n}" layer each).
inline constexpr int kMaxFloorLayers = level_limits::kMaxFloors;

/// Layer of the first-level guide's dimmer (the tray background joins it while the guide runs,
/// drawn above the dimmer by its order).
inline constexpr const char* kTut1OverlayLayer = "TutUI";
/// Layer of the first-level pointing hand, above the guided tiles.
inline constexpr const char* kHandGuideLayer = "TutHover";

/// The ordered table: "Default", "Floor1" … "Floor20", "Hover", "Move", "TutUI", "Tut",
/// "TutMove", "TutHover".
std::vector<std::string> GameSortingLayerNames();
/// Registers that table with the engine (every engine reset forgets it).
void RegisterGameSortingLayers();
/// The same registration, under the name the scene registration calls.
inline void RegisterSortingLayers() {
    RegisterGameSortingLayers();
}
