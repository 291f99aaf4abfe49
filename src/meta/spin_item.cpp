// SpinItem: one sector's label.
#include "meta/spin_item.h"

#include <string>

#include "engine/ui/text.h"

// Fills one sector's label from its reward entry: a countItem of 50 reads "+50".
void SpinItem::InitSpinItem(const ConfigItemShopData& entry) {
    configItemShopData = entry;
    if (eng::Text* t = txtCountItem.get()) t->text = "+" + std::to_string(entry.countItem);
}
