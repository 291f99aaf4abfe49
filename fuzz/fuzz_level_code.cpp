// Fuzz target: arbitrary text as a pasted level code. A code is either refused with one sentence
// for the player, or read into a level a code can carry (a level the editor makes: 1 … 10 floors,
// 4 … 20 kinds each once, a positive multiple of three tiles, within the level file's limits)
// that encodes again to a code reading back the same level, and whose text form the level file
// reader takes. Random text rarely passes the checksum, so an input starting with '!' has the
// rest taken as the code's bytes and given a matching checksum: the fuzzer reaches the reader
// of the level itself.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "core/level_code.h"
#include "core/level_file.h"

namespace {

bool Same(const LevelFile& a, const LevelFile& b) {
    if (a.kinds != b.kinds || a.boardScale != b.boardScale || a.boardX != b.boardX ||
        a.boardY != b.boardY || a.floors.size() != b.floors.size() ||
        a.config.timeA != b.config.timeA ||
        a.config.listScrore_Stars != b.config.listScrore_Stars ||
        a.config.listRewards_CoinValue != b.config.listRewards_CoinValue ||
        a.config.listXReward_Value != b.config.listXReward_Value ||
        a.config.listXReward_Percent != b.config.listXReward_Percent)
        return false;
    for (size_t f = 0; f < a.floors.size(); ++f) {
        const auto &x = a.floors[f], &y = b.floors[f];
        if (x.offsetX != y.offsetX || x.offsetY != y.offsetY || x.originX != y.originX ||
            x.originY != y.originY || x.rows != y.rows)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string code =
        !input.empty() && input[0] == '!' ? level_code::Seal(input.substr(1)) : std::string(input);
    std::string error;
    const auto level = level_code::Decode(code, &error);
    if (!level) {
        if (error.empty() || error.back() != '.') __builtin_trap();  // one sentence
        return 0;
    }
    if (level->floors.empty() || level->floors.size() > size_t(level_code::kMaxFloors))
        __builtin_trap();
    if (level->kinds.size() < size_t(level_code::kMinKinds) ||
        level->kinds.size() > size_t(level_code::kMaxKinds))
        __builtin_trap();
    std::set<int> kinds;
    for (int k : level->kinds)
        if (k < 1 || k > 20 || !kinds.insert(k).second) __builtin_trap();
    const int cells = level->CellCount();
    if (cells <= 0 || cells % 3 != 0 || cells > level_limits::kMaxCells) __builtin_trap();

    std::string again;
    const auto code2 = level_code::Encode(*level, &again);
    if (!code2) __builtin_trap();
    const auto back = level_code::Decode(*code2);
    if (!back || !Same(*level, *back)) __builtin_trap();
    const auto parsed = ParseLevelText(level_code::ToJsonText(*level), "shared", &again);
    if (!parsed || !Same(*level, *parsed)) __builtin_trap();
    return 0;
}
