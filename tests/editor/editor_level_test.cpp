// The editor's level: the edits and their limits, undo (a drag as one step), and the conversion
// to and from the level format, with every shipped level as the fixture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/board_fit.h"
#include "core/level_code.h"
#include "core/level_file.h"
#include "core/shipped_level.h"
#include "editor/editor_level.h"

namespace {

using editor::EditorLevel;
using ::testing::HasSubstr;

LevelFile Shipped(int n) {
    return shipped_level::Level(n);
}

/// Every tile of the file inside the play screen's board area at the file's scale and position.
void ExpectOnBoardArea(const LevelFile& f) {
    // Cells lie 1.2 units apart, so h is half a tile's side once the board is scaled: at scale 1 a
    // tile centred on x = 0 spans -0.6 to 0.6.
    const float s = f.boardScale, h = 0.6f * s;
    for (const LevelFloorLayout& fl : f.floors)
        for (int y = fl.originY; y < fl.originY + fl.height(); ++y)
            for (int x = fl.originX; x < fl.originX + fl.width(); ++x) {
                if (!fl.HasTile(x, y)) continue;
                // The floor's offset is scaled together with its cells, the board's position is
                // added after: with boardX 0, scale 0.5, offsetX 0.6 and x = 7 the centre is 0.5 *
                // (0.6 + 8.4) = 4.5.
                const float cx = f.boardX + s * (fl.offsetX + 1.2f * float(x));
                const float cy = f.boardY + s * (fl.offsetY + 1.2f * float(y));
                EXPECT_GE(cx - h, -board_fit::kHalfWidth - 1e-4f) << x << "," << y;
                EXPECT_LE(cx + h, board_fit::kHalfWidth + 1e-4f) << x << "," << y;
                EXPECT_GE(cy - h, board_fit::BoardBottom(s) - 1e-4f) << x << "," << y;
                EXPECT_LE(cy + h, board_fit::kTop + 1e-4f) << x << "," << y;
            }
}

// One level is edited from start to end, so each block starts from the floors, cells and current
// floor the block before it left.
TEST(EditorLevel, CellsFloorsKindsAndTheirLimits) {
    EditorLevel e;
    EXPECT_EQ(e.FloorCount(), 1);
    EXPECT_EQ(e.KindCount(), editor::kMinKinds);
    EXPECT_FALSE(e.Playable()) << "no tiles";

    EXPECT_TRUE(e.SetCell(0, 0, true));
    EXPECT_FALSE(e.SetCell(0, 0, true)) << "already there: no change";
    EXPECT_TRUE(e.ToggleCell(1, 0));
    EXPECT_FALSE(e.SetCell(editor::kGridMax + 1, 0, true)) << "off the grid";
    EXPECT_FALSE(e.SetCell(0, editor::kGridMin - 1, true)) << "off the grid";
    EXPECT_EQ(e.TileCount(), 2);
    EXPECT_FALSE(e.Playable());
    // Two tiles were not playable, three are; the corner also shows that both grid limits are
    // themselves inside the grid.
    EXPECT_TRUE(e.SetCell(editor::kGridMin, editor::kGridMax, true)) << "the grid's corner";
    EXPECT_TRUE(e.Playable());

    // Floors: added above the current one, on the gaps of the one under it.
    EXPECT_TRUE(e.AddFloor());
    EXPECT_EQ(e.CurrentFloor(), 1);
    EXPECT_TRUE(e.Floor(1).halfX && e.Floor(1).halfY);
    // SetCell writes to the current floor, now floor 1, so (0,0) is free there although floor 0
    // has a tile at the same cell; the total becomes 3 + 1 = 4.
    EXPECT_TRUE(e.SetCell(0, 0, true));
    EXPECT_TRUE(e.HasCell(1, 0, 0) && e.HasCell(0, 0, 0));
    EXPECT_FALSE(e.HasCell(1, 1, 0)) << "the new floor holds only its own cells";
    EXPECT_EQ(e.TileCount(), 4);
    for (int f = 2; f < editor::kMaxFloors; ++f) EXPECT_TRUE(e.AddFloor());
    EXPECT_EQ(e.FloorCount(), 10);
    EXPECT_FALSE(e.AddFloor()) << "ten floors at most";
    {
        // Ten full floors would be 2250 tiles; the level stops at the game's limit.
        EditorLevel full = e;
        // Each floor has 2250 / 10 = 225 cells. Eight floors take 1800 tiles, the ninth the 200
        // left under the limit of 2000, and the tenth none. The work is on a copy, so e keeps its
        // 4 tiles for the checks further down.
        for (int f = 0; f < full.FloorCount(); ++f) {
            full.SelectFloor(f);
            // The results are ignored because false is expected here, both for cells already
            // filled and for cells past the limit.
            for (int y = editor::kGridMin; y <= editor::kGridMax; ++y)
                for (int x = editor::kGridMin; x <= editor::kGridMax; ++x) full.SetCell(x, y, true);
        }
        EXPECT_EQ(full.TileCount(), level_limits::kMaxCells);
        EXPECT_FALSE(full.HasCell(full.FloorCount() - 1, 0, 0)) << "the top floor got none";
        full.SelectFloor(0);
        // Two tiles go because 2000 is not a multiple of three, and 1998 = 3 * 666 is.
        EXPECT_TRUE(full.SetCell(0, 0, false));
        EXPECT_TRUE(full.SetCell(1, 0, false));
        EXPECT_TRUE(level_code::Encode(full.ToLevel())) << "1998 tiles: shareable";
        EXPECT_TRUE(full.SetCell(0, 0, true)) << "a freed place takes a tile again";
        EXPECT_TRUE(full.SetCell(1, 0, true));
        full.SelectFloor(full.FloorCount() - 1);
        EXPECT_FALSE(full.SetCell(0, 0, true)) << "at the limit again";
        EXPECT_EQ(full.TileCount(), level_limits::kMaxCells);
    }
    EXPECT_FALSE(e.SelectFloor(10));
    EXPECT_TRUE(e.SelectFloor(0));

    // Kinds 4 … 20: more adds the unused kinds in order, fewer keeps the first.
    EXPECT_FALSE(e.SetKindCount(3));
    EXPECT_FALSE(e.SetKindCount(21));
    EXPECT_TRUE(e.SetKindCount(20));
    EXPECT_EQ(e.KindCount(), 20);
    EXPECT_TRUE(e.SetKindCount(6));
    EXPECT_EQ(e.Kinds(), (std::vector<int>{1, 2, 3, 4, 5, 6}));

    // Removing: the current floor goes with its cells; the last one stays.
    EXPECT_TRUE(e.SelectFloor(1));
    EXPECT_TRUE(e.RemoveFloor());
    EXPECT_EQ(e.FloorCount(), 9);
    EXPECT_EQ(e.CurrentFloor(), 0);
    EXPECT_EQ(e.TileCount(), 3);
    // The top floor is taken each time, so the current index must follow down; if it stayed it
    // would point past the end.
    while (e.FloorCount() > 1) {
        e.SelectFloor(e.FloorCount() - 1);
        EXPECT_TRUE(e.RemoveFloor());
        EXPECT_EQ(e.CurrentFloor(), e.FloorCount() - 1) << "the one under it";
    }
    EXPECT_FALSE(e.RemoveFloor()) << "one floor at least";
    EXPECT_EQ(e.TileCount(), 3);
}

TEST(EditorLevel, MovingAFloorKeepsItsCellsAndTheCurrentFloor) {
    EditorLevel e;
    e.SetCell(0, 0, true);  // floor 0: (0,0)
    e.AddFloor();
    e.SetCell(1, 1, true);  // floor 1: (1,1)
    e.AddFloor();
    e.SetCell(2, 2, true);  // floor 2: (2,2)
    // The order A, B, C becomes C, A, B: the floor is taken out and put in at index 0, and the two
    // others move up by one.
    EXPECT_TRUE(e.MoveFloor(2, 0));
    EXPECT_EQ(e.CurrentFloor(), 0) << "the moved floor stays current";
    EXPECT_TRUE(e.HasCell(0, 2, 2) && e.HasCell(1, 0, 0) && e.HasCell(2, 1, 1));
    // Selecting B at index 2 and then moving C from 0 to 1 gives A, C, B; B keeps its place and
    // stays current.
    e.SelectFloor(2);  // (1,1)
    EXPECT_TRUE(e.MoveFloor(0, 1));
    EXPECT_EQ(e.CurrentFloor(), 2) << "another floor's move leaves the current one where it went";
    EXPECT_TRUE(e.HasCell(e.CurrentFloor(), 1, 1));
    EXPECT_FALSE(e.MoveFloor(1, 1));
    EXPECT_FALSE(e.MoveFloor(0, 3));
    EXPECT_FALSE(e.MoveFloor(-1, 0));
}

// Five steps are stored: the first cell, the drag, the floor, the offset and the kind count. Undo
// takes them back in the reverse order, so a step left by the empty drag would put the later
// checks out of line.
TEST(EditorLevel, UndoTakesBackEditsAndADragAsOneStep) {
    EditorLevel e;
    const uint64_t r0 = e.Revision();
    EXPECT_FALSE(e.Undo()) << "nothing to undo";
    e.SetCell(0, 0, true);
    e.BeginStroke();  // a drag over three cells, one of them twice
    e.SetCell(1, 0, true);
    e.SetCell(2, 0, true);
    e.SetCell(1, 0, false);
    e.SetCell(1, 0, true);
    e.EndStroke();
    e.BeginStroke();  // a drag over filled cells changes nothing and leaves no step
    e.SetCell(0, 0, true);
    e.EndStroke();
    e.AddFloor();
    e.SetOffset(false, true);
    e.SetKindCount(9);
    EXPECT_GT(e.Revision(), r0);

    EXPECT_TRUE(e.Undo());
    EXPECT_EQ(e.KindCount(), 4);
    EXPECT_TRUE(e.Undo());
    EXPECT_TRUE(e.Floor(1).halfX && e.Floor(1).halfY) << "the offset it had";
    EXPECT_TRUE(e.Undo());
    EXPECT_EQ(e.FloorCount(), 1);
    EXPECT_EQ(e.CurrentFloor(), 0) << "the floor current before the edit";
    EXPECT_TRUE(e.Undo()) << "the whole drag";
    EXPECT_EQ(e.TileCount(), 1);
    EXPECT_TRUE(e.HasCell(0, 0));
    EXPECT_TRUE(e.Undo());
    EXPECT_EQ(e.TileCount(), 0);
    EXPECT_FALSE(e.CanUndo());

    // Removing a floor with cells and undoing brings the cells back.
    e.SetCell(3, 3, true);
    e.AddFloor();
    e.SetCell(4, 4, true);
    e.RemoveFloor();
    EXPECT_TRUE(e.Undo());
    EXPECT_TRUE(e.HasCell(1, 4, 4));
    EXPECT_EQ(e.CurrentFloor(), 1);

    // Only the last kUndoDepth edits are kept.
    EditorLevel deep;
    // Every toggle changes the cell, so each is a step; of kUndoDepth + 5 the oldest five are
    // dropped.
    for (int i = 0; i < editor::kUndoDepth + 5; ++i) deep.ToggleCell(0, 0);
    int undone = 0;
    while (deep.Undo()) ++undone;
    EXPECT_EQ(undone, editor::kUndoDepth);
}

TEST(EditorLevel, EveryShippedLevelOpensAndComesBackWithItsCellsOffsetsAndKinds) {
    for (int n = 1; n <= 1000; ++n) {
        SCOPED_TRACE("Level" + std::to_string(n));
        const LevelFile file = Shipped(n);
        std::string error;
        const auto e = EditorLevel::FromLevel(file, &error);
        ASSERT_TRUE(e) << error;
        EXPECT_EQ(e->TileCount(), file.CellCount());
        const LevelFile back = e->ToLevel();
        EXPECT_EQ(back.kinds, file.kinds);
        ASSERT_EQ(back.floors.size(), file.floors.size());
        for (size_t f = 0; f < file.floors.size(); ++f) {
            const LevelFloorLayout &a = file.floors[f], &b = back.floors[f];
            EXPECT_EQ(a.offsetX, b.offsetX);
            EXPECT_EQ(a.offsetY, b.offsetY);
            // The counts catch a tile outside the editor's grid, which the cell by cell loop below
            // does not visit.
            EXPECT_EQ(a.CellCount(), b.CellCount());
            // Cells are compared by coordinate rather than by row text, as the two files may frame
            // the same tiles with a different origin and size.
            for (int y = editor::kGridMin; y <= editor::kGridMax; ++y)
                for (int x = editor::kGridMin; x <= editor::kGridMax; ++x)
                    ASSERT_EQ(a.HasTile(x, y), b.HasTile(x, y))
                        << "floor " << f << " " << x << "," << y;
        }
        // The editor works out its own scale and board position, so these are tested for fitting
        // and not for being equal to the file's.
        ExpectOnBoardArea(back);
        EXPECT_TRUE(level_code::Encode(back, &error)) << error;
    }
}

TEST(EditorLevel, ABoardAsWideAsTheGridIsScaledOntoTheBoardArea) {
    EditorLevel e;
    // Fifteen columns at 1.2 units are 18 wide, and the corner tile of the shifted floor reaches
    // 0.6 further, so the board spans 18.6 before scaling.
    for (int x = editor::kGridMin; x <= editor::kGridMax; ++x)
        for (int y = editor::kGridMin; y <= editor::kGridMax; ++y) e.SetCell(x, y, true);
    e.AddFloor();  // shifted by half a cell: reaches further right and up
    e.SetCell(editor::kGridMax, editor::kGridMax, true);
    const LevelFile f = e.ToLevel();
    EXPECT_LT(f.boardScale, 1.0f);
    ExpectOnBoardArea(f);
    // A small board is left at scale 1 (the game grows it when it is built).
    EditorLevel small;
    small.SetCell(0, 0, true);
    EXPECT_EQ(small.ToLevel().boardScale, 1.0f);
    ExpectOnBoardArea(small.ToLevel());
    // An empty floor is kept as a tilemap of one empty cell.
    EXPECT_EQ(e.ToLevel().floors.size(), 2u);
    // The upper floor has no tiles, yet it still has to take up an index so that the floor count
    // survives.
    EditorLevel empty;
    empty.AddFloor();
    EXPECT_EQ(empty.ToLevel().floors[1].rows, std::vector<std::string>{"."});
}

TEST(EditorLevel, RefusesALevelItCannotShow) {
    struct Case {
        const char* name;
        void (*change)(LevelFile&);
        const char* message;
    };
    // Each entry breaks one rule of an otherwise good level; the lambdas capture nothing, which
    // lets them convert to the plain function pointer.
    const Case cases[] = {
        {"eleven floors", [](LevelFile& l) { l.floors.resize(11, l.floors[0]); }, "at most 10"},
        {"three kinds",
         [](LevelFile& l) {
             l.kinds = {1, 2, 3};
         },
         "3 kinds"},
        {"a kind twice",
         [](LevelFile& l) {
             // Four kinds are enough, so the repeated 3 must be the reason for the refusal.
             l.kinds = {1, 2, 3, 3};
         },
         "each of 1 to 20 once"},
        {"a third of a cell", [](LevelFile& l) { l.floors[1].offsetX = 0.4f; }, "half a cell"},
        {"off the grid", [](LevelFile& l) { l.floors[0].originX = editor::kGridMax; },
         "outside the editor's grid"},
        {"no floors", [](LevelFile& l) { l.floors.clear(); }, "no floors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFile l = Shipped(12);
        c.change(l);
        std::string error;
        EXPECT_FALSE(EditorLevel::FromLevel(l, &error));
        EXPECT_THAT(error, HasSubstr(c.message));
    }
}

}  // namespace
