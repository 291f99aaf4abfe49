// Finding the assets/ folder wherever the game is started from.
#pragma once

#include <filesystem>
#include <optional>

namespace app {

/// The assets folder: beside the executable, one level up (a build folder inside the source
/// tree), the source tree the game was built from, or ./assets; none when no candidate exists.
std::optional<std::filesystem::path> FindAssetsFolder(const std::filesystem::path& executable);

}  // namespace app
