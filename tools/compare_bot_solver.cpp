// The solver's side of tools/compare_bot_solver.sh: each level's win rates over random deals,
// without helpers and with a new player's helpers, from the level files themselves.
//
//   compare_bot_solver ASSETS_DIRS FIRST LAST DEALS SEED
//
// ASSETS_DIRS is one folder or several joined by ':', searched in that order (an overlay before
// the game's assets, as --assets does). Prints one line per level: "level N: solver none 0.950
// helpers 1.000 taps 31.2".
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "core/level_file.h"
#include "solver/solver.h"

namespace {

bool Number(std::string_view text, long long& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    long long first = 0, last = 0, deals = 0, seed = 0;
    if (argc != 6 || !Number(argv[2], first) || !Number(argv[3], last) || !Number(argv[4], deals) ||
        !Number(argv[5], seed) || first < 1 || last < first || deals < 1 || seed < 0) {
        std::fprintf(stderr, "usage: compare_bot_solver ASSETS_DIRS FIRST LAST DEALS SEED\n");
        return 2;
    }
    int code = 0;
    for (long long level = first; level <= last; ++level) {
        const std::string name = "/NewLevel/Level" + std::to_string(level) + ".json";
        std::string path, dirs = argv[1];
        std::ifstream in;
        for (size_t start = 0; start <= dirs.size() && !in.is_open();) {
            size_t end = dirs.find(':', start);
            if (end == std::string::npos) end = dirs.size();
            path = dirs.substr(start, end - start) + name;
            in.open(path);
            start = end + 1;
        }
        if (!in) {
            std::fprintf(stderr, "compare_bot_solver: cannot read %s\n", path.c_str());
            code = 1;
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto file = ParseLevelText(text.str(), path, &error);
        if (!file) {
            std::fprintf(stderr, "compare_bot_solver: %s\n", error.c_str());
            code = 1;
            continue;
        }
        solver::Measure m = solver::MeasureLevel(*file, int(level), int(deals), uint64_t(seed));
        std::printf("level %lld: solver none %.3f helpers %.3f taps %.1f\n", level, m.winNoHelpers,
                    m.winWithHelpers, m.meanTaps);
    }
    return code;
}
