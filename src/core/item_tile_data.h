// ItemTileData: one occupied cell of a level layout, with the kind dealt to it.
#pragma once

#include <utility>

#include "core/item_data.h"

/// Cell coordinates (x, y) in a floor's tilemap; can be negative.
using TilePos = std::pair<int, int>;

struct ItemTileData {
    /// Floor (layer) number, 0 = the bottom floor.
    int floorIndex = 0;
    /// Cell coordinates in the floor's tilemap.
    TilePos posTile{0, 0};
    /// The kind dealt to this cell; empty until the deal.
    ItemDataRef itemData;
    /// Running number of the cell in reading order over the whole level, 1 for the first; it
    /// also sets the tile's depth.
    int indexOnMap = 0;

    ItemTileData() = default;
    ItemTileData(int _floorIndex, int _indexOnMap, TilePos _posTile)
        : floorIndex(_floorIndex), posTile(_posTile), indexOnMap(_indexOnMap) {}
};
