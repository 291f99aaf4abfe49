// The coin shop on the play screen: its opening steps, the list scrolled to the top, the row
// that reveals further entries, closing, and a shop table that cannot be read.
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/core/time.h"
#include "engine/ui/scroll_rect.h"
#include "meta/tb_ui_view.h"
#include "shop_fixture.h"

namespace {

class ShopPopupTest : public ShopFixture {};

TEST_F(ShopPopupTest, OpensInStepsLockedUntilThePanelHasShown) {
    PlayWithCoins(100);
    ShopPopup2* shop = GamePlayManager::instance->shopPopup.get();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(ShopPopup2::instance, shop);  // valid before the shop ever opened
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    SoundManager::TakePlayedNames();

    GamePlayManager::instance->OpenShopPopup();
    EXPECT_TRUE(shop->gameObject()->activeSelf());
    EXPECT_TRUE(shop->lockGroup->activeSelf());
    EXPECT_FALSE(shop->popup->gameObject()->activeSelf());
    EXPECT_FALSE(shop->btnClose->gameObject()->activeSelf());
    EXPECT_TRUE(Played(SoundManager::TakePlayedNames(), "sfx_popup"));

    const double t0 = eng::Time::timeAsDouble();
    ASSERT_TRUE(StepUntil([&] { return shop->popup->gameObject()->activeSelf(); }, 1));
    EXPECT_NEAR(eng::Time::timeAsDouble() - t0, 0.1, 0.02);
    EXPECT_FALSE(shop->btnClose->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return shop->btnClose->gameObject()->activeSelf(); }, 1));
    EXPECT_NEAR(eng::Time::timeAsDouble() - t0, 0.2, 0.02);
    // The panel's entrance (0.3 s) counts as done 0.1 s after its end: 0.5 s in all.
    EXPECT_TRUE(shop->lockGroup->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return !shop->lockGroup->activeSelf(); }, 1));
    EXPECT_NEAR(eng::Time::timeAsDouble() - t0, 0.5, 0.05);
}

TEST_F(ShopPopupTest, CloseHidesThePanelThenTheShop) {
    PlayWithCoins(100);
    ShopPopup2* shop = OpenShop();
    shop->TouchClose();
    EXPECT_TRUE(shop->lockGroup->activeSelf());
    EXPECT_TRUE(shop->gameObject()->activeSelf());  // the panel is still on its way out
    ASSERT_TRUE(StepUntil([&] { return !shop->gameObject()->activeSelf(); }, 1));
    EXPECT_FALSE(shop->popup->gameObject()->activeSelf());
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
}

TEST_F(ShopPopupTest, OpensAtTheTopWithFurtherEntriesBehindTheLoadMoreRow) {
    PlayWithCoins(100);
    ShopPopup2* shop = OpenShop();
    ASSERT_FALSE(shop->listLoadMore_ItemShops.empty());
    for (const auto& row : shop->listLoadMore_ItemShops) EXPECT_FALSE(row->activeSelf());
    EXPECT_TRUE(shop->loadMoreObj->activeInHierarchy());
    EXPECT_NEAR(shop->scrollView->verticalNormalizedPosition(), 1.0f, 0.01f);

    Press(shop->btnLoadMores);
    for (const auto& row : shop->listLoadMore_ItemShops)
        EXPECT_TRUE(row->activeInHierarchy()) << row->name();
    EXPECT_FALSE(shop->loadMoreObj->activeSelf());
    // The revealed rows lengthen the list past its window.
    runner.Frames(1);
    EXPECT_GT(shop->scrollView->ContentBounds().height, shop->scrollView->ViewBounds().height);

    // Scrolled down and closed: it opens at the top again, the entries still out and no row
    // offering what is already shown.
    shop->scrollView->SetVerticalNormalizedPosition(0);
    EXPECT_LT(shop->scrollView->verticalNormalizedPosition(), 0.01f);
    CloseShop(shop);
    OpenShop();
    EXPECT_NEAR(shop->scrollView->verticalNormalizedPosition(), 1.0f, 0.01f);
    for (const auto& row : shop->listLoadMore_ItemShops) EXPECT_TRUE(row->activeInHierarchy());
    EXPECT_FALSE(shop->loadMoreObj->activeSelf());
}

TEST_F(ShopPopupTest, TheShippedTableGivesTheEntriesTheirRows) {
    PlayWithCoins(100);
    OpenShop();
    for (const char* row : {"ItemShop_FreeCoin", "ItemShop_VideoCoin", "ItemShop_Undo3",
                            "ItemShop_Suggest3", "ItemShop_Shuffle3"}) {
        TBUIButton* b = RowButton(row);
        ASSERT_NE(b, nullptr) << row;
        EXPECT_TRUE(b->gameObject()->activeInHierarchy()) << row;
    }
    EXPECT_EQ(RowText("ItemShop_Undo3", "txtCounItem"), "x3");
    EXPECT_EQ(RowText("ItemShop_Undo3", "txtPrice"), "150");
    EXPECT_EQ(RowText("ItemShop_FreeCoin", "txtCounItem"), "50");
    EXPECT_EQ(RowText("ItemShop_VideoCoin", "txtCounItem"), "x100");
    EXPECT_EQ(RowText("ItemShop_VideoCoin", "txtCountVideo"), "10");
}

// A table that does not parse: the error says so and the shop opens and closes with no
// entries.
TEST_F(ShopPopupTest, ADamagedShopTableLeavesTheShopEmpty) {
    namespace fs = std::filesystem;
    const fs::path overlay =
        fs::temp_directory_path() / ("fruitstack_shop_" + std::to_string(::getpid()));
    fs::create_directories(overlay / "tables");
    std::ofstream(overlay / "tables" / "shop.json") << R"({"entries": [{"entry": "Item", )";
    eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS, overlay);

    PlayWithCoins(100);
    EXPECT_GE(LogCount(eng::LogLevel::Error, "Shop table tables/shop cannot be read"), 1);
    ShopPopup2* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(RowButton("ItemShop_FreeCoin"), nullptr);
    EXPECT_TRUE(shop->listLoadMore_ItemShops.empty());
    EXPECT_FALSE(shop->loadMoreObj->activeSelf());
    CloseShop(shop);
    fs::remove_all(overlay);
}

}  // namespace
