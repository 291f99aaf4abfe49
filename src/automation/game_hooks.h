// The game's part of the automation protocol: the game state, the state dump's level, config,
// board and stars, tile lookup by name and the sound names.
#pragma once

#include "automation/automation_hooks.h"

namespace automation {

/// Hooks that read the running game (Config, the play screen, the board, the star bar).
Hooks GameHooks();

}  // namespace automation
