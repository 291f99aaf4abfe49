// Fuzz target: arbitrary bytes as a level file (NewLevel/Level{n}.json). A file is either refused
// with a fault that names it, or read into a level whose shape the board can build: kinds in
// 1 … 20, at least one floor, every floor's rows of one length, within the size limits, every
// checker box finite; and the grid's cover lists are those of every pair of checkers. (A kind
// named twice is not a refusal: the board deals it more often.) The text is first held to what the
// resource loader hands a level reader: at most `kMaxTextBytes`, nested at most `kMaxJsonDepth`
// deep.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/item_tile_cover.h"
#include "core/level_file.h"
#include "engine/resources/asset_limits.h"
#include "engine/resources/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (size > eng::kMaxTextBytes || eng::JsonNestingDepth(text) > eng::kMaxJsonDepth) return 0;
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
    namespace lim = level_limits;
    if (cells > lim::kMaxCells || level->floors.size() > size_t(lim::kMaxFloors) ||
        level->kinds.size() > size_t(lim::kMaxKinds) || !(level->boardScale > 0))
        __builtin_trap();

    std::vector<item_tile_cover::CheckerBox> boxes;
    std::vector<int> floors;
    for (size_t f = 0; f < level->floors.size(); ++f) {
        const auto& floor = level->floors[f];
        for (int y = floor.originY; y < floor.originY + floor.height(); ++y)
            for (int x = floor.originX; x < floor.originX + floor.width(); ++x) {
                if (!floor.HasTile(x, y)) continue;
                const auto b =
                    item_tile_cover::CheckerBoxAt(level->boardScale, level->boardX, level->boardY,
                                                  floor.offsetX, floor.offsetY, x, y);
                for (float v : {b.minX, b.minY, b.maxX, b.maxY})
                    if (!std::isfinite(v)) __builtin_trap();
                boxes.push_back(b);
                floors.push_back(int(f));
            }
    }
    const auto lists = item_tile_cover::CoveredBy(boxes, floors);
    for (size_t i = 0; i < boxes.size(); ++i) {
        size_t k = 0;
        for (size_t j = 0; j < boxes.size(); ++j)
            if (floors[j] > floors[i] && item_tile_cover::Overlaps(boxes[i], boxes[j]))
                if (k >= lists[i].size() || lists[i][k++] != int(j)) __builtin_trap();
        if (k != lists[i].size()) __builtin_trap();
    }
    return 0;
}
