// The play model's board: the cells in the board's reading order, the cover relation from the
// tiles' checker boxes, and the deal in triples.
#include <algorithm>
#include <string>

#include "core/board_rules.h"
#include "core/item_tile_cover.h"
#include "solver/solver.h"
#include "solver/solver_random.h"

namespace solver {

namespace {

/// The first level's guided triple: floor 1, these cells, after every other cell.
constexpr int kGuideFloor = 1;
constexpr int kGuideCells[3][2] = {{0, 0}, {-1, 0}, {-2, 0}};

bool HasGuideTriple(const LevelFile& file, int level) {
    return level == 1 && file.floors.size() > size_t(kGuideFloor);
}

}  // namespace

Board Layout(const LevelFile& file, int level) {
    Board board;
    auto add = [&](int f, int x, int y) {
        const LevelFloorLayout& fl = file.floors[size_t(f)];
        Cell c;
        c.floor = f;
        c.x = x;
        c.y = y;
        c.worldX = fl.offsetX + board_rules::TILE_SIZE * float(x);
        c.worldY = fl.offsetY + board_rules::TILE_SIZE * float(y);
        board.cells.push_back(c);
    };
    // Floor by floor, rows bottom up, columns left to right: the tilemaps' reading order.
    for (size_t f = 0; f < file.floors.size(); ++f) {
        const LevelFloorLayout& fl = file.floors[f];
        for (int y = fl.originY; y < fl.originY + fl.height(); ++y)
            for (int x = fl.originX; x < fl.originX + fl.width(); ++x)
                if (fl.HasTile(x, y)) add(int(f), x, y);
    }
    const int dealt = int(board.cells.size());
    if (file.kinds.empty())
        board.error = "the level lists no item kinds";
    else if (dealt % 3 != 0)
        board.error = "the level has " + std::to_string(dealt) + " cells, not a multiple of 3";
    if (board.error.empty() && HasGuideTriple(file, level))
        for (const auto& xy : kGuideCells) add(kGuideFloor, xy[0], xy[1]);

    // Cover: a tile is covered by every tile of a higher floor whose checker overlaps its own.
    const size_t n = board.cells.size();
    std::vector<item_tile_cover::CheckerBox> boxes(n);
    for (size_t i = 0; i < n; ++i) {
        const Cell& c = board.cells[i];
        const LevelFloorLayout& fl = file.floors[size_t(c.floor)];
        boxes[i] = item_tile_cover::CheckerBoxAt(file.boardScale, file.boardX, file.boardY,
                                                 fl.offsetX, fl.offsetY, c.x, c.y);
    }
    std::vector<int> floors(n);
    for (size_t i = 0; i < n; ++i) floors[i] = board.cells[i].floor;
    board.coveredBy = item_tile_cover::CoveredBy(boxes, floors);
    board.covers.assign(n, {});
    for (size_t i = 0; i < n; ++i)
        for (int j : board.coveredBy[i]) board.covers[size_t(j)].push_back(int(i));
    return board;
}

void Deal(Board& board, const LevelFile& file, int level, std::mt19937_64& rng) {
    for (Cell& c : board.cells) c.kind = 0;
    if (board.error.empty() && file.kinds.empty()) board.error = "the level lists no item kinds";
    if (!board.error.empty()) return;
    const bool guide = HasGuideTriple(file, level);
    const size_t n = board.cells.size() - (guide ? 3 : 0);

    // Kinds in a random order, then a pool of triples cycling through that order.
    std::vector<int> copy = file.kinds, shuffled;
    while (!copy.empty()) {
        const size_t pick = Pick(rng, copy.size());
        shuffled.push_back(copy[pick]);
        copy.erase(copy.begin() + std::ptrdiff_t(pick));
    }
    std::vector<int> pool;
    pool.reserve(n);
    for (size_t t = 0; t < n / 3; ++t)
        for (int k = 0; k < 3; ++k) pool.push_back(shuffled[t % shuffled.size()]);
    for (size_t i = 0; i < n; ++i) {
        const size_t pick = Pick(rng, pool.size());
        board.cells[i].kind = pool[pick];
        pool.erase(pool.begin() + std::ptrdiff_t(pick));
    }
    if (guide) {
        const int kind = file.kinds[Pick(rng, file.kinds.size())];
        for (size_t i = n; i < board.cells.size(); ++i) board.cells[i].kind = kind;
    }
}

void SetKinds(Board& board, const std::vector<int>& kinds) {
    for (size_t i = 0; i < board.cells.size(); ++i)
        board.cells[i].kind = i < kinds.size() ? kinds[i] : 0;
}

}  // namespace solver
