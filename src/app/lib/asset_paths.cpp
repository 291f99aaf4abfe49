// Asset folder discovery for the executable.
#include "app/lib/asset_paths.h"

#include <system_error>
#include <vector>

namespace app {

// Collects candidate folders and returns the first that is a directory, so the order of the pushes
// is the order of preference.
std::optional<std::filesystem::path> FindAssetsFolder(const std::filesystem::path& executable) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(executable, ec);
    if (ec) exe = executable;
    std::vector<fs::path> candidates;
    fs::path dir = exe.parent_path();
    // For /a/b/c/d/game this tries /a/b/c/d, /a/b/c, /a/b and /a; the root is its own parent,
    // which ends a shorter climb.
    for (int up = 0; up < 4 && !dir.empty(); ++up) {
        candidates.push_back(dir / "assets");
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
#ifdef FRUITSTACK_SOURCE_ASSETS
    candidates.emplace_back(FRUITSTACK_SOURCE_ASSETS);
#endif
    candidates.push_back(fs::current_path(ec) / "assets");
    for (const auto& c : candidates)
        if (fs::is_directory(c, ec)) return fs::weakly_canonical(c, ec);
    return std::nullopt;
}

}  // namespace app
