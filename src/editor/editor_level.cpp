// The editor's level: floors of cells with their half-cell offsets, the kinds, and undo by
// snapshots of the level before each edit (a level is a few hundred cells at most).
#include "editor/editor_level.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/board_fit.h"

namespace editor {

namespace {

// The distance between the centres of neighbouring cells in world units. kHalfCell is both a
// tile's half width and the only shift a floor can have, so the two must change together.
constexpr float kCell = 1.2f;
constexpr float kHalfCell = 0.6f;

bool OnGrid(int x, int y) {
    return x >= kGridMin && x <= kGridMax && y >= kGridMin && y <= kGridMax;
}

/// The board's scale and position for the floors: as large as fits the play screen's board area
/// (at most 1, in hundredths), centred across and between the tray and the top bar.
void PlaceBoard(LevelFile& file) {
    // The bounds start inside out, so the first tile sets all four. They are still inside out
    // after the loops only if there was no tile.
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (const LevelFloorLayout& f : file.floors)
        for (int y = f.originY; y < f.originY + f.height(); ++y)
            for (int x = f.originX; x < f.originX + f.width(); ++x) {
                if (!f.HasTile(x, y)) continue;
                // The tile's centre; its edges lie half a cell further out. Tiles at x = 0 to 3 on
                // an unshifted floor span -0.6 to 4.2.
                const float cx = f.offsetX + kCell * float(x), cy = f.offsetY + kCell * float(y);
                minX = std::min(minX, cx - kHalfCell), maxX = std::max(maxX, cx + kHalfCell);
                minY = std::min(minY, cy - kHalfCell), maxY = std::max(maxY, cy + kHalfCell);
            }
    // Set before the early return, so a level without tiles gets scale 1 at (0, 0).
    file.boardScale = 1, file.boardX = 0, file.boardY = 0;
    if (minX > maxX) return;  // no tiles
    using namespace board_fit;
    const float w = maxX - minX, h = maxY - minY;
    float s = std::min(1.0f, 2 * kHalfWidth / w);
    // s·h must fit between the tray's top (which moves with s) and the top bar.
    s = std::min(s, (kTop - kTrayY - kTrayGap) / (h + kTrayHalfHeight));
    // Hundredths, as the level files and the share code keep them: the scale rounded down and
    // the position to the nearest, a step smaller while the rounding pushes an edge out.
    for (s = std::max(0.01f, std::floor(s * 100) / 100);; s -= 0.01f) {
        // Rounded again on each turn because repeated steps of 0.01f gather float error.
        const float sc = std::round(s * 100) / 100;
        // Brings the middle of the tiles to 0: edges at -0.6 and 4.2 with scale 1 give x = -1.8.
        const float x = std::round(-sc * (minX + maxX) / 2 * 100) / 100;
        const float y =
            std::round(((BoardBottom(sc) + kTop) / 2 - sc * (minY + maxY) / 2) * 100) / 100;
        file.boardScale = sc, file.boardX = x, file.boardY = y;
        // Tested with the rounded numbers, the ones the file will hold.
        const bool fits = x + sc * minX >= -kHalfWidth && x + sc * maxX <= kHalfWidth &&
                          y + sc * minY >= BoardBottom(sc) && y + sc * maxY <= kTop;
        // 0.015 lies between the last two steps, so the loop ends at 0.01 despite float error,
        // whether or not the board fits there.
        if (fits || s <= 0.015f) return;
    }
}

}  // namespace

// There is at least one floor at all times: FromLevel refuses a level without any and RemoveFloor
// keeps the last. The edits index floors_[current_] without a check because of this.
EditorLevel::EditorLevel() : floors_(1), kinds_{1, 2, 3, 4} {}

// Takes only what the editor can draw, so a level that ParseLevelFile accepts may still be
// refused. The config and the board's placement are not carried over: ToLevel leaves the config at
// its defaults and works out the placement anew.
std::optional<EditorLevel> EditorLevel::FromLevel(const LevelFile& file, std::string* error) {
    auto fail = [&](std::string text) -> std::optional<EditorLevel> {
        if (error) *error = std::move(text);
        return std::nullopt;
    };
    if (file.floors.empty()) return fail("The level has no floors.");
    if (int(file.floors.size()) > kMaxFloors)
        return fail("The level has " + std::to_string(file.floors.size()) +
                    " floors; the editor makes at most " + std::to_string(kMaxFloors) + ".");
    const int kinds = int(file.kinds.size());
    if (kinds < kMinKinds || kinds > kMaxKinds)
        return fail("The level has " + std::to_string(kinds) + " kinds; the editor makes " +
                    std::to_string(kMinKinds) + " to " + std::to_string(kMaxKinds) + ".");
    for (size_t i = 0; i < file.kinds.size(); ++i) {
        const int k = file.kinds[i];
        // Searches only the entries before i, so {1, 2, 1} fails at its third entry.
        if (k < 1 || k > 20 ||
            std::find(file.kinds.begin(), file.kinds.begin() + long(i), k) !=
                file.kinds.begin() + long(i))
            return fail("The level's kinds are not each of 1 to 20 once.");
    }
    EditorLevel out;
    // Drops the empty floor that the constructor made, which would otherwise stay below the
    // level's own.
    out.floors_.clear();
    out.kinds_ = file.kinds;
    auto half = [](float offset, bool& isHalf) {
        // The comma sets the flag and then returns true. The comparison is exact: an offset
        // written as 0.6 narrows to the same float as kHalfCell, while 0.61 is refused.
        if (offset == 0) return isHalf = false, true;
        if (offset == kHalfCell) return isHalf = true, true;
        return false;
    };
    for (size_t fi = 0; fi < file.floors.size(); ++fi) {
        const LevelFloorLayout& f = file.floors[fi];
        EditorFloor floor;
        if (!half(f.offsetX, floor.halfX) || !half(f.offsetY, floor.halfY))
            return fail("Floor " + std::to_string(fi + 1) +
                        " is shifted by other than half a cell; the editor shifts floors by 0 or "
                        "half a cell.");
        for (int y = f.originY; y < f.originY + f.height(); ++y)
            for (int x = f.originX; x < f.originX + f.width(); ++x) {
                if (!f.HasTile(x, y)) continue;
                // Only tiles have to lie on the grid; empty cells around them may reach beyond it.
                if (!OnGrid(x, y))
                    return fail("Floor " + std::to_string(fi + 1) + " has a tile at (" +
                                std::to_string(x) + ", " + std::to_string(y) +
                                "), outside the editor's grid of " +
                                std::to_string(kGridMax - kGridMin + 1) + " by " +
                                std::to_string(kGridMax - kGridMin + 1) + " cells.");
                floor.cells.insert({x, y});
            }
        out.floors_.push_back(std::move(floor));
    }
    return out;
}

// Each floor is cropped to the smallest box around its tiles, so empty margins of a loaded level
// are not written back.
LevelFile EditorLevel::ToLevel() const {
    LevelFile file;
    file.kinds = kinds_;
    for (const EditorFloor& floor : floors_) {
        LevelFloorLayout f;
        f.offsetX = floor.halfX ? kHalfCell : 0;
        f.offsetY = floor.halfY ? kHalfCell : 0;
        if (floor.cells.empty()) {
            // One empty cell stands for the floor, which keeps its place in the stack and its
            // offset.
            f.rows = {"."};
        } else {
            int minX = kGridMax, maxX = kGridMin, minY = kGridMax, maxY = kGridMin;
            for (auto [x, y] : floor.cells) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
            f.originX = minX, f.originY = minY;
            for (int y = maxY; y >= minY; --y) {  // top row first
                // Cells at x = 2 and 4 make a row three wide, "#.#", with originX 2.
                std::string row(size_t(maxX - minX + 1), '.');
                for (int x = minX; x <= maxX; ++x)
                    if (floor.cells.count({x, y})) row[size_t(x - minX)] = '#';
                f.rows.push_back(std::move(row));
            }
        }
        file.floors.push_back(std::move(f));
    }
    // Has to come last, as it measures the finished floors.
    PlaceBoard(file);
    return file;
}

bool EditorLevel::HasCell(int floor, int x, int y) const {
    if (floor < 0 || floor >= FloorCount()) return false;
    return floors_[size_t(floor)].cells.count({x, y}) > 0;
}

int EditorLevel::TileCount() const {
    int n = 0;
    for (const EditorFloor& f : floors_) n += int(f.cells.size());
    return n;
}

bool EditorLevel::Playable() const {
    const int n = TileCount();
    return n > 0 && n % 3 == 0;
}

// Call it before the change, since it stores the state to go back to. Within a stroke only the
// first edit stores one, so a single Undo takes back the whole stroke.
void EditorLevel::Remember() {
    if (strokeDepth_ > 0) {
        if (strokeRemembered_) return;
        strokeRemembered_ = true;
    }
    undo_.push_back({floors_, kinds_, current_});
    // Past the limit the oldest snapshot goes, so the latest edits stay undoable.
    if (int(undo_.size()) > kUndoDepth) undo_.erase(undo_.begin());
}

void EditorLevel::Changed() {
    ++revision_;
}

// Selecting is not an edit: it takes no snapshot and leaves the revision alone.
bool EditorLevel::SelectFloor(int floor) {
    if (floor < 0 || floor >= FloorCount()) return false;
    current_ = floor;
    return true;
}

bool EditorLevel::SetCell(int x, int y, bool filled) {
    // Returns before Remember, so an edit that changes nothing leaves no empty undo step.
    if (!OnGrid(x, y) || HasCell(x, y) == filled) return false;
    // The limit counts all floors together; clearing a cell is still possible at the limit.
    if (filled && TileCount() >= level_limits::kMaxCells) return false;
    Remember();
    auto& cells = floors_[size_t(current_)].cells;
    if (filled)
        cells.insert({x, y});
    else
        cells.erase({x, y});
    Changed();
    return true;
}

bool EditorLevel::ToggleCell(int x, int y) {
    return SetCell(x, y, !HasCell(x, y));
}

void EditorLevel::BeginStroke() {
    // Strokes may nest; only the outermost one starts a new undo step.
    if (strokeDepth_++ == 0) strokeRemembered_ = false;
}

void EditorLevel::EndStroke() {
    if (strokeDepth_ > 0) --strokeDepth_;
}

bool EditorLevel::AddFloor() {
    if (FloorCount() >= kMaxFloors) return false;
    Remember();
    const EditorFloor& below = floors_[size_t(current_)];
    EditorFloor f;
    // The new floor is shifted the other way from the current one on both axes. The flags are read
    // before the insert, which may move the floors and leave `below` dangling.
    f.halfX = !below.halfX, f.halfY = !below.halfY;
    floors_.insert(floors_.begin() + current_ + 1, std::move(f));
    ++current_;
    Changed();
    return true;
}

bool EditorLevel::RemoveFloor() {
    if (FloorCount() <= 1) return false;
    Remember();
    floors_.erase(floors_.begin() + current_);
    // The floor below becomes current; when the bottom one is removed, the index stays 0 and means
    // the floor that was above it.
    current_ = std::max(0, current_ - 1);
    Changed();
    return true;
}

bool EditorLevel::MoveFloor(int from, int to) {
    if (from < 0 || to < 0 || from >= FloorCount() || to >= FloorCount() || from == to)
        return false;
    Remember();
    EditorFloor moved = std::move(floors_[size_t(from)]);
    floors_.erase(floors_.begin() + from);
    // `to` is the index the floor has afterwards: moving A in A B C from 0 to 2 gives B C A.
    floors_.insert(floors_.begin() + to, std::move(moved));
    // The selection stays with its floor, not its index. In that move a current B goes from 1 to
    // 0.
    if (current_ == from)
        current_ = to;
    else if (from < current_ && to >= current_)
        --current_;
    else if (from > current_ && to <= current_)
        ++current_;
    Changed();
    return true;
}

bool EditorLevel::SetOffset(bool halfX, bool halfY) {
    EditorFloor& f = floors_[size_t(current_)];
    if (f.halfX == halfX && f.halfY == halfY) return false;
    Remember();
    f.halfX = halfX, f.halfY = halfY;
    Changed();
    return true;
}

bool EditorLevel::SetKindCount(int count) {
    if (count < kMinKinds || count > kMaxKinds || count == KindCount()) return false;
    Remember();
    if (count < KindCount()) {
        // Kinds are dropped from the end. Growing adds the lowest numbers not yet in the list, so
        // {1, 2, 5} gains 3 next.
        kinds_.resize(size_t(count));
    } else {
        for (int k = 1; k <= 20 && KindCount() < count; ++k)
            if (std::find(kinds_.begin(), kinds_.end(), k) == kinds_.end()) kinds_.push_back(k);
    }
    Changed();
    return true;
}

bool EditorLevel::Undo() {
    if (undo_.empty()) return false;
    Snapshot& s = undo_.back();
    floors_ = std::move(s.floors);
    kinds_ = std::move(s.kinds);
    current_ = s.current;
    undo_.pop_back();
    // After an undo within a stroke, the stroke's next edit must store a fresh snapshot, as its
    // first one has just been used up.
    strokeRemembered_ = false;
    // The revision goes up here too, never back to the number the restored state once had.
    Changed();
    return true;
}

}  // namespace editor
