// Level files: the human-readable JSON form of a level template (assets/NewLevel/Level{n}.json),
// parsed and checked. The template loader turns a parsed file into the board's object tree.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/config_level_game.h"

/// One floor: the floor object's offset and its tilemap, drawn top row first.
struct LevelFloorLayout {
    /// Local position of the floor object (world units).
    float offsetX = 0, offsetY = 0;
    /// Cell coordinates of the leftmost column and of the bottom row.
    int originX = 0, originY = 0;
    /// Rows top first; '#' holds a tile, '.' is empty. All rows have the same length.
    std::vector<std::string> rows;

    int width() const { return rows.empty() ? 0 : int(rows.front().size()); }
    int height() const { return int(rows.size()); }
    /// Whether cell (x, y) holds a tile.
    bool HasTile(int x, int y) const;
    /// Cells holding a tile.
    int CellCount() const;
};

/// The largest level the game builds and shows; a file beyond any of these is refused. The
/// shipped levels stay far below (at most 300 cells on 10 floors of 15 by 15).
namespace level_limits {
/// Tiles over all floors.
inline constexpr int kMaxCells = 2000;
inline constexpr int kMaxFloors = 20;
/// Entries of `kinds` (each kind once).
inline constexpr int kMaxKinds = 20;
/// Columns or rows of one floor's tilemap.
inline constexpr int kMaxFloorSide = 100;
/// Every cell of a floor's tilemap lies within -kMaxCell … kMaxCell on both axes.
inline constexpr int kMaxCell = 1000;
/// `board.scale` lies within kMinScale … kMaxScale.
inline constexpr double kMinScale = 0.01, kMaxScale = 100;
/// `board.position` and the floors' `offset` lie within -kMaxPosition … kMaxPosition (world
/// units).
inline constexpr double kMaxPosition = 1000;
}  // namespace level_limits

struct LevelFile {
    /// The item kinds (1 … 20) the level may deal, each once.
    std::vector<int> kinds;
    ConfigLevelGame config;
    /// Uniform local scale of the template root.
    float boardScale = 1;
    /// Local position of the template root (world units).
    float boardX = 0, boardY = 0;
    /// Bottom floor first.
    std::vector<LevelFloorLayout> floors;

    /// Cells holding a tile over all floors.
    int CellCount() const;
};

/// Reads a parsed document. On a fault returns nullopt and, when `error` is given, sets it to
/// "<source>: <fault>" (nothing is logged here).
std::optional<LevelFile> ParseLevelFile(const nlohmann::json& doc, std::string_view source,
                                        std::string* error = nullptr);
/// Parses text first; text that is not JSON is a fault like any other.
std::optional<LevelFile> ParseLevelText(std::string_view text, std::string_view source,
                                        std::string* error = nullptr);
/// Loads the level file at a resource path ("NewLevel/Level3") through the resources; a
/// missing or faulty file is one error line naming the file and the fault, and nullopt.
std::optional<LevelFile> LoadLevelFile(const std::string& resourcePath);
