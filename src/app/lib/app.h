// Running the game: engine set-up from the options, the platform choice and the frame loop.
#pragma once

#include <iosfwd>
#include <string>

#include "app/lib/options.h"

namespace app {

/// Sets the engine up from `options` and runs until the end; returns the process exit code.
/// `out` receives what the program prints (the demo's lines).
int Run(const Options& options, const std::string& executablePath, std::ostream& out,
        std::ostream& err);

}  // namespace app
