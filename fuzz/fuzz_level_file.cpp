// Fuzz target: arbitrary bytes as a level file (NewLevel/Level{n}.json). A file is either refused
// with a fault that names it, or read into a level whose shape the board can build: kinds in
// 1 … 20, at least one floor, every floor's rows of one length. (A kind named twice is not a
// refusal: the board deals it more often.)
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/level_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto level = ParseLevelText(text, "NewLevel/Level7", &error);
    if (!level) {
        if (error.rfind("NewLevel/Level7: ", 0) != 0) __builtin_trap();  // a fault names the file
        return 0;
    }
    if (!error.empty()) __builtin_trap();
    for (int k : level->kinds)
        if (k < 1 || k > 20) __builtin_trap();
    if (level->floors.empty()) __builtin_trap();
    int cells = 0;
    for (const auto& floor : level->floors) {
        for (const auto& row : floor.rows)
            if (int(row.size()) != floor.width()) __builtin_trap();
        int counted = 0;
        for (int y = 0; y < floor.height(); ++y)
            for (int x = 0; x < floor.width(); ++x)
                counted += floor.HasTile(floor.originX + x, floor.originY + y) ? 1 : 0;
        if (counted != floor.CellCount()) __builtin_trap();
        cells += counted;
    }
    if (cells != level->CellCount()) __builtin_trap();
    return 0;
}
