// The wheel's table: the shipped one, and damaged ones refused with an error that says why.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <numeric>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "meta/spin_table.h"

namespace {

// Checks the two ways a wheel table is read: LoadSpinTable, which finds one by name, and
// ReadSpinTable, which takes parsed JSON and a label for its errors. The fixture points the
// resources at the source assets and captures the engine's log, so a test can call a reader and
// then look at both the returned table and what was logged. The damage cases start from one valid
// document and spoil a single thing in it.
class SpinTableTest : public ::testing::Test {
  protected:
    SpinTableTest() {
        eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS, "");
        eng::Debug::SetCapture(true);
        eng::Debug::SetCaptureWhileDisabled(true);
        // Drops lines captured before this test, so that Errors reports what the test itself
        // caused.
        eng::Debug::TakeCaptured();
    }
    ~SpinTableTest() override {
        // The capture switches are static and would outlast the fixture, so both are put back.
        eng::Debug::SetCaptureWhileDisabled(false);
        eng::Debug::SetCapture(false);
    }
    // Taking the lines empties the capture: a second call sees what was logged since, and lines of
    // other levels are dropped along the way.
    static std::string Errors() {
        std::string out;
        for (const auto& l : eng::Debug::TakeCaptured())
            if (l.level == eng::LogLevel::Error) out += l.text + "\n";
        return out;
    }
    // Eight coin entries with counts 10, 20, up to 80; the weights are 7 * 10 + 30 = 100. The last
    // entry differs in weight so that a mix-up of positions would show.
    static nlohmann::json Good() {
        nlohmann::json doc = {{"entries", nlohmann::json::array()},
                              {"weights", {10, 10, 10, 10, 10, 10, 10, 30}}};
        for (int i = 0; i < 8; ++i)
            doc["entries"].push_back({{"shopItemType", "COIN"}, {"countItem", 10 * (i + 1)}});
        return doc;
    }
};

TEST_F(SpinTableTest, ShippedTableIsAFairWheelOfCoinsAndEveryHelper) {
    SpinTable t = LoadSpinTable();
    // Errors runs only if the assertion fails, so on success the log is still untouched for the
    // check at the end.
    ASSERT_TRUE(t.IsComplete()) << Errors();
    // The 0.0f start makes the sum a float; a plain 0 would cut off the fraction at each step.
    EXPECT_FLOAT_EQ(std::accumulate(t.weights.begin(), t.weights.end(), 0.0f), 100);
    std::set<Config::SHOPITEM> kinds;
    for (const auto& e : t.entries) {
        kinds.insert(e.shopItemType);
        EXPECT_GE(e.countItem, 1);
        EXPECT_EQ(e.price, 0);
    }
    EXPECT_EQ(kinds.size(), 4u) << "coins, undo, suggest and shuffle";
    EXPECT_EQ(Errors(), "");
}

TEST_F(SpinTableTest, DamagedTablesAreRefusedNamingTheFault) {
    // The damage is a plain function pointer, so its lambdas cannot capture; `says` is a piece of
    // text that the error must contain.
    struct Case {
        const char* what;
        void (*damage)(nlohmann::json&);
        const char* says;
    } cases[] = {
        {"not an object", [](nlohmann::json& d) { d = nlohmann::json::array(); },
         "the document: expected an object"},
        {"seven entries", [](nlohmann::json& d) { d["entries"].erase(0); },
         ": entries: expected a list of 8"},
        {"no weights", [](nlohmann::json& d) { d.erase("weights"); },
         ": weights: expected a list of 8"},
        {"nine weights", [](nlohmann::json& d) { d["weights"].push_back(1); },
         ": weights: expected"},
        {"unknown kind", [](nlohmann::json& d) { d["entries"][3]["shopItemType"] = "GEM"; },
         "entries[3]"},
        {"zero count", [](nlohmann::json& d) { d["entries"][5]["countItem"] = 0; }, "entries[5]"},
        {"count as text", [](nlohmann::json& d) { d["entries"][0]["countItem"] = "5"; },
         "entries[0]"},
        {"negative weight", [](nlohmann::json& d) { d["weights"][2] = -1; }, "weights[2]"},
        {"weight as text", [](nlohmann::json& d) { d["weights"][7] = "30"; }, "weights[7]"},
        {"all weights 0", [](nlohmann::json& d) { d["weights"] = {0, 0, 0, 0, 0, 0, 0, 0}; },
         "every weight is 0"},
    };
    for (const Case& c : cases) {
        // A new document for each case, so that damage does not add up from one to the next.
        nlohmann::json doc = Good();
        c.damage(doc);
        SpinTable t = ReadSpinTable(doc, "test.json");
        EXPECT_FALSE(t.IsComplete()) << c.what;
        // One bad item empties both lists: the entries or weights that were in order are not kept.
        EXPECT_TRUE(t.entries.empty() && t.weights.empty()) << c.what;
        // Taken once and stored, because two checks and a message use it and a second call would
        // return nothing.
        const std::string errors = Errors();
        EXPECT_NE(errors.find("test.json"), std::string::npos) << c.what;
        EXPECT_NE(errors.find(c.says), std::string::npos) << c.what << ": " << errors;
    }
    // The undamaged document passes under the same label, so the refusals above come from the
    // damage. Entry 7 counts 10 * (7 + 1) = 80.
    SpinTable good = ReadSpinTable(Good(), "test.json");
    EXPECT_TRUE(good.IsComplete());
    EXPECT_EQ(good.entries[7].countItem, 80);
    EXPECT_FLOAT_EQ(good.weights[7], 30);
}

TEST_F(SpinTableTest, AMissingFileIsAnErrorAndAnEmptyTable) {
    SpinTable t = LoadSpinTable("tables/no_such_wheel");
    EXPECT_FALSE(t.IsComplete());
    EXPECT_NE(Errors().find("tables/no_such_wheel"), std::string::npos);
}

}  // namespace
