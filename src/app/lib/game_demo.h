// The headless demo of the game: a launch on a throw-away data folder, then a small bot plays the
// first level through the automation protocol and says what it does.
#pragma once

#include <iosfwd>
#include <string>

#include "app/lib/options.h"

namespace app {

/// Plays level 1 (its guide included) to the end and prints each step to `out`. Returns the
/// process exit code.
int RunGameDemo(const Options& options, const std::string& executablePath, std::ostream& out,
                std::ostream& err);

}  // namespace app
