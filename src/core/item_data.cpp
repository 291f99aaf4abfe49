// The process-wide table of kind assets, made on first use.
#include "core/item_data.h"

#include <array>
#include <string>

#include "engine/core/log.h"

// Fills a static table once, on the first call, and from then on returns the same shared pointer
// for a kind, so callers may compare pointers.
std::shared_ptr<const ItemData> ItemData::Get(int type) {
    static const std::array<std::shared_ptr<const ItemData>, 20> assets = [] {
        std::array<std::shared_ptr<const ItemData>, 20> a;
        for (int i = 0; i < 20; ++i) {
            auto d = std::make_shared<ItemData>();
            d->itemType = static_cast<Config::ITEM_TYPE>(i + 1);
            a[size_t(i)] = std::move(d);
        }
        return a;
    }();
    // Has to precede the lookup, since the index is type - 1: kind 7 reads slot 6, while 0 would
    // wrap to a huge index.
    if (!IsValid(type)) {
        eng::Debug::LogError("ItemData: no item kind " + std::to_string(type) +
                             " (kinds are 1..20)");
        return nullptr;
    }
    return assets[size_t(type - 1)];
}

std::shared_ptr<const ItemData> ItemData::Get(Config::ITEM_TYPE type) {
    return Get(static_cast<int>(type));
}
