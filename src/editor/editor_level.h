// The level editor's model: the level a player is drawing, as plain data (no engine objects), with
// the edits the editor screen makes and their undo.
//
// Floors are numbered bottom first. Each holds a set of cells on the editor's grid (kGridMin …
// kGridMax on both axes, the size of the largest shipped floor) and its half-cell offset on
// each axis (a floor shifted by half a cell sits on the gaps of the floor under it, as most
// shipped levels stack). A level has 1 … kMaxFloors floors and kMinKinds … kMaxKinds kinds; it can
// be played (and so tested or shared) once its tile count is a positive multiple of three.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/level_code.h"
#include "core/level_file.h"

namespace editor {

/// The grid the editor shows and lets the player fill, in cell coordinates on both axes.
inline constexpr int kGridMin = -7;
inline constexpr int kGridMax = 7;
inline constexpr int kMaxFloors = level_code::kMaxFloors;
inline constexpr int kMinKinds = level_code::kMinKinds;
inline constexpr int kMaxKinds = level_code::kMaxKinds;
/// Edits kept for undo (the oldest are forgotten first).
inline constexpr int kUndoDepth = 100;

/// One floor: its cells and whether it is shifted by half a cell right (x) and up (y).
struct EditorFloor {
    std::set<std::pair<int, int>> cells;  ///< (x, y)
    bool halfX = false, halfY = false;
    bool operator==(const EditorFloor&) const = default;
};

class EditorLevel {
  public:
    /// A new level: one empty floor, kMinKinds kinds.
    EditorLevel();

    /// The level of a file, its first floor current. Refuses (nullopt, `error` says why) a file
    /// the editor cannot show: more than kMaxFloors floors, kinds outside kMinKinds … kMaxKinds,
    /// a cell outside the grid, an offset other than 0 or half a cell (0.6 world units) on an
    /// axis. The tile count may be anything (a level being drawn).
    static std::optional<EditorLevel> FromLevel(const LevelFile& file,
                                                std::string* error = nullptr);
    /// The level as a level file: each floor's tilemap the bounding box of its cells (an empty
    /// floor is one empty cell), offsets of 0 or 0.6, the standard tuning, the kinds in their
    /// order, and a board scale (at most 1, in hundredths) and position that put every tile on the
    /// play screen's board area. Empty floors are kept (the file may hold them; the board builds
    /// nothing there).
    LevelFile ToLevel() const;

    // --- Reading ---
    int FloorCount() const { return int(floors_.size()); }
    int CurrentFloor() const { return current_; }
    const EditorFloor& Floor(int floor) const { return floors_.at(size_t(floor)); }
    /// Whether the cell holds a tile on `floor` (false off the grid or for no such floor).
    bool HasCell(int floor, int x, int y) const;
    /// On the current floor.
    bool HasCell(int x, int y) const { return HasCell(current_, x, y); }
    /// Tiles over all floors.
    int TileCount() const;
    /// TileCount() is a positive multiple of three: the level can be played, tested and shared.
    bool Playable() const;
    /// How many kinds the level deals (kMinKinds … kMaxKinds).
    int KindCount() const { return int(kinds_.size()); }
    /// The kinds (1 … 20) in the level file's order.
    const std::vector<int>& Kinds() const { return kinds_; }
    /// Grows by one on every change (an edit or an undo; selecting a floor is no change): the
    /// rater restarts and the screen knows the level differs from what it saved.
    uint64_t Revision() const { return revision_; }

    // --- Edits (each returns whether it changed anything; one that did is one undo step, except
    // inside a stroke) ---
    /// Makes `floor` current (false when there is no such floor).
    bool SelectFloor(int floor);
    /// Puts a tile on the current floor's cell (`filled`) or takes it away. False off the grid,
    /// when the cell already is that way, or for a tile beyond the level's limit of
    /// level_limits::kMaxCells.
    bool SetCell(int x, int y, bool filled);
    /// Flips the current floor's cell.
    bool ToggleCell(int x, int y);
    /// A drag: the cells set between BeginStroke and EndStroke are one undo step. Nested calls
    /// count; an empty stroke leaves no step.
    void BeginStroke();
    void EndStroke();
    /// A new empty floor right above the current one, which it becomes (it takes the opposite
    /// half-cell offsets of the floor under it, so its tiles sit on that floor's gaps). False at
    /// kMaxFloors.
    bool AddFloor();
    /// Removes the current floor with its cells; the one under it (or the new bottom) becomes
    /// current. False when it is the only floor.
    bool RemoveFloor();
    /// Moves the floor at `from` to place `to` (the others keep their order); it stays current
    /// when it was. False for a floor out of range or from == to.
    bool MoveFloor(int from, int to);
    /// The current floor's half-cell offsets.
    bool SetOffset(bool halfX, bool halfY);
    /// The number of kinds (kMinKinds … kMaxKinds; false outside): fewer keeps the first ones,
    /// more adds the unused kinds 1, 2, … in order.
    bool SetKindCount(int count);
    /// Takes back the last edit (or stroke); false when there is none. The current floor is the
    /// one it was before that edit.
    bool Undo();
    bool CanUndo() const { return !undo_.empty(); }

  private:
    struct Snapshot {
        std::vector<EditorFloor> floors;
        std::vector<int> kinds;
        int current = 0;
    };
    void Remember();  // before a change
    void Changed();   // after a change

    std::vector<EditorFloor> floors_;
    std::vector<int> kinds_;
    int current_ = 0;
    uint64_t revision_ = 0;
    std::vector<Snapshot> undo_;
    int strokeDepth_ = 0;
    bool strokeRemembered_ = false;
};

}  // namespace editor
