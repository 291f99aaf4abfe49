// My levels: saved, listed, renamed, overwritten and removed through the preference store (and
// still there after the store is closed and opened again); what is refused leaves the store as it
// was; damaged entries and a damaged list are left out, logged and kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "core/level_code.h"
#include "editor/editor_level.h"
#include "editor/my_levels.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace {

namespace ml = editor::my_levels;
using eng::Prefs;
using ::testing::HasSubstr;
using ::testing::SizeIs;

/// A playable level of three tiles in a row starting at column x.
LevelFile Row(int x) {
    // Three tiles are enough for a playable level, so a Row has a share code and is stored as one.
    editor::EditorLevel e;
    for (int i = 0; i < 3; ++i) e.SetCell(x + i, 0, true);
    return e.ToLevel();
}

/// Two tiles on a floor shifted by a third of a cell: a draft, but not one the editor draws.
LevelFile OddDraft() {
    LevelFile l = Row(0);
    // Two tiles cannot be shared as a code, and 0.4 of the 1.2 cell pitch is a third of a cell,
    // which the editor's half cell shift cannot express.
    l.floors[0].rows = {"##"};
    l.floors[0].offsetX = 0.4f;
    return l;
}

// Takes the lines captured since the last call and keeps the error texts in their order. Taking
// empties the capture, so a second call shows only what was logged in between; lines of other
// levels are dropped.
std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (auto& l : eng::Debug::TakeCaptured())
        if (l.level == eng::LogLevel::Error) out.push_back(l.text);
    return out;
}

// Starts each test with an empty store and an empty log capture, since the store and the log are
// shared by the whole process.
class MyLevels : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::Reset();
        eng::Debug::SetEnabled(true);
        eng::Debug::SetCapture(true);
        Errors();
    }
    void TearDown() override {
        eng::Debug::SetCapture(false);
        Prefs::Reset();
    }
};

