// VirtualGrid: a virtualised vertical scrolling grid for long lists (the level list). It keeps
// only the cells that can be seen in the viewport, plus one row, and re-binds a cell only
// when the index it shows changes.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class GameObject;
class RectTransform;
class ScrollRect;
class Transform;

/// Lays items out left to right, top to bottom inside the scroll view's content, which it
/// anchors to the top of the viewport, stretches across it and sizes to the rows.
class VirtualGrid : public Component {
  public:
    /// Canvas units inside the content's edges.
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    /// The scroll view whose content holds the cells; the ScrollRect on this object if unset.
    Ref<ScrollRect> scrollRect;
    int columns = 1;
    /// Canvas units.
    Vec2 cellSize{100, 100};
    /// Canvas units between columns (x) and rows (y).
    Vec2 spacing;
    Padding padding;
    /// Centre the columns across the content when it is wider than they need.
    bool centerColumns = true;
    /// Makes one cell under `parent` (the content); called only when the pool grows.
    std::function<GameObject*(Transform* parent)> cellFactory;
    /// Shows item `index` in `cell`; called when a cell takes a new index, and on Refresh.
    std::function<void(GameObject* cell, int index)> bindCell;

    int itemCount() const { return itemCount_; }
    /// Sets the number of items, sizes the content and re-binds every shown cell.
    void SetItemCount(int count);
    /// Re-binds every shown cell (the items' data changed).
    void Refresh();
    /// Scrolls so that the row of `index` is at the top (as far as the content allows).
    void ScrollTo(int index);
    /// Places the cells for the current scroll position, creating cells if the viewport grew
    /// and binding only those whose index changed. Runs when the scroll view moves and every
    /// LateUpdate; cheap when nothing changed.
    void UpdateVisible();

    /// Cells created so far.
    int cellCount() const { return int(cells_.size()); }
    /// The cell showing `index`, or null when that item is not shown.
    GameObject* CellForIndex(int index) const;
    /// Indices shown now, ascending.
    std::vector<int> ShownIndices() const;
    /// Content height for the current item count, canvas units.
    float ContentHeight() const;
    /// Row pitch: cell height plus row spacing, canvas units.
    float RowPitch() const { return cellSize.y + spacing.y; }

    void LateUpdate() override;
    void OnDestroy() override;

  private:
    struct Cell {
        Ref<GameObject> go;
        int index = -1;
    };
    ScrollRect* Scroll() const;
    void Hook(ScrollRect* sr);
    void SizeContent(ScrollRect* sr);
    void Place(const Cell& cell, RectTransform* content) const;
    int Rows() const;

    int itemCount_ = 0;
    std::vector<Cell> cells_;
    Ref<ScrollRect> hooked_;
    EventToken hookToken_ = 0;
    bool updating_ = false;
};

}  // namespace eng
