// ItemShopList: the shop list's vertical stacking.
#include "meta/item_shop_list.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

// Stacks the active children top down and fits the content's height to them, afresh on enabling
// and on every LateUpdate, so no caller has to report a changed row.
void ItemShopList::Layout() {
    eng::RectTransform* content = gameObject()->rectTransform();
    if (!content) return;
    float y = padding;  // distance below the content's top, canvas units
    bool any = false;
    for (int i = 0; i < content->childCount(); ++i) {
        eng::Transform* child = content->GetChild(i);
        eng::GameObject* go = child->gameObject();
        if (!go->activeSelf()) continue;
        eng::RectTransform* row = go->rectTransform();
        if (!row) continue;
        if (any) y += spacing;
        any = true;
        row->anchoredPosition = {row->anchoredPosition.x, -y};
        // With padding and spacing 20, rows 100 and 80 high land at -20 and -140, and the content
        // becomes 240 high.
        y += row->sizeDelta.y;
    }
    y += padding;
    if (content->sizeDelta.y != y) content->sizeDelta = {content->sizeDelta.x, y};
}

void ItemShopList::OnEnable() {
    Layout();
}

void ItemShopList::LateUpdate() {
    Layout();
}
