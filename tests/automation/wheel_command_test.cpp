// The automation's `wheel` command on the game's scroll views: the menu's level list and the
// play screen's coin shop scroll about one row a notch, gliding, and only under the point.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "automation/object_lookup.h"
#include "automation/script_runner.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/virtual_grid.h"
#include "meta/shop_fixture.h"
#include "scenes/menu_fixture.h"

using nlohmann::json;

namespace {

// How far the list has been scrolled down from its top, canvas units.
float Scrolled(const eng::ScrollRect* s) {
    return s->ContentBounds().yMax() - s->ViewBounds().yMax();
}

json Wheel(automation::ScriptRunner& script, eng::Vec2 window, double dy) {
    return script.Execute({{"command", "wheel"}, {"x", window.x}, {"y", window.y}, {"dy", dy}});
}

// Where a UI object's centre is in window pixels (top-left origin), as a script names points.
eng::Vec2 WindowCenter(const eng::GameObject* go) {
    return automation::ToWindow(eng::EventSystem::ScreenCenter(go));
}

class WheelOnTheLevelList : public MenuFixture {};

TEST_F(WheelOnTheLevelList, ANotchGlidesTheListOneRowAndTheOtherWayBack) {
    MenuManager* menu = BootToMenuShown();
    OpenLevelList(menu);
    automation::ScriptRunner script(runner, {});
    eng::GameObject* view = FindInScene("scrollView");
    ASSERT_NE(view, nullptr);
    auto* grid = view->GetComponent<eng::VirtualGrid>();
    auto* scroll = view->GetComponent<eng::ScrollRect>();
    ASSERT_TRUE(grid && scroll);
    ASSERT_NE(Cell(9), nullptr);
    const float cellY = eng::EventSystem::ScreenCenter(Cell(9)->gameObject()).y;
    const eng::Vec2 at = WindowCenter(view);

    json r = Wheel(script, at, -1);  // towards the user: the content moves up
    ASSERT_TRUE(r["ok"]) << r.dump();
    EXPECT_EQ(r["scrollView"], "scrollView");
    EXPECT_EQ(r["frames"], 1);
    EXPECT_GT(Scrolled(scroll), 0);
    EXPECT_LT(Scrolled(scroll), grid->RowPitch() / 2) << "a glide, not a jump";
    Step(4);
    EXPECT_NEAR(Scrolled(scroll), grid->RowPitch(), 0.01f);
    // The cells moved up the screen by one row (canvas units scaled to pixels).
    const float scale = view->transform()->lossyScale().y;
    EXPECT_NEAR(eng::EventSystem::ScreenCenter(Cell(9)->gameObject()).y - cellY,
                grid->RowPitch() * scale, 1);

    ASSERT_TRUE(Wheel(script, at, -10)["ok"]);
    Step(6);
    EXPECT_NEAR(Scrolled(scroll), 11 * grid->RowPitch(), 0.01f);
    EXPECT_NE(Cell(1 + 11 * grid->columns), nullptr) << "the row now at the top is shown";
    ASSERT_TRUE(Wheel(script, at, 20)["ok"]);  // away from the user, past the top
    Step(6);
    EXPECT_NEAR(Scrolled(scroll), 0, 0.01f);

    // Over the star counter, above the list, the turn scrolls nothing.
    r = Wheel(script, WindowCenter(FindInScene("starCounter")), -3);
    ASSERT_TRUE(r["ok"]);
    EXPECT_TRUE(r["scrollView"].is_null());
    Step(2);
    EXPECT_NEAR(Scrolled(scroll), 0, 0.01f);
}

class WheelOnTheShop : public ShopFixture {};

TEST_F(WheelOnTheShop, ANotchGlidesTheShopOneRowAndManyStopAtTheEnd) {
    PlayWithCoins(100);
    ShopPopup2* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    eng::ScrollRect* scroll = shop->scrollView.get();
    automation::ScriptRunner script(runner, {});
    const eng::Vec2 at = WindowCenter(scroll->gameObject());
    // While every row fits in the window, a turn moves nothing.
    ASSERT_LE(scroll->ContentBounds().height, scroll->ViewBounds().height);
    const float top = Scrolled(scroll);
    ASSERT_TRUE(Wheel(script, at, -1)["ok"]);
    Step(1);
    EXPECT_NEAR(Scrolled(scroll), top, 0.1f);

    Press(shop->btnLoadMores);
    runner.Frames(1);
    // One row: from the top of the first row to the top of the second.
    eng::RectTransform* content = scroll->content.get();
    ASSERT_GE(content->childCount(), 2);
    const float row = content->GetChild(0)->gameObject()->rectTransform()->anchoredPosition.y -
                      content->GetChild(1)->gameObject()->rectTransform()->anchoredPosition.y;
    ASSERT_GT(row, 0);
    ASSERT_GT(scroll->ContentBounds().height - scroll->ViewBounds().height, row);

    json r = Wheel(script, at, -1);
    ASSERT_TRUE(r["ok"]) << r.dump();
    EXPECT_EQ(r["scrollView"], "scrollView");
    EXPECT_LT(Scrolled(scroll), row / 2) << "a glide, not a jump";
    Step(4);
    EXPECT_NEAR(Scrolled(scroll), row, 0.1f);

    ASSERT_TRUE(Wheel(script, at, -50)["ok"]);
    Step(6);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3f) << "at the bottom, not past it";

    // Over the play screen around the shop's panel, the shop takes nothing.
    r = Wheel(script, {20, 20}, 10);
    ASSERT_TRUE(r["ok"]);
    EXPECT_TRUE(r["scrollView"].is_null());
    Step(2);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3f);
}

}  // namespace
