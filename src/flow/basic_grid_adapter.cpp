// BasicGridAdapter: the level records, their fetch, and binding them to the grid's cells.
#include "flow/basic_grid_adapter.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/virtual_grid.h"
#include "state/config.h"

// Clears itemLevel first, so a failed lookup leaves it null, which UpdateCellViewsHolder checks
// before binding.
void MyGridItemViewsHolder::CollectViews(eng::GameObject* cellRoot) {
    root = cellRoot;
    itemLevel = nullptr;
    if (!cellRoot) return;
    eng::Transform* view = cellRoot->transform()->Find(kItemLevelPath);
    if (view) itemLevel = view->gameObject()->GetComponent<ItemLevel>();
    if (!itemLevel)
        eng::Debug::LogError("MyGridItemViewsHolder: cell '" + cellRoot->name() + "' has no " +
                             std::string(kItemLevelPath) + " with an ItemLevel");
}

eng::VirtualGrid* BasicGridAdapter::Grid() const {
    if (eng::VirtualGrid* g = grid.get()) return g;
    return GetComponent<eng::VirtualGrid>();
}

// Both grid hooks are set before the fetch starts, so they are in place when FetchRoutine
// announces the item count.
void BasicGridAdapter::Start() {
    Data.clear();
    if (eng::VirtualGrid* g = Grid()) {
        eng::Ref<BasicGridAdapter> self = this;
        g->cellFactory = [self](eng::Transform* parent) -> eng::GameObject* {
            BasicGridAdapter* a = self.get();
            if (!a) return nullptr;
            eng::GameObject* cell = a->itemTemplate.Instantiate(parent);
            // The holder is stored under the cell's instance ID, the key HolderOf uses when the
            // grid later binds this cell.
            if (cell) a->holders_[cell->GetInstanceID()].CollectViews(cell);
            return cell;
        };
        g->bindCell = [self](eng::GameObject* cell, int index) {
            if (BasicGridAdapter* a = self.get()) a->UpdateCellViewsHolder(cell, index);
        };
    } else {
        eng::Debug::LogError("BasicGridAdapter on '" + name() + "' has no grid to feed");
    }
    StartFetching(kItemCount);
}

void BasicGridAdapter::StartFetching(int count) {
    StartRoutine(FetchRoutine(count));
}

// Appends to Data, so a further fetch carries on the numbering: with 1000 records present, the
// next starts at level 1001.
eng::Routine BasicGridAdapter::FetchRoutine(int count) {
    co_await eng::WaitForSeconds(kFetchDelay);
    // The stars of every recorded level, looked up once instead of per record.
    std::unordered_map<int, int> stars;
    stars.reserve(Config::currDic_LevelStars.size());
    for (const auto& [level, star] : Config::currDic_LevelStars) stars.emplace(level, star);
    // Read after the wait, so records added by another fetch in the meantime are counted and no
    // level number repeats.
    const int first = int(Data.size()) + 1;
    Data.reserve(Data.size() + size_t(count));
    for (int level = first; level < first + count; ++level) {
        auto it = stars.find(level);
        // A level with no recorded stars gets 0.
        Data.push_back({InfoLevel(level, it != stars.end() ? it->second : 0)});
    }
    fetched_ = true;
    // Passes the whole list's size, not just the number of records added.
    if (eng::VirtualGrid* g = Grid()) g->SetItemCount(int(Data.size()));
}

// The pointer goes into the map: it survives later insertions but not the removal of its entry.
MyGridItemViewsHolder* BasicGridAdapter::HolderOf(const eng::GameObject* cell) {
    if (!cell) return nullptr;
    auto it = holders_.find(cell->GetInstanceID());
    return it == holders_.end() ? nullptr : &it->second;
}

void BasicGridAdapter::UpdateCellViewsHolder(eng::GameObject* cell, int index) {
    MyGridItemViewsHolder* holder = HolderOf(cell);
    // A cell without a holder or an index outside Data leaves the cell as it was.
    if (!holder || index < 0 || index >= int(Data.size())) return;
    // Data is zero-based while levels start at 1: index 4 holds level 5, and its cell is named
    // "ItemLevel_5".
    const InfoLevel& info = Data[size_t(index)].infoLevel;
    cell->SetName(CellName(info.level));
    if (holder->itemLevel) holder->itemLevel->SetInitItemLevel(info);
}
