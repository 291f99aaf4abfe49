// ItemShopList: stacks the shop's rows top down on the list's content, skipping hidden rows, and
// sizes the content to them, so revealing further entries lengthens the scrolled list.
#pragma once

#include "engine/core/component.h"

class ItemShopList : public eng::Component {
  public:
    /// Canvas units above the first row and below the last.
    float padding = 20;
    /// Canvas units between rows.
    float spacing = 20;

    /// Places the active children (each pivoted at its top centre, anchored at the content's
    /// top) one under another and sets the content's height.
    void Layout();
    void OnEnable() override;
    /// Rows come and go while the shop is open (the "more offers" row).
    void LateUpdate() override;
};
