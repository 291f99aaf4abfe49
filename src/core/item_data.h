// ItemData: the one shared asset per item kind. Tiles of one kind hold the same asset, so the tray
// can count kinds by comparing references.
#pragma once

#include <memory>

#include "state/config.h"

/// One item kind. Obtain it through `ItemData::Get`: there is exactly one asset per kind for the
/// whole process, so two tiles show the same kind exactly when their `ItemData` pointers match.
struct ItemData {
    /// The kind; its decimal value names the tile picture.
    Config::ITEM_TYPE itemType = Config::ITEM_TYPE::ITEM_1;

    /// The shared asset of a kind (1 … 20); null, with an error logged, for another value.
    static std::shared_ptr<const ItemData> Get(Config::ITEM_TYPE type);
    static std::shared_ptr<const ItemData> Get(int type);
    /// Whether a kind number names an asset (1 … 20).
    static bool IsValid(int type) { return type >= 1 && type <= 20; }
};

/// A reference to a kind asset, as tiles and cells hold it.
using ItemDataRef = std::shared_ptr<const ItemData>;
