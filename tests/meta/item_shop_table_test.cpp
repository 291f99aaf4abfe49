// Reading the coin shop's table: the shipped table, and documents or entries that do not read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "meta/item_shop_table.h"

namespace {

using Kind = ShopTableEntry::Kind;

// Runs the shop table reader over the shipped table, over small inline documents and over a
// missing file, and checks what was kept together with how many errors were logged. The fixture
// turns on the engine's log capture, also for while logging is disabled, and throws away what was
// captured earlier. Errors() empties the capture as it counts, so each call reports only what was
// logged since the one before. Tests that go through LoadShopTable set the resource roots first;
// ReadShopTable is handed parsed JSON and needs none.
class ItemShopTableTest : public ::testing::Test {
  protected:
    ItemShopTableTest() {
        eng::Debug::SetCapture(true);
        eng::Debug::SetCaptureWhileDisabled(true);
        eng::Debug::TakeCaptured();
    }
    // The capture switches belong to eng::Debug and outlive the fixture, so they are turned off
    // here, or later tests in the same process would run with them on.
    ~ItemShopTableTest() override {
        eng::Debug::SetCaptureWhileDisabled(false);
        eng::Debug::SetCapture(false);
    }
    static int Errors() {
        int n = 0;
        for (const auto& l : eng::Debug::TakeCaptured()) n += l.level == eng::LogLevel::Error;
        return n;
    }
};

TEST_F(ItemShopTableTest, TheShippedTableReadsWhole) {
    eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS);
    const ShopTable t = LoadShopTable();
    EXPECT_EQ(Errors(), 0);
    // An assertion, because the lines below index the entries and a shorter table would be read
    // past its end.
    ASSERT_EQ(t.entries.size(), 5u);
    EXPECT_EQ(t.entries[0].kind, Kind::FreeCoin);
    EXPECT_EQ(t.entries[0].data.countItem, 50);
    EXPECT_EQ(t.entries[1].kind, Kind::VideoCoin);
    EXPECT_EQ(t.entries[1].data.countItem, 100);
    EXPECT_EQ(t.entries[2].data.shopItemType, Config::SHOPITEM::UNDO);
    EXPECT_EQ(t.entries[2].data.price, 150);
    ASSERT_FALSE(t.loadMore.empty());
    EXPECT_EQ(t.loadMore[0].kind, Kind::LookVideo);
}

// One document with the exact number of entries, loadMore rows and logged errors it must give; the
// name also labels a failure and is passed to the reader.
struct DocCase {
    const char* name;
    const char* json;
    size_t entries;
    size_t loadMore;
    int errors;
};

TEST_F(ItemShopTableTest, WhatDoesNotReadIsLeftOutWithAnError) {
    // A bad entry costs only itself: in the document with "Bonus" and an UNDO item, the first is
    // dropped with one error and the second stays, giving 1, 0, 1. A missing "entries" is an
    // error, while a missing "loadMore" is not, as the good entry shows.
    const DocCase cases[] = {
        {"not an object", R"([1, 2])", 0, 0, 1},
        {"no entries", R"({"loadMore": []})", 0, 0, 1},
        {"entries not a list", R"({"entries": {}})", 0, 0, 1},
        {"a good entry", R"({"entries": [{"entry": "FreeCoin", "shopItemType": "COIN",
                                          "countItem": 50}]})",
         1, 0, 0},
        {"unknown entry kind among good ones",
         R"({"entries": [{"entry": "Bonus", "shopItemType": "COIN", "countItem": 5},
                         {"entry": "Item", "shopItemType": "UNDO", "countItem": 3, "price": 9}]})",
         1, 0, 1},
        {"unknown helper", R"({"entries": [{"entry": "Item", "shopItemType": "HAMMER",
                                            "countItem": 1, "price": 9}]})",
         0, 0, 1},
        {"no amount", R"({"entries": [{"entry": "VideoCoin", "shopItemType": "COIN"}]})", 0, 0, 1},
        {"zero amount", R"({"entries": [{"entry": "FreeCoin", "shopItemType": "COIN",
                                         "countItem": 0}]})",
         0, 0, 1},
        {"item without a price", R"({"entries": [{"entry": "Item", "shopItemType": "UNDO",
                                                  "countItem": 3}]})",
         0, 0, 1},
        {"negative price", R"({"entries": [{"entry": "Item", "shopItemType": "UNDO",
                                            "countItem": 3, "price": -1}]})",
         0, 0, 1},
        {"price on free coins", R"({"entries": [{"entry": "FreeCoin", "shopItemType": "COIN",
                                                 "countItem": 3, "price": 5}]})",
         0, 0, 1},
        {"text amount", R"({"entries": [{"entry": "FreeCoin", "shopItemType": "COIN",
                                         "countItem": "50"}]})",
         0, 0, 1},
        {"loadMore not a list", R"({"entries": [], "loadMore": 3})", 0, 0, 1},
        {"loadMore entry", R"({"entries": [], "loadMore": [{"entry": "LookVideo",
                              "shopItemType": "COIN", "countItem": 40}]})",
         0, 1, 0},
    };
    for (const DocCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ShopTable t = ReadShopTable(nlohmann::json::parse(c.json), c.name);
        EXPECT_EQ(t.entries.size(), c.entries);
        EXPECT_EQ(t.loadMore.size(), c.loadMore);
        EXPECT_EQ(Errors(), c.errors);
    }
}

TEST_F(ItemShopTableTest, AMissingTableIsAnErrorAndNoEntries) {
    eng::Resources::SetRoots(FRUITSTACK_TEST_FIXTURES "/flow");
    const ShopTable t = LoadShopTable("tables/none");
    EXPECT_TRUE(t.entries.empty());
    EXPECT_TRUE(t.loadMore.empty());
    // At least one, so the loader is free to log more than one line about the same missing table.
    EXPECT_GE(Errors(), 1);
}

}  // namespace