TEST_F(MyLevels, SavedListedRenamedOverwrittenRemovedAndKeptAcrossARestart) {
    const auto folder =
        std::filesystem::path(::testing::TempDir()) / ("my_levels_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(Prefs::Open(folder));

    std::string error;
    const auto a = ml::SaveNew("  Tower ", Row(0), &error);
    ASSERT_TRUE(a) << error;
    const auto b = ml::SaveNew("Bridge", Row(-5), &error);
    ASSERT_TRUE(b) << error;
    EXPECT_NE(*a, *b);
    auto list = ml::List();
    ASSERT_THAT(list, SizeIs(2));
    EXPECT_EQ(list[0].name, "Tower") << "trimmed";
    EXPECT_EQ(list[1].name, "Bridge");
    EXPECT_EQ(list[0].code, *level_code::Encode(Row(0)));

    EXPECT_TRUE(ml::Rename(*a, "Tall tower", &error)) << error;
    EXPECT_TRUE(ml::Overwrite(*b, Row(2), &error)) << error;
    EXPECT_TRUE(ml::Remove(*a));
    EXPECT_FALSE(ml::Remove(*a)) << "already gone";
    const auto c = ml::SaveNew("Café ☕", Row(1), &error);
    ASSERT_TRUE(c) << error;
    EXPECT_GT(*c, *b) << "an id is never reused";

    // The store is closed, emptied in memory and opened on the same folder, so the list now comes
    // from the files.
    Prefs::Close();
    Prefs::Reset();
    ASSERT_TRUE(Prefs::Open(folder));
    list = ml::List();
    ASSERT_THAT(list, SizeIs(2));
    EXPECT_EQ(list[0].id, *b);
    EXPECT_EQ(list[0].name, "Bridge");
    EXPECT_EQ(list[1].name, "Café ☕");
    const auto opened = ml::Open(*b, &error);
    ASSERT_TRUE(opened) << error;
    // Row(2) starts at column 2, which tells it from the Row(-5) first saved under this id.
    EXPECT_EQ(opened->floors[0].originX, 2) << "the overwritten level";
    EXPECT_FALSE(ml::Open(*a, &error));
    EXPECT_THAT(error, HasSubstr("no such"));
    EXPECT_THAT(Errors(), SizeIs(0));
    Prefs::Reset();
    std::filesystem::remove_all(folder);
}

TEST_F(MyLevels, RefusalsLeaveTheStoreAsItWas) {
    const int id = *ml::SaveNew("Mine", Row(0));
    const std::string before = Prefs::GetString(ml::kKey);
    struct Case {
        const char* name;
        bool (*act)(int id, std::string* error);
        const char* message;
    };
    // Each case fails for one reason. 0xC3 opens a two byte UTF-8 character and nothing follows
    // it; 0x07 is a control character, and the z after it ends the hex escape; id + 1 is unknown
    // because one level has been saved.
    const Case cases[] = {
        {"an empty name", [](int, std::string* e) { return bool(ml::SaveNew(" \t", Row(0), e)); },
         "needs a name"},
        {"a long name",
         [](int, std::string* e) { return bool(ml::SaveNew(std::string(41, 'x'), Row(0), e)); },
         "too long"},
        {"a name that is not UTF-8",
         [](int, std::string* e) { return bool(ml::SaveNew("Bad \xC3", Row(0), e)); },
         "not valid text"},
        {"a control character",
         [](int, std::string* e) { return bool(ml::SaveNew("a\x07z", Row(0), e)); }, "control"},
        {"a draft the editor cannot show",
         [](int, std::string* e) { return bool(ml::SaveNew("Two", OddDraft(), e)); },
         "shifted by other than half a cell"},
        {"overwrite with a draft the editor cannot show",
         [](int id, std::string* e) { return ml::Overwrite(id, OddDraft(), e); },
         "shifted by other than half a cell"},
        {"rename to nothing", [](int id, std::string* e) { return ml::Rename(id, "", e); },
         "needs a name"},
        {"rename an unknown id", [](int id, std::string* e) { return ml::Rename(id + 1, "x", e); },
         "no such"},
        {"overwrite an unknown id",
         [](int id, std::string* e) { return ml::Overwrite(id + 1, Row(0), e); }, "no such"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(c.act(id, &error));
        EXPECT_THAT(error, HasSubstr(c.message));
        EXPECT_EQ(Prefs::GetString(ml::kKey), before);
    }
    // A name of exactly the longest length is taken.
    EXPECT_TRUE(ml::SaveNew(std::string(ml::kMaxNameBytes, 'x'), Row(0)));
}

TEST_F(MyLevels, DraftsAreKeptAsTheEditorHoldsThemAndOldCodeEntriesStillRead) {
    // What an earlier build stored: every entry a share code.
    const std::string oldCode = *level_code::Encode(Row(0));
    // Entry 1 is written by hand with a code and no level object, and next is one past its id.
    Prefs::SetString(ml::kKey,
                     nlohmann::json{{"version", 1},
                                    {"next", 2},
                                    {"levels", {{{"id", 1}, {"name", "Old"}, {"code", oldCode}}}}}
                         .dump());
    std::optional<LevelFile> old = ml::Open(1);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->CellCount(), 3);
    EXPECT_FALSE(ml::Find(1)->draft());

    // Half done: four tiles over two floors, the upper one shifted, five kinds.
    editor::EditorLevel work;
    // Tiles in opposite corners make the floor as large as the grid. The four tiles in all are not
    // a multiple of three, so the level is kept as a draft.
    work.SetCell(-7, -7, true);
    work.SetCell(7, 7, true);
    work.AddFloor();
    work.SetOffset(true, false);
    work.SetCell(0, 0, true);
    work.SetCell(1, 0, true);
    work.SetKindCount(5);
    std::string error;
    const auto draft = ml::SaveNew("Half done", work.ToLevel(), &error);
    ASSERT_TRUE(draft) << error;
    const auto empty = ml::SaveNew("Nothing yet", editor::EditorLevel().ToLevel(), &error);
    ASSERT_TRUE(empty) << error;
    // Parses the store afresh at each call, since the saves below change it; index 0 is the old
    // entry, 1 the draft, 2 the empty level.
    auto stored = [] { return nlohmann::json::parse(Prefs::GetString(ml::kKey))["levels"]; };
    EXPECT_FALSE(stored()[1].contains("code"));
    EXPECT_TRUE(stored()[1]["level"].is_object());
    ASSERT_THAT(ml::List(), SizeIs(3));
    EXPECT_TRUE(ml::List()[1].draft());
    EXPECT_TRUE(ml::List()[2].draft());

    // It reads back as the editor held it.
    for (const auto& [id, level] :
         {std::pair{*draft, work}, std::pair{*empty, editor::EditorLevel()}}) {
        SCOPED_TRACE(id);
        std::optional<LevelFile> file = ml::Open(id, &error);
        ASSERT_TRUE(file) << error;
        std::optional<editor::EditorLevel> back = editor::EditorLevel::FromLevel(*file, &error);
        ASSERT_TRUE(back) << error;
        ASSERT_EQ(back->FloorCount(), level.FloorCount());
        for (int f = 0; f < level.FloorCount(); ++f) EXPECT_EQ(back->Floor(f), level.Floor(f)) << f;
        EXPECT_EQ(back->Kinds(), level.Kinds());
    }

    // Finished, it is stored as its code; a code entry taken back to a draft loses its code.
    work.SetCell(2, 0, true);
    // The upper floor is still current, so with this tile it has a row of four: 2 + 4 = 6 tiles,
    // which can be shared.
    work.SetCell(3, 0, true);
    ASSERT_TRUE(ml::Overwrite(*draft, work.ToLevel(), &error)) << error;
    EXPECT_EQ(stored()[1]["code"], *level_code::Encode(work.ToLevel()));
    EXPECT_FALSE(stored()[1].contains("level"));
    // The other direction: two tiles are too few for a code, so entry 1 must give up its code for
    // a level object and keep its name.
    LevelFile two = Row(0);
    two.floors[0].rows = {"##"};
    ASSERT_TRUE(ml::Overwrite(1, two, &error)) << error;
    EXPECT_FALSE(stored()[0].contains("code"));
    EXPECT_EQ(stored()[0]["name"], "Old");
    EXPECT_EQ(ml::Open(1)->CellCount(), 2);
    EXPECT_THAT(Errors(), SizeIs(0));
}

TEST_F(MyLevels, AFullListRefusesANewLevel) {
    for (int i = 0; i < ml::kMaxLevels; ++i)
        ASSERT_TRUE(ml::SaveNew("L" + std::to_string(i), Row(0)));
    std::string error;
    EXPECT_FALSE(ml::SaveNew("one more", Row(0), &error));
    EXPECT_THAT(error, HasSubstr("delete one"));
    EXPECT_THAT(ml::List(), SizeIs(ml::kMaxLevels));
}

TEST_F(MyLevels, DamagedEntriesAreLeftOutLoggedOnceAndKept) {
    const std::string good = *level_code::Encode(Row(0));
    std::string damagedCode = good;
    // Swaps one character for a letter it surely differs from, whatever the code holds there.
    damagedCode[10] = damagedCode[10] == 'A' ? 'B' : 'A';
    // Nine entries, of which only the first is usable. They are checked in order, so entry i gives
    // errors[i - 1]: the damaged code is entry 2 and appears as errors[1]. The stored next is 3
    // although id 9 is taken.
    const nlohmann::json doc = {
        {"version", 1},
        {"next", 3},
        {"levels",
         {{{"id", 1}, {"name", "Good"}, {"code", good}},
          "not an object",
          {{"id", 2}, {"name", "Damaged code"}, {"code", damagedCode}},
          {{"id", 9}, {"code", good}},
          {{"id", 1}, {"name", "Same id"}, {"code", good}},
          {{"name", "No id"}, {"code", good}},
          {{"id", 3}, {"name", "Neither"}},
          {{"id", 4},
           {"name", "No floors"},
           {"level", {{"kinds", {1, 2, 3, 4}}, {"floors", nlohmann::json::array()}}}},
          {{"id", 5},
           {"name", "Off the grid"},
           {"level",
            {{"kinds", {1, 2, 3, 4}}, {"floors", {{{"origin", {40, 0}}, {"rows", {"##"}}}}}}}}}}};
    Prefs::SetString(ml::kKey, doc.dump());
    auto list = ml::List();
    ASSERT_THAT(list, SizeIs(1));
    EXPECT_EQ(list[0].name, "Good");
    const auto errors = Errors();
    ASSERT_THAT(errors, SizeIs(8));
    EXPECT_THAT(errors[1], HasSubstr("check does not match"));
    EXPECT_THAT(errors[2], HasSubstr("no usable name"));
    EXPECT_THAT(errors[3], HasSubstr("another entry's"));
    EXPECT_THAT(errors[5], HasSubstr("no code and no level"));
    EXPECT_THAT(errors[6], HasSubstr("no floors"));
    EXPECT_THAT(errors[7], HasSubstr("outside the editor's grid"));
    // The same damage is met again here, but Errors above emptied the capture, so an empty result
    // means nothing was logged twice.
    ml::List();
    EXPECT_THAT(Errors(), SizeIs(0)) << "each fault is logged once";

    // A change keeps every damaged entry as it was, and a new id passes every stored one.
    const int id = *ml::SaveNew("New", Row(3));
    // Taking next as stored would give 3, which an entry already has; the highest stored id is 9,
    // so the new one is 10.
    EXPECT_EQ(id, 10);
    const auto stored = nlohmann::json::parse(Prefs::GetString(ml::kKey));
    ASSERT_EQ(stored["levels"].size(), 10u);
    // The new entry goes to the end, so the nine old ones keep their indexes and can be compared
    // one to one.
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(stored["levels"][i], doc["levels"][i]) << i;
    // Two entries carry id 1, yet the count drops from 10 to 9: one is removed and the other
    // stays.
    EXPECT_TRUE(ml::Remove(1));
    EXPECT_EQ(nlohmann::json::parse(Prefs::GetString(ml::kKey))["levels"].size(), 9u);
}

TEST_F(MyLevels, ADamagedListIsMovedAsideAndTheListStartsEmpty) {
    Prefs::SetString(ml::kKey, "{\"version\": 1, \"levels\": [");
    EXPECT_THAT(ml::List(), SizeIs(0));
    auto errors = Errors();
    ASSERT_THAT(errors, SizeIs(1));
    EXPECT_THAT(errors[0], HasSubstr("not JSON"));
    EXPECT_EQ(Prefs::GetString(ml::kDamagedKey), "{\"version\": 1, \"levels\": [");
    // List itself moves the text: the copy is exact and the key is gone, so the next save starts a
    // new list instead of meeting the old text.
    EXPECT_FALSE(Prefs::HasKey(ml::kKey));
    EXPECT_TRUE(ml::SaveNew("Fresh", Row(0)));

    // Another kind of damage later goes to the next free key; the first copy stays.
    Prefs::SetString(ml::kKey, "{\"version\": 7, \"levels\": []}");
    EXPECT_THAT(ml::List(), SizeIs(0));
    EXPECT_THAT(Errors()[0], HasSubstr("version"));
    EXPECT_EQ(Prefs::GetString(std::string(ml::kDamagedKey) + "2"),
              "{\"version\": 7, \"levels\": []}");
    EXPECT_EQ(Prefs::GetString(ml::kDamagedKey), "{\"version\": 1, \"levels\": [");

    // A value stored as a number is kept as well, as its text, under the key ending in 3.
    Prefs::SetInt(ml::kKey, 5);
    EXPECT_THAT(ml::List(), SizeIs(0));
    EXPECT_THAT(Errors()[0], HasSubstr("not text"));
    EXPECT_EQ(Prefs::GetString(std::string(ml::kDamagedKey) + "3"), "5");
}

}  // namespace
