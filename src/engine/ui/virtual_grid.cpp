// VirtualGrid: the cell pool, its placement and the binding of changed indices.
#include "engine/ui/virtual_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/scroll_rect.h"

namespace eng {

// Resolved afresh on each call, so a newly assigned `scrollRect` is picked up by the next
// `UpdateVisible`, where `Hook` moves the listener over to it.
ScrollRect* VirtualGrid::Scroll() const {
    if (ScrollRect* s = scrollRect.get()) return s;
    return GetComponent<ScrollRect>();
}

int VirtualGrid::Rows() const {
    int64_t cols = std::max(1, columns);
    // Rounds up so a partly filled last row counts: 10 items in 4 columns give (10 + 3) / 4 = 3
    // rows. The sum is 64-bit because it could overflow an int for counts near the limit.
    return int((int64_t(itemCount_) + cols - 1) / cols);
}

float VirtualGrid::ContentHeight() const {
    int rows = Rows();
    float h = padding.top + padding.bottom;
    // Gaps lie only between rows: 3 rows of height 100 with spacing 10 take 320, plus the padding.
    if (rows > 0) h += float(rows) * cellSize.y + float(rows - 1) * spacing.y;
    return h;
}

void VirtualGrid::Hook(ScrollRect* sr) {
    if (hooked_ == sr) return;
    if (ScrollRect* old = hooked_.get()) old->onValueChanged.Remove(hookToken_);
    // The listener holds a Ref rather than `this`, so an event raised after the grid is gone finds
    // null and does nothing.
    Ref<VirtualGrid> self(this);
    hookToken_ = sr->onValueChanged.Add([self](Vec2) {
        if (VirtualGrid* g = self.get()) g->UpdateVisible();
    });
    hooked_ = sr;
}

void VirtualGrid::SizeContent(ScrollRect* sr) {
    RectTransform* content = sr->content.get();
    if (!content) return;
    float h = ContentHeight();
    // Top of the content on the top of its parent, stretched across it; the anchored y is
    // then how far the list has been scrolled down.
    Vec2 pos = content->anchoredPosition;
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, h};
    content->anchoredPosition = {0, pos.y};
    float viewH = sr->ViewBounds().height;
    float maxOffset = std::max(0.0f, h - viewH);
    // How far the content's top lies above the view's top. If a list shrinks to height 1000 in a
    // view of 300 while scrolled by 900, the offset is clamped to 700 and the content moves down
    // by 200.
    float offset = sr->ContentBounds().yMax() - sr->ViewBounds().yMax();
    float clamped = std::clamp(offset, 0.0f, maxOffset);
    if (clamped != offset) sr->SetContentAnchoredPosition({0, pos.y + (clamped - offset)});
}

void VirtualGrid::SetItemCount(int count) {
    if (count < 0) {
        Debug::LogWarning("VirtualGrid::SetItemCount: negative count " + std::to_string(count) +
                          "; using 0");
        count = 0;
    }
    itemCount_ = count;
    // Every cell shows new data: forget what each one was bound to.
    for (Cell& c : cells_) c.index = -1;
    if (ScrollRect* sr = Scroll()) SizeContent(sr);
    UpdateVisible();
}

void VirtualGrid::Refresh() {
    for (Cell& c : cells_) c.index = -1;
    UpdateVisible();
}

void VirtualGrid::Place(const Cell& cell, RectTransform* content) const {
    GameObject* go = cell.go.get();
    RectTransform* rt = go ? go->rectTransform() : nullptr;
    if (!rt) return;
    int cols = std::max(1, columns);
    float gridWidth = float(cols) * cellSize.x + float(cols - 1) * spacing.x;
    float left = padding.left;
    if (centerColumns)
        left +=
            std::max(0.0f, (content->rect().width - padding.left - padding.right - gridWidth) / 2);
    // With 3 columns, index 7 falls in row 2, column 1.
    int row = cell.index / cols, col = cell.index % cols;
    float x = left + float(col) * (cellSize.x + spacing.x);
    float y = -(padding.top + float(row) * RowPitch());
    rt->anchorMin = {0, 1};
    rt->anchorMax = {0, 1};
    rt->sizeDelta = cellSize;
    // The anchored position is that of the pivot, so the cell's top left corner (x, y) is shifted
    // by the pivot's share of the size. A centred pivot on a 100 by 100 cell gives x + 50, y - 50.
    rt->anchoredPosition = {x + rt->pivot.x * cellSize.x, y - (1 - rt->pivot.y) * cellSize.y};
}

