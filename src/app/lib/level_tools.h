// The level designers' commands: a level file's share code, a code's level file, and the
// solver's measure of a level file, each printed on standard output (the program then exits).
#pragma once

#include <ostream>

#include "app/lib/options.h"

namespace app {

/// Whether the options ask for one of the level commands (--level-code, --level-from-code,
/// --rate-level).
bool IsLevelTool(const Options& options);

/// Runs the level command: 0 with the result on `out`; 2 with one line on `err` naming the file
/// or code and the fault (a file that cannot be read or is not a level, a code that does not
/// decode, a level a code cannot carry or the solver cannot deal).
int RunLevelTool(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
