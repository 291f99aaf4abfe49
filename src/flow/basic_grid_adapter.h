// The level list's grid: BasicGridAdapter feeds the engine's virtualised grid (eng::VirtualGrid)
// from its data list of MyGridItemModel records; each cell is found through its
// MyGridItemViewsHolder, which holds the cell's ItemLevel. Only the cells in view are made and
// bound, so a thousand levels cost no more than the screenful that shows.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/resources/template.h"
#include "flow/item_level.h"

namespace eng {
class GameObject;
class VirtualGrid;
}  // namespace eng

/// One item of the grid's data list.
struct MyGridItemModel {
    InfoLevel infoLevel;
};

/// A cell of the grid and its ItemLevel, found on the child at kItemLevelPath.
class MyGridItemViewsHolder {
  public:
    static constexpr const char* kItemLevelPath = "itemLevelView";

    eng::Ref<eng::GameObject> root;
    eng::Ref<ItemLevel> itemLevel;

    /// Finds the cell's ItemLevel under `cellRoot` (logged when it is missing).
    void CollectViews(eng::GameObject* cellRoot);
};

class BasicGridAdapter : public eng::Component {
  public:
    /// Levels the list asks for when it starts.
    static constexpr int kItemCount = 1000;
    /// Seconds (game time) the fetch waits before the records arrive.
    static constexpr float kFetchDelay = 0.5f;

    /// The grid it feeds; the VirtualGrid on this object when unset.
    eng::Ref<eng::VirtualGrid> grid;
    /// One cell: a root with the ItemLevel on its child "itemLevelView".
    eng::Template itemTemplate;
    /// The records shown, in order.
    std::vector<MyGridItemModel> Data;

    /// Creates the data list, hooks the grid and asks for kItemCount items.
    void Start() override;
    /// Fetches `count` more records (see FetchRoutine).
    void StartFetching(int count);
    /// Whether the records have arrived.
    bool isFetched() const { return fetched_; }

    /// The views holder of a cell the grid made (null for anything else).
    MyGridItemViewsHolder* HolderOf(const eng::GameObject* cell);
    /// Shows `Data[index]` in `cell` and names the cell "ItemLevel_{level}".
    void UpdateCellViewsHolder(eng::GameObject* cell, int index);

    /// The name a cell carries while it shows `level`.
    static std::string CellName(int level) { return "ItemLevel_" + std::to_string(level); }

  private:
    eng::VirtualGrid* Grid() const;
    /// Waits kFetchDelay, then appends records for the next `count` levels with their recorded
    /// stars and tells the grid the list changed.
    eng::Routine FetchRoutine(int count);

    std::unordered_map<uint64_t, MyGridItemViewsHolder> holders_;
    bool fetched_ = false;
};
