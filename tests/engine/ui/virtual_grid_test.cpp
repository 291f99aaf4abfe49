// VirtualGrid: only visible cells exist, and only cells whose index changes are re-bound.
#include <map>

#include "engine/core/transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/virtual_grid.h"
#include "ui_test_util.h"

namespace eng::testing {
namespace {

// The level list: 1000 items, 4 columns of 200×200 cells with 20 between them, in a
// 1000×1000 viewport. Row pitch 220: ceil(1000/220) = 5 rows, +1 for partial rows, +1 spare.
constexpr int kItems = 1000;
constexpr int kColumns = 4;
constexpr int kPoolCells = 7 * kColumns;

class VirtualGridTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* canvas = MakeCanvas();
        GameObject* view = MakeRect("view", canvas, {0, 0, 1000, 1000});
        scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        GameObject* c = GameObject::CreateUI("content", view->transform());
        scroll->content = c->rectTransform();
        grid = view->AddComponent<VirtualGrid>();
        grid->columns = kColumns;
        grid->cellSize = {200, 200};
        grid->spacing = {20, 20};
        grid->padding.top = 0;
        grid->cellFactory = [this](Transform* parent) {
            ++created;
            GameObject* cell = GameObject::CreateUI("cell", parent);
            cell->AddComponent<Image>();
            return cell;
        };
        grid->bindCell = [this](GameObject* cell, int index) {
            binds.push_back(index);
            cell->SetName(std::to_string(index));
        };
    }

    // Every shown cell carries the name of its index and sits in its row and column.
    void ExpectCellsMatchIndices() {
        for (int index : grid->ShownIndices()) {
            GameObject* cell = grid->CellForIndex(index);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->name(), std::to_string(index));
            EXPECT_TRUE(cell->activeSelf());
            Vec2 pos = cell->rectTransform()->anchoredPosition;
            int row = index / kColumns, col = index % kColumns;
            // Columns are centred: (1000 - 860) / 2 = 70 to the left edge.
            EXPECT_NEAR(pos.x, 70 + col * 220 + 100, 0.01f) << index;
            EXPECT_NEAR(pos.y, -(row * 220 + 100), 0.01f) << index;
        }
    }

    ScrollRect* scroll = nullptr;
    VirtualGrid* grid = nullptr;
    int created = 0;
    std::vector<int> binds;
};

TEST_F(VirtualGridTest, BindsOnlyTheVisibleCells) {
    grid->SetItemCount(kItems);
    EXPECT_EQ(created, kPoolCells);
    EXPECT_EQ(grid->cellCount(), kPoolCells);
    ASSERT_EQ(binds.size(), size_t(kPoolCells));
    std::vector<int> expected;
    for (int i = 0; i < kPoolCells; ++i) expected.push_back(i);
    EXPECT_EQ(grid->ShownIndices(), expected);
    EXPECT_NEAR(scroll->content->sizeDelta.y, 250 * 200 + 249 * 20, 0.01f);
    ExpectCellsMatchIndices();

    // Item 0 is on screen at the top-left of the viewport.
    Rect r = grid->CellForIndex(0)->rectTransform()->WorldRect();
    EXPECT_NEAR(r.x, 70, 0.01f);
    EXPECT_NEAR(r.yMax(), 1000, 0.01f);
}

TEST_F(VirtualGridTest, ScrollingRebindsOnlyCellsWhoseIndexChanged) {
    grid->SetItemCount(kItems);
    std::map<int, GameObject*> before;
    for (int i = 0; i < kPoolCells; ++i) before[i] = grid->CellForIndex(i);
    binds.clear();

    // One row down: the top row's four cells come back as the next row below.
    scroll->SetContentAnchoredPosition({0, 220});
    std::sort(binds.begin(), binds.end());
    EXPECT_EQ(binds, (std::vector<int>{28, 29, 30, 31}));
    EXPECT_EQ(created, kPoolCells);
    for (int i = 4; i < kPoolCells; ++i) EXPECT_EQ(grid->CellForIndex(i), before[i]);
    EXPECT_EQ(grid->CellForIndex(0), nullptr);
    ExpectCellsMatchIndices();

    // Small moves inside a row change nothing.
    binds.clear();
    scroll->SetContentAnchoredPosition({0, 300});
    grid->UpdateVisible();
    EXPECT_TRUE(binds.empty());

    // Far away: every cell is re-bound, none is created.
    binds.clear();
    grid->ScrollTo(501);
    EXPECT_EQ(binds.size(), size_t(kPoolCells));
    EXPECT_EQ(grid->ShownIndices().front(), 500);
    EXPECT_EQ(created, kPoolCells);
    ExpectCellsMatchIndices();
    Rect r = grid->CellForIndex(501)->rectTransform()->WorldRect();
    EXPECT_NEAR(r.yMax(), 1000, 0.01f);  // its row is at the top of the view

    // The end of the list: the last item is shown and the content does not run past it.
    grid->ScrollTo(kItems - 1);
    std::vector<int> shown = grid->ShownIndices();
    EXPECT_EQ(shown.back(), kItems - 1);
    EXPECT_EQ(shown.size(), size_t(kPoolCells));
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    ExpectCellsMatchIndices();
}

TEST_F(VirtualGridTest, RefreshAndSmallCounts) {
    grid->SetItemCount(kItems);
    binds.clear();
    grid->Refresh();
    EXPECT_EQ(binds.size(), size_t(kPoolCells));

    // Fewer items than fit: only those cells are shown; the rest are hidden, not destroyed.
    binds.clear();
    grid->SetItemCount(6);
    EXPECT_EQ(binds.size(), 6u);
    EXPECT_EQ(grid->ShownIndices().size(), 6u);
    int active = 0;
    for (Transform* t : scroll->content->children()) active += t->gameObject()->activeSelf();
    EXPECT_EQ(active, 6);
    EXPECT_EQ(created, kPoolCells);
    ExpectCellsMatchIndices();

    grid->SetItemCount(0);
    EXPECT_TRUE(grid->ShownIndices().empty());
}

TEST_F(VirtualGridTest, AViewOfMoreRowsThanAnIntHoldsShowsEveryItemOnce) {
    // Rows a hair tall (what a runaway preset scale leaves): the 1000-unit view spans 1e10 of
    // them, beyond an int; every item fits in it.
    grid->cellSize = {200, 1e-7f};
    grid->spacing = {20, 0};
    grid->SetItemCount(kItems);
    std::vector<int> all;
    for (int i = 0; i < kItems; ++i) all.push_back(i);
    EXPECT_EQ(grid->ShownIndices(), all);
    EXPECT_EQ(grid->cellCount(), kItems);
}

}  // namespace
}  // namespace eng::testing