void VirtualGrid::UpdateVisible() {
    // Creating, placing or activating cells below may lead back here; a nested pass would change
    // `cells_` while it is being walked.
    if (updating_) return;
    ScrollRect* sr = Scroll();
    if (!sr) return;
    RectTransform* content = sr->content.get();
    if (!content) return;
    Hook(sr);
    // Drops cells whose object was destroyed elsewhere; the pool loop below makes replacements if
    // they are needed.
    std::erase_if(cells_, [](const Cell& c) { return !c.go; });

    Rect view = sr->ViewBounds();
    float pitch = RowPitch();
    if (view.height <= 0 || pitch <= 0) return;
    int cols = std::max(1, columns);
    int rows = Rows();
    // Counts are worked out wide and held to their range: a view scaled far beyond the screen
    // (or not a number) must not overflow them.
    auto rowsIn = [](double v, int lo, int hi) { return v >= lo ? (v <= hi ? int(v) : hi) : lo; };
    auto cells = [&](int64_t n) { return int(std::clamp<int64_t>(n, 0, itemCount_)); };
    // Rows that can be seen at once (a partial row at each end), plus one spare.
    int poolRows = rowsIn(std::ceil(double(view.height) / pitch) + 2, 0, rows);
    // A view 300 high with pitch 110 gives ceil(2.73) + 2 = 5 rows, so 20 cells in 4 columns, or
    // fewer if the list is shorter.
    int need = cells(int64_t(poolRows) * cols);
    double offset = double(sr->ContentBounds().yMax()) - view.yMax();
    // Capped so the window stays full at the end of the list: with 50 rows and a pool of 5, the
    // first row is at most 45.
    int firstRow =
        rowsIn(std::floor((offset - padding.top) / pitch), 0, std::max(0, rows - poolRows));
    int first = cells(int64_t(firstRow) * cols);
    int last = cells(int64_t(first) + int64_t(poolRows) * cols);

    updating_ = true;
    while (int(cells_.size()) < need) {
        if (!cellFactory) {
            Debug::LogError("VirtualGrid on '" + name() + "' has no cell factory");
            break;
        }
        GameObject* go = cellFactory(content);
        if (!go) {
            Debug::LogError("VirtualGrid on '" + name() + "': the cell factory made nothing");
            break;
        }
        if (go->transform()->parent() != content) go->transform()->SetParent(content, false);
        // Index -1 puts the new cell among the free ones below, so it is bound in this same pass.
        cells_.push_back({go, -1});
    }

    // Keep the cells whose index is still shown; hand the others the new indices.
    std::vector<bool> taken(size_t(std::max(0, last - first)), false);
    std::vector<size_t> freeCells;
    for (size_t i = 0; i < cells_.size(); ++i) {
        int idx = cells_[i].index;
        // When the window moves from 0..19 to 4..23, cells 4 to 19 stay untouched and the four
        // that showed 0 to 3 take 20 to 23.
        if (idx >= first && idx < last && !taken[size_t(idx - first)])
            taken[size_t(idx - first)] = true;
        else
            freeCells.push_back(i);
    }
    std::vector<size_t> rebound;
    size_t nextFree = 0;
    for (int idx = first; idx < last && nextFree < freeCells.size(); ++idx) {
        if (taken[size_t(idx - first)]) continue;
        size_t ci = freeCells[nextFree++];
        cells_[ci].index = idx;
        rebound.push_back(ci);
    }
    // Surplus cells are hidden but stay in the pool for when the window grows again.
    for (; nextFree < freeCells.size(); ++nextFree) {
        Cell& c = cells_[freeCells[nextFree]];
        c.index = -1;
        if (GameObject* go = c.go.get(); go && go->activeSelf()) go->SetActive(false);
    }
    // Kept cells are placed again too, so changes to columns, sizes or padding show without a
    // rebind.
    for (const Cell& c : cells_) {
        if (c.index < 0) continue;
        Place(c, content);
        if (GameObject* go = c.go.get(); !go->activeSelf()) go->SetActive(true);
    }
    updating_ = false;

    // The indices are already recorded by now, so a `bindCell` assigned later reaches these cells
    // only after a `Refresh` or an index change.
    if (!bindCell) return;
    // Bind after every cell is placed; copy first, since a bind may do anything.
    std::vector<std::pair<Ref<GameObject>, int>> toBind;
    for (size_t ci : rebound) toBind.emplace_back(cells_[ci].go, cells_[ci].index);
    for (auto& [go, idx] : toBind)
        if (GameObject* g = go.get()) bindCell(g, idx);
}

void VirtualGrid::ScrollTo(int index) {
    ScrollRect* sr = Scroll();
    RectTransform* content = sr ? sr->content.get() : nullptr;
    if (!content) {
        Debug::LogWarning("VirtualGrid::ScrollTo: no scroll view content");
        return;
    }
    if (itemCount_ == 0) return;
    index = std::clamp(index, 0, itemCount_ - 1);
    int row = index / std::max(1, columns);
    Rect view = sr->ViewBounds();
    float maxOffset = std::max(0.0f, ContentHeight() - view.height);
    // The row lands one top padding below the top of the view, as the first row does.
    float target = std::clamp(float(row) * RowPitch(), 0.0f, maxOffset);
    float offset = sr->ContentBounds().yMax() - view.yMax();
    // Stops leftover inertia or a wheel glide from carrying the content away from the target.
    sr->StopMovement();
    Vec2 pos = content->anchoredPosition;
    // Raising the content increases the offset one for one: from offset 200 to a target of 550, y
    // grows by 350.
    pos.y += target - offset;
    sr->SetContentAnchoredPosition(pos);
    // Needed even after the move, since the event is raised only if the position changed and
    // reaches the grid only once it is hooked.
    UpdateVisible();
}

GameObject* VirtualGrid::CellForIndex(int index) const {
    for (const Cell& c : cells_)
        if (c.index == index && index >= 0) return c.go.get();
    return nullptr;
}

std::vector<int> VirtualGrid::ShownIndices() const {
    std::vector<int> out;
    for (const Cell& c : cells_)
        if (c.index >= 0 && c.go) out.push_back(c.index);
    // Cells are reused in pool order, which need not follow item order.
    std::sort(out.begin(), out.end());
    return out;
}

void VirtualGrid::LateUpdate() {
    // Catches what raises no scroll event, such as a resized viewport or edited layout fields.
    UpdateVisible();
}

void VirtualGrid::OnDestroy() {
    if (ScrollRect* sr = hooked_.get()) sr->onValueChanged.Remove(hookToken_);
    hooked_.reset();
}

}  // namespace eng
