// The level commands run without the engine: the file is read here, parsed and checked by the
// level file reader, and coded or measured as the editor does.
#include "app/lib/level_tools.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "core/level_code.h"
#include "core/level_file.h"
#include "editor/difficulty_rater.h"
#include "engine/resources/asset_limits.h"

namespace app {

namespace {

/// The level in `path`, or nullopt with one line on `err`.
std::optional<LevelFile> ReadLevel(const std::string& path, std::ostream& err) {
    // Every refusal made through this helper prints one line that names the path and yields
    // nullopt, so a caller has only to test the result.
    auto fail = [&](const std::string& why) -> std::optional<LevelFile> {
        err << "fruitstack: " << path << ": " << why << "\n";
        return std::nullopt;
    };
    std::error_code ec;
    // Tested before opening, since some platforms let a stream open a folder and fail only on the
    // read. With `ec` nothing is thrown: a missing path gives false here and is reported by the
    // open below.
    if (std::filesystem::is_directory(path, ec)) return fail("a folder, not a level file");
    // Cleared so that a value left by an earlier call is not reported as the reason; if the open
    // sets none, the general text is used.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(errno ? std::strerror(errno) : "cannot open it");
    // The size is asked for before the text is loaded, so an oversized file is refused without
    // being read into memory.
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > eng::kMaxTextBytes)
        return fail("larger than a level file may be (" + std::to_string(eng::kMaxTextBytes) +
                    " bytes)");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return fail("read error");
    std::string error;
    auto level = ParseLevelText(text, path, &error);
    if (!level) {
        err << "fruitstack: " << error << "\n";  // names the file
        return std::nullopt;
    }
    return level;
}

// Fixed three decimals: 0.5 becomes "0.500" and 2/3 becomes "0.667".
std::string Rate3(double v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

}  // namespace

bool IsLevelTool(const Options& o) {
    return !o.levelCodeFile.empty() || !o.levelFromCode.empty() || !o.rateLevelFile.empty();
}

// The commands are tried in a fixed order and the last one is assumed, so call this only when
// IsLevelTool is true. ParseCommandLine refuses two of them together.
int RunLevelTool(const Options& o, std::ostream& out, std::ostream& err) {
    if (!o.levelCodeFile.empty()) {
        const auto level = ReadLevel(o.levelCodeFile, err);
        if (!level) return 2;
        std::string error;
        const auto code = level_code::Encode(*level, &error);
        if (!code) {
            err << "fruitstack: " << o.levelCodeFile << ": " << error << "\n";
            return 2;
        }
        out << *code << "\n";
        return 0;
    }
    if (!o.levelFromCode.empty()) {
        std::string error;
        const auto level = level_code::Decode(o.levelFromCode, &error);
        if (!level) {
            err << "fruitstack: --level-from-code: " << error << "\n";
            return 2;
        }
        out << level_code::ToJsonText(*level);
        return 0;
    }
    const auto level = ReadLevel(o.rateLevelFile, err);
    if (!level) return 2;
    // Without --seed the rater gets the constant kRatingSeed, not a clock value, so repeated
    // ratings start from the same seed.
    editor::DifficultyRater rater(o.deals, editor::DifficultyRater::Mode::Inline,
                                  o.seed.value_or(editor::kRatingSeed));
    rater.Rate(*level);
    const editor::Rating r = rater.Wait();
    if (!r.error.empty()) {
        err << "fruitstack: " << o.rateLevelFile << ": " << r.error << "\n";
        return 2;
    }
    // Written by hand as JSON: the values are all numbers, so nothing needs escaping.
    out << "{\"cells\": " << level->CellCount() << ", \"floors\": " << level->floors.size()
        << ", \"kinds\": " << level->kinds.size()
        << ", \"win_no_helpers\": " << Rate3(r.winNoHelpers)
        << ", \"win_with_helpers\": " << Rate3(r.winWithHelpers) << "}\n";
    return 0;
}

}  // namespace app
