// The reward label table (assets/tables/chest_labels.json): the shipped table reads cleanly,
// and a damaged one is reported line by line while every kind keeps a look.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "meta/reward_item.h"

namespace {

// Reads reward label tables and judges them by the looks that come back and by the errors logged
// on the way. The constructor points resources at the source assets and starts capturing the log,
// the tests then load or parse a table, and Errors() collects what was reported. Looks are indexed
// by the numeric value of Config::SHOPITEM.
class RewardLabelsTest : public ::testing::Test {
  protected:
    RewardLabelsTest() {
        eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS);
        // An earlier game in this process may have switched the log off.
        eng::Debug::SetCapture(true);
        eng::Debug::SetCaptureWhileDisabled(true);
        // Drops lines captured before the test, which would otherwise count as errors of the table
        // it reads.
        eng::Debug::TakeCaptured();
    }
    // The capture switches are static and outlive the fixture, so both are turned off again for
    // later tests in the process.
    ~RewardLabelsTest() override {
        eng::Debug::SetCaptureWhileDisabled(false);
        eng::Debug::SetCapture(false);
    }
    // Takes the captured lines out of the log, so call it once after the read and keep the result;
    // lines of other levels are dropped with them.
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const eng::LogLine& l : eng::Debug::TakeCaptured())
            if (l.level == eng::LogLevel::Error) out.push_back(l.text);
        return out;
    }
};

TEST_F(RewardLabelsTest, ShippedTableGivesEachKindItsOwnPictureWithoutErrors) {
    const RewardLabelLooks looks = LoadRewardLabelLooks();
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(looks[size_t(Config::SHOPITEM::COIN)].icon, "ui/coin");
    EXPECT_EQ(looks[size_t(Config::SHOPITEM::UNDO)].icon, "ui/icon_undo");
    EXPECT_EQ(looks[size_t(Config::SHOPITEM::SUGGEST)].icon, "ui/icon_suggest");
    EXPECT_EQ(looks[size_t(Config::SHOPITEM::SHUFFLE)].icon, "ui/icon_shuffle");
    // Every look's icon must load as a sprite, so a path that is spelled wrong in the table fails
    // here with its name.
    for (const RewardLabelLook& look : looks)
        EXPECT_TRUE(eng::Resources::LoadSprite(look.icon)) << look.icon;
}

// One table with valid JSON syntax but wrong content; the syntax matters because the test parses
// it before the reader sees it.
struct DamagedCase {
    const char* name;
    const char* json;
    /// Texts the errors must contain, in order.
    std::vector<std::string> errors;
    /// The undo label's icon afterwards.
    std::string undoIcon;
};
class DamagedLabels : public RewardLabelsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedLabels, AreReportedAndEveryKindKeepsALook) {
    const DamagedCase& c = GetParam();
    const RewardLabelLooks looks = ReadRewardLabelLooks(nlohmann::json::parse(c.json), "test.json");
    const std::vector<std::string> errors = Errors();
    // The exact count rules out extra reports, and stopping here on a mismatch keeps the loop
    // below from indexing past c.errors.
    ASSERT_EQ(errors.size(), c.errors.size());
    for (size_t i = 0; i < errors.size(); ++i)
        EXPECT_NE(errors[i].find(c.errors[i]), std::string::npos) << errors[i];
    EXPECT_EQ(looks[size_t(Config::SHOPITEM::UNDO)].icon, c.undoIcon);
    const RewardLabelLooks defaults = DefaultRewardLabelLooks();
    EXPECT_EQ(looks[size_t(Config::SHOPITEM::COIN)].icon,
              defaults[size_t(Config::SHOPITEM::COIN)].icon);
}

// Entries 0 to 2 of a "labels" list, with no comma at either end: a case that puts an entry in
// front ends it with a comma, one that appends starts with a comma and its entry becomes
// labels[3]. It is a macro so that the literals join with their neighbours at compile time.
#define ALL_BUT_UNDO                                                                            \
    R"({"shopItemType": "COIN", "caption": "Coins", "icon": "ui/coin", "disc": ""},)"           \
    R"({"shopItemType": "SUGGEST", "caption": "Hint", "icon": "ui/icon_suggest", "disc": ""},)" \
    R"({"shopItemType": "SHUFFLE", "caption": "Mix", "icon": "ui/icon_shuffle", "disc": ""})"

// In SecondLabelForAKind the first UNDO entry, labels[3], wins with "ui/hand" and only labels[4]
// is reported. Where UNDO's sole entry is rejected or missing, two errors follow, the entry's and
// "no label for UNDO", and the icon is "ui/icon_undo". A table without a usable list gives a
// single error, not one per kind.
INSTANTIATE_TEST_SUITE_P(
    Tables, DamagedLabels,
    ::testing::Values(
        DamagedCase{
            "NotAnObject", "[1, 2]", {"not an object with a \"labels\" list"}, "ui/icon_undo"},
        DamagedCase{"LabelsNotAList", R"({"labels": 3})", {"\"labels\" list"}, "ui/icon_undo"},
        DamagedCase{"UnknownKind",
                    R"({"labels": [{"shopItemType": "GEM", "caption": "x", "icon": "ui/icon_gem",
                        "disc": ""},)" ALL_BUT_UNDO "]}",
                    {"labels[0].shopItemType: expected COIN, UNDO, SUGGEST or SHUFFLE, got "
                     "\"GEM\"; the label is left out",
                     "no label for UNDO"},
                    "ui/icon_undo"},
        DamagedCase{"MissingIcon",
                    R"({"labels": [)" ALL_BUT_UNDO
                    R"(, {"shopItemType": "UNDO", "caption": "Undo", "disc": ""}]})",
                    {"labels[3].icon: missing; the label is left out", "no label for UNDO"},
                    "ui/icon_undo"},
        DamagedCase{"SecondLabelForAKind",
                    R"({"labels": [)" ALL_BUT_UNDO
                    R"(, {"shopItemType": "UNDO", "caption": "Back", "icon": "ui/hand", "disc": ""},
                        {"shopItemType": "UNDO", "caption": "Undo", "icon": "ui/lock", "disc": ""}]})",
                    {"labels[4]: a second label for UNDO; the label is left out"},
                    "ui/hand"},
        DamagedCase{"NotAnEntry",
                    R"({"labels": [)" ALL_BUT_UNDO R"(, "undo"]})",
                    {"labels[3]: expected an object, got \"undo\"; the label is left out",
                     "no label for UNDO"},
                    "ui/icon_undo"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardLabelsTest, MissingTableIsAnErrorAndTheBuiltInLooks) {
    const RewardLabelLooks looks = LoadRewardLabelLooks("tables/no_such_labels");
    const std::vector<std::string> errors = Errors();
    // Must hold before back() is called; only the last error is matched, so earlier ones from the
    // failed load are allowed.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("tables/no_such_labels cannot be read"), std::string::npos);
    EXPECT_EQ(looks[size_t(Config::SHOPITEM::SHUFFLE)].icon,
              DefaultRewardLabelLooks()[size_t(Config::SHOPITEM::SHUFFLE)].icon);
}

}  // namespace
