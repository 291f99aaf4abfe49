// The level editor through the automation protocol, as a player reaches it: Create on the menu,
// cells tapped and dragged on the grid, floors added and shifted, the tile count's mark, undo, the
// live difficulty in txtWinRate, Play and Share refused for a level that cannot be played, a
// playtest that comes back to the same level, codes pasted, My levels, and the back key with
// unsaved work.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "ads/sdk_standin.h"
#include "app/lib/app.h"
#include "app/lib/game_session.h"
#include "app/script_run.h"
#include "core/level_code.h"
#include "core/level_file.h"
#include "editor/editor_level.h"
#include "engine/device/device.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class EditorSceneTest : public app_test::SessionTest {
  protected:
    EditorSceneTest() : SessionTest("fruitstack-editor") {}
    /// A fresh install headless, in the editor with its entrance done.
    std::unique_ptr<app::GameSession> LaunchEditor() {
        auto s = std::make_unique<app::GameSession>(Headless(), kExe, err);
        EXPECT_TRUE(s->ok()) << err.str();
        Do(*s, {{"command", "until"}, {"scene", "Menu"}});
        EnterEditor(*s);
        return s;
    }
    /// From the menu into the editor, its entrance done.
    void EnterEditor(app::GameSession& s) {
        Wait(s, 1.5);
        Press(s, "btnCreate");
        Do(s, {{"command", "until"}, {"scene", "Editor"}});
        Wait(s, 0.5);
    }
    /// Playtest and Share both refuse the level with `toast`, and the editor stays on it.
    void ExpectPlayAndShareRefused(app::GameSession& s, const std::string& toast) {
        for (const char* button : {"btnPlaytest", "btnShare"}) {
            SCOPED_TRACE(button);
            Do(s, {{"command", "press"}, {"button", button}});
            EXPECT_EQ(Toast(s), toast);
            Wait(s, 1);
            EXPECT_EQ(Scene(s), "Editor");
        }
    }
    std::string Text(app::GameSession& s, const std::string& name) {
        json f = Find(s, name);
        return f.value("text", std::string("<no text>"));
    }
    bool Active(app::GameSession& s, const std::string& name) {
        return Find(s, name).value("activeInHierarchy", false);
    }
    std::string Scene(app::GameSession& s) {
        return Do(s, {{"command", "state"}})["state"]["scene"];
    }
    /// Presses a button (it must be the top-most target there) and lets its press animation end.
    void Press(app::GameSession& s, const std::string& name) {
        json r = Do(s, {{"command", "press"}, {"button", name}});
        EXPECT_EQ(r["reached"], true) << name;
        Wait(s, 0.4);
    }
    /// Pressing `button` is refused with a toast saying `word`, and `field` still reads `text`.
    void ExpectRefused(app::GameSession& s, const std::string& button, const std::string& word,
                       const std::string& field, const std::string& text) {
        Do(s, {{"command", "press"}, {"button", button}});
        EXPECT_NE(Toast(s).find(word), std::string::npos) << button;
        EXPECT_EQ(Text(s, field), text) << button;
    }
    /// A tap on a cell of the current floor; whether it holds a tile afterwards.
    bool TapCell(app::GameSession& s, int x, int y) {
        Press(s, Cell(x, y));
        return Filled(s, x, y);
    }
    static std::string Cell(int x, int y) {
        return "EditorCell_" + std::to_string(x) + "_" + std::to_string(y);
    }
    bool Filled(app::GameSession& s, int x, int y) {
        return Find(s, Cell(x, y)).contains("sprite");
    }
    /// A finger put down on the first cell, moved over the others one frame each, and lifted.
    void Drag(app::GameSession& s, const std::vector<std::pair<int, int>>& path) {
        json names = json::array();
        for (const auto& [x, y] : path) names.push_back(Cell(x, y));
        Do(s, {{"command", "drag"}, {"path", names}});
    }
    /// The newest toast's text within a second (empty when none showed).
    std::string Toast(app::GameSession& s) {
        for (int i = 0; i < 30; ++i) {
            json f = Find(s, "NotificationPopup/txtContent");
            if (f.value("activeInHierarchy", false) && !f.value("text", std::string()).empty())
                return f["text"];
            Do(s, {{"command", "frames"}, {"n", 2}});
        }
        return {};
    }
    /// Waits until the measure has finished: the deals run on a worker thread, in wall time
    /// (at most half a minute of it).
    std::string FinishedRating(app::GameSession& s) {
        std::string text;
        for (int i = 0; i < 3000; ++i) {
            text = Text(s, "txtWinRate");
            if (text.find("Measuring") == std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Do(s, {{"command", "frames"}, {"n", 1}});
        }
        return text;
    }

    /// A shipped level's file, read from the source tree.
    static std::optional<LevelFile> ShippedLevel(int n) {
        std::ifstream in(std::string(FRUITSTACK_SOURCE_ASSETS) + "/NewLevel/Level" +
                         std::to_string(n) + ".json");
        std::stringstream text;
        text << in.rdbuf();
        return ParseLevelText(text.str(), "Level" + std::to_string(n));
    }
};

TEST_F(EditorSceneTest,
       TapsAndADragPlaceAndRemoveTilesAndTheCountIsMarkedUntilItIsAMultipleOfThree) {
    auto s = LaunchEditor();
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 0");
    EXPECT_FALSE(Active(*s, "markTiles"));  // an empty level is not a mistake yet

    EXPECT_TRUE(TapCell(*s, 0, 0));
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 1");
    EXPECT_TRUE(Active(*s, "markTiles"));
    // The extreme corners of the grid take tiles too.
    EXPECT_TRUE(TapCell(*s, -7, -7));
    EXPECT_TRUE(TapCell(*s, 7, 7));
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 3");
    EXPECT_FALSE(Active(*s, "markTiles"));
    // A second tap takes the tile away.
    EXPECT_FALSE(TapCell(*s, 7, 7));
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 2");
    EXPECT_TRUE(Active(*s, "markTiles"));

    // A drag from an empty cell fills the cells it passes; one from a tile clears them.
    Drag(*s, {{1, 2}, {2, 2}, {3, 2}, {4, 2}});
    for (int x = 1; x <= 4; ++x) EXPECT_TRUE(Filled(*s, x, 2)) << x;
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 6");
    Drag(*s, {{3, 2}, {4, 2}});
    EXPECT_TRUE(Filled(*s, 2, 2));
    EXPECT_FALSE(Filled(*s, 3, 2));
    EXPECT_FALSE(Filled(*s, 4, 2));
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 4");

    // A finger too quick to be seen over every cell still leaves no gap.
    Drag(*s, {{-3, -3}, {3, -3}});
    for (int x = -3; x <= 3; ++x) EXPECT_TRUE(Filled(*s, x, -3)) << x;
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 11");
    Press(*s, "btnUndo");
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 4");

    // Undo takes back a whole drag at a time, then single taps.
    Press(*s, "btnUndo");
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 6");
    EXPECT_TRUE(Filled(*s, 4, 2));
    Press(*s, "btnUndo");
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 2");
    EXPECT_FALSE(Filled(*s, 1, 2));
    Press(*s, "btnUndo");
    EXPECT_TRUE(Filled(*s, 7, 7));
}

TEST_F(EditorSceneTest, FloorsAreAddedShiftedReorderedAndRemovedWithTheFloorsBelowShownDimmed) {
    auto s = LaunchEditor();
    ASSERT_TRUE(TapCell(*s, 0, 0));
    ASSERT_TRUE(TapCell(*s, 1, 0));
    EXPECT_EQ(Find(*s, "belowFloors/below")["found"], false);

    Press(*s, "btnAddFloor");
    EXPECT_EQ(Text(*s, "txtFloor"), "Floor 2/2");
    // The new floor is empty and sits on the gaps of the one under it, which shows below.
    EXPECT_FALSE(Filled(*s, 0, 0));
    EXPECT_EQ(Text(*s, "btnHalfX/label"), "Half X: on");
    EXPECT_EQ(Text(*s, "btnHalfY/label"), "Half Y: on");
    EXPECT_TRUE(Active(*s, "belowFloors/below"));
    const double cellX = Find(*s, Cell(0, 0))["x"];
    Press(*s, "btnHalfX");
    EXPECT_EQ(Text(*s, "btnHalfX/label"), "Half X: off");
    EXPECT_LT(double(Find(*s, Cell(0, 0))["x"]), cellX);  // half a cell to the left
    EXPECT_TRUE(TapCell(*s, 5, 5));
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 3");

    // Moved under the first floor, it becomes floor 1 and nothing lies below it.
    Press(*s, "btnMoveFloorDown");
    EXPECT_EQ(Text(*s, "txtFloor"), "Floor 1/2");
    EXPECT_TRUE(Filled(*s, 5, 5));
    EXPECT_FALSE(Active(*s, "belowFloors/below"));
    Press(*s, "btnFloorUp");
    EXPECT_EQ(Text(*s, "txtFloor"), "Floor 2/2");
    EXPECT_TRUE(Filled(*s, 0, 0));
    EXPECT_TRUE(Active(*s, "belowFloors/below"));

    Press(*s, "btnRemoveFloor");
    EXPECT_EQ(Text(*s, "txtFloor"), "Floor 1/1");
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 1");
    Press(*s, "btnUndo");
    EXPECT_EQ(Text(*s, "txtFloor"), "Floor 2/2");
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 3");

    // Ten floors at most: the eleventh is refused with a word.
    for (int i = 0; i < 8; ++i) Press(*s, "btnAddFloor");
    EXPECT_EQ(Text(*s, "txtFloor"), "Floor 10/10");
    ExpectRefused(*s, "btnAddFloor", "at most 10 floors", "txtFloor", "Floor 10/10");
}

TEST_F(EditorSceneTest, AFullLevelRefusesTheTileBeyondItsLimitWithAWord) {
    auto s = LaunchEditor();
    // Nine floors of the whole grid would be 2025 tiles: the level stops at 2000.
    std::string toast;
    for (int f = 0; f < 9; ++f) {
        if (f > 0) Press(*s, "btnAddFloor");
        for (int y = editor::kGridMin; y <= editor::kGridMax; ++y) {
            Drag(*s, {{editor::kGridMin, y}, {editor::kGridMax, y}});
            if (toast.empty() && f == 8) toast = Toast(*s);
        }
    }
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 2000");
    EXPECT_EQ(toast, "A level holds at most 2000 tiles");
    // Taking tiles away still works, and makes room again.
    EXPECT_FALSE(TapCell(*s, 0, 0));
    EXPECT_TRUE(TapCell(*s, 0, 0));
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 2000");
}

TEST_F(EditorSceneTest, KindsStayBetweenFourAndTwenty) {
    auto s = LaunchEditor();
    EXPECT_EQ(Text(*s, "txtKinds"), "4");
    ExpectRefused(*s, "btnKindsLess", "at least 4 kinds", "txtKinds", "4");
    for (int i = 0; i < 16; ++i) Press(*s, "btnKindsMore");
    EXPECT_EQ(Text(*s, "txtKinds"), "20");
    ExpectRefused(*s, "btnKindsMore", "at most 20 kinds", "txtKinds", "20");
}

TEST_F(EditorSceneTest, TheWinRatesAndTheirWordFollowEveryChange) {
    auto s = LaunchEditor();
    EXPECT_EQ(Text(*s, "txtWinRate"), "Place tiles in threes to see how hard it is");
    // Three tiles side by side: every deal is won, with helpers or without.
    for (int x = 0; x < 3; ++x) ASSERT_TRUE(TapCell(*s, x, 0));
    EXPECT_EQ(FinishedRating(*s), "No helpers: 100%   With helpers: 100%\nEasy");
    // A fourth: nothing to measure, and the old rates are not shown.
    ASSERT_TRUE(TapCell(*s, 3, 0));
    EXPECT_EQ(Text(*s, "txtWinRate"), "Place tiles in threes to see how hard it is");

    // A deep stack of many kinds is measured afresh and is not easy.
    Press(*s, "btnUndo");
    for (int i = 0; i < 16; ++i) Press(*s, "btnKindsMore");
    for (int f = 0; f < 5; ++f) {
        if (f > 0) Press(*s, "btnAddFloor");
        Drag(*s, {{-3, 0}, {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}});
        Drag(*s, {{-3, 1}, {-2, 1}, {-1, 1}, {0, 1}, {1, 1}, {2, 1}});
    }
    ASSERT_EQ(Text(*s, "txtTiles"), "Tiles: 60");
    const std::string rating = FinishedRating(*s);
    EXPECT_EQ(rating.rfind("No helpers: ", 0), 0u) << rating;
    EXPECT_EQ(rating.find("Easy"), std::string::npos) << rating;
}

TEST_F(EditorSceneTest, PlayAndShareRefuseALevelThatCannotBePlayedAndLeaveItAsItWas) {
    auto s = LaunchEditor();
    auto& clipboard = *eng::Device::recordingClipboard();
    ExpectPlayAndShareRefused(*s, "Place some tiles first");
    ASSERT_TRUE(TapCell(*s, 0, 0));
    ASSERT_TRUE(TapCell(*s, 1, 0));
    ExpectPlayAndShareRefused(*s, "Tiles: 2 is not a multiple of 3: add or remove tiles");
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 2");
    EXPECT_TRUE(clipboard.written().empty());

    // With a third tile the code goes to the clipboard, and it holds this level.
    ASSERT_TRUE(TapCell(*s, 2, 0));
    Do(*s, {{"command", "press"}, {"button", "btnShare"}});
    EXPECT_EQ(Toast(*s), "Level code copied: paste it to a friend");
    ASSERT_EQ(clipboard.written().size(), 1u);
    std::optional<LevelFile> shared = level_code::Decode(clipboard.written().front());
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->CellCount(), 3);
    EXPECT_EQ(shared->floors.size(), 1u);
}

TEST_F(EditorSceneTest, APlaytestPlaysTheLevelAndComesBackToItWithItsUndo) {
    auto s = LaunchEditor();
    for (int x = 0; x < 3; ++x) ASSERT_TRUE(TapCell(*s, x, 0));
    Press(*s, "btnPlaytest");
    Do(*s, {{"command", "until"}, {"gameState", "PLAYING"}, {"timeout", 10}});
    json board = Do(*s, {{"command", "state"}})["state"]["board"];
    ASSERT_EQ(board["tiles"].size(), 3u);  // the editor's level, not the player's level 1
    for (const auto& t : board["tiles"]) {
        Do(*s, {{"command", "tap"}, {"tile", t["name"]}});
        Wait(*s, 0.5);
    }
    Do(*s, {{"command", "until"}, {"scene", "Editor"}, {"timeout", 15}});
    EXPECT_EQ(Toast(*s).rfind("Test won", 0), 0u);
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 3");
    Press(*s, "btnUndo");
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 2");
}

TEST_F(EditorSceneTest, PasteOpensAGoodCodeAndRefusesADamagedOneWithNothingChanged) {
    auto s = LaunchEditor();
    ASSERT_TRUE(TapCell(*s, 0, 0));
    std::optional<LevelFile> level2 = ShippedLevel(2);
    ASSERT_TRUE(level2);
    std::optional<std::string> code = level_code::Encode(*level2);
    ASSERT_TRUE(code);

    std::string damaged = *code;
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
    struct Bad {
        std::string text;
        const char* says;
    };
    for (const Bad& bad : {Bad{"", "The clipboard holds no level code"}, Bad{damaged, "damaged"},
                           Bad{"hello", "code"}}) {
        SCOPED_TRACE(bad.text);
        eng::Device::SetClipboardText(bad.text);
        Do(*s, {{"command", "press"}, {"button", "btnPaste"}});
        EXPECT_NE(Toast(*s).find(bad.says), std::string::npos);
        Wait(*s, 0.6);
        EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 1");
        EXPECT_TRUE(Filled(*s, 0, 0));
        EXPECT_FALSE(Active(*s, "KeepWork"));
    }

    // A good code over unsaved work asks first; Discard opens the code.
    eng::Device::SetClipboardText("  " + *code + "\n");
    Press(*s, "btnPaste");
    EXPECT_TRUE(Active(*s, "KeepWork"));
    Wait(*s, 0.5);
    Press(*s, "KeepWork/btnDiscard");
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: " + std::to_string(level2->CellCount()));
    EXPECT_EQ(Text(*s, "txtFloor"), "Floor 1/" + std::to_string(level2->floors.size()));
}

TEST_F(EditorSceneTest, TheBackKeyLeavesAtOnceWithoutChangesAndAsksWithThem) {
    auto s = LaunchEditor();
    // Nothing drawn: straight back to the menu.
    Do(*s, {{"command", "key"}, {"key", "Escape"}});
    Do(*s, {{"command", "until"}, {"scene", "Menu"}});
    EnterEditor(*s);

    ASSERT_TRUE(TapCell(*s, 0, 0));
    ASSERT_TRUE(TapCell(*s, 1, 0));
    ASSERT_TRUE(TapCell(*s, 2, 0));

    // Asked; the back key again (or the close button) stays with the work as it was.
    for (const char* stay : {"Escape", "KeepWork/btnKeepClose"}) {
        SCOPED_TRACE(stay);
        Do(*s, {{"command", "key"}, {"key", "Escape"}});
        Wait(*s, 0.6);
        EXPECT_TRUE(Active(*s, "KeepWork"));
        EXPECT_FALSE(Active(*s, "QuitConfirm"));  // the editor answers, not the quit question
        if (std::string(stay) == "Escape")
            Do(*s, {{"command", "key"}, {"key", "Escape"}});
        else
            Press(*s, stay);
        Wait(*s, 0.6);
        EXPECT_FALSE(Active(*s, "KeepWork"));
        EXPECT_EQ(Scene(*s), "Editor");
        EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 3");
    }

    // Keep: saved in My levels, then the menu; the editor opens on it again.
    Do(*s, {{"command", "key"}, {"key", "Escape"}});
    Wait(*s, 0.6);
    Press(*s, "KeepWork/btnKeep");
    Do(*s, {{"command", "until"}, {"scene", "Menu"}});
    json prefs = Do(*s, {{"command", "prefs"}})["prefs"];
    ASSERT_TRUE(prefs.contains("EditorMyLevels"));
    EXPECT_NE(prefs["EditorMyLevels"].dump().find("My level 1"), std::string::npos);
    EnterEditor(*s);
    EXPECT_EQ(Text(*s, "txtName"), "My level 1");
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 3");

    // Discard: the menu, and the next visit starts a new level; the saved one is untouched.
    ASSERT_TRUE(TapCell(*s, 5, 5));
    Do(*s, {{"command", "key"}, {"key", "Escape"}});
    Wait(*s, 0.6);
    Press(*s, "KeepWork/btnDiscard");
    Do(*s, {{"command", "until"}, {"scene", "Menu"}});
    EXPECT_EQ(Do(*s, {{"command", "prefs"}})["prefs"]["EditorMyLevels"], prefs["EditorMyLevels"]);
    EnterEditor(*s);
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 0");
    EXPECT_EQ(Text(*s, "txtName"), "New level");
}

TEST_F(EditorSceneTest, HalfDoneWorkIsKeptAsADraftThatStillCannotBePlayedOrShared) {
    auto s = LaunchEditor();
    // As in a page: no quit question stands behind the back key, and the editor still answers it.
    SetQuitPrompt({});
    ASSERT_TRUE(TapCell(*s, 0, 0));
    ASSERT_TRUE(TapCell(*s, 1, 0));
    Do(*s, {{"command", "key"}, {"key", "Escape"}});
    Wait(*s, 0.6);
    ASSERT_TRUE(Active(*s, "KeepWork"));
    Do(*s, {{"command", "key"}, {"key", "Escape"}});  // the back key again stays
    Wait(*s, 0.6);
    EXPECT_FALSE(Active(*s, "KeepWork"));
    EXPECT_EQ(Scene(*s), "Editor");

    Do(*s, {{"command", "key"}, {"key", "Escape"}});
    Wait(*s, 0.6);
    Press(*s, "KeepWork/btnKeep");
    Do(*s, {{"command", "until"}, {"scene", "Menu"}});
    json prefs = Do(*s, {{"command", "prefs"}})["prefs"];
    ASSERT_TRUE(prefs.contains("EditorMyLevels"));
    const json levels = json::parse(prefs["EditorMyLevels"].get<std::string>())["levels"];
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]["name"], "My level 1");
    EXPECT_TRUE(levels[0].contains("level"));

    // The editor opens on it again, unchanged; it is still refused for play and sharing.
    EnterEditor(*s);
    EXPECT_EQ(Text(*s, "txtName"), "My level 1");
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 2");
    EXPECT_TRUE(Filled(*s, 0, 0));
    EXPECT_TRUE(Filled(*s, 1, 0));
    ExpectPlayAndShareRefused(*s, "Tiles: 2 is not a multiple of 3: add or remove tiles");
    EXPECT_TRUE(eng::Device::recordingClipboard()->written().empty());
    // My levels says it is a draft, and the back key closes the list before it leaves.
    Press(*s, "btnMyLevels");
    Wait(*s, 0.6);
    ASSERT_TRUE(Active(*s, "MyLevelsPopup"));
    EXPECT_EQ(Text(*s, "MyLevel_0/txtName"), "My level 1 (draft)");
    Do(*s, {{"command", "key"}, {"key", "Escape"}});
    Wait(*s, 0.6);
    EXPECT_FALSE(Active(*s, "MyLevelsPopup"));
    EXPECT_EQ(Scene(*s), "Editor");

    // One more tile and Save: the entry becomes a playable level.
    ASSERT_TRUE(TapCell(*s, 2, 0));
    Press(*s, "btnSave");
    EXPECT_EQ(Toast(*s), "Saved in My levels");
    prefs = Do(*s, {{"command", "prefs"}})["prefs"];
    const json saved = json::parse(prefs["EditorMyLevels"].get<std::string>())["levels"];
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_TRUE(saved[0].contains("code"));
    EXPECT_EQ(level_code::Decode(saved[0]["code"].get<std::string>())->CellCount(), 3);

    Press(*s, "btnMyLevels");
    Wait(*s, 0.6);
    EXPECT_EQ(Text(*s, "MyLevel_0/txtName"), "My level 1");
    Do(*s, {{"command", "key"}, {"key", "Escape"}});
    Wait(*s, 0.6);
    Do(*s, {{"command", "key"}, {"key", "Escape"}});  // nothing unsaved: straight to the menu
    Do(*s, {{"command", "until"}, {"scene", "Menu"}});
}

TEST_F(EditorSceneTest, MyLevelsListsOpensRenamesAndDeletes) {
    auto s = LaunchEditor();
    for (int x = 0; x < 3; ++x) ASSERT_TRUE(TapCell(*s, x, 0));
    Press(*s, "btnSave");
    Press(*s, "btnMyLevels");
    Wait(*s, 0.5);
    EXPECT_EQ(Text(*s, "MyLevel_0/txtName"), "My level 1");
    EXPECT_FALSE(Active(*s, "MyLevel_1"));

    // Rename with the panel's keys: "Tower 2".
    Press(*s, "MyLevel_0/btnRename");
    ASSERT_TRUE(Active(*s, "renamePanel"));
    for (int i = 0; i < 10; ++i) Press(*s, "btnKeyBack");
    for (const char* key : {"Key_T", "Key_O", "Key_W", "Key_E", "Key_R", "Key_Space", "Key_2"})
        Press(*s, key);
    EXPECT_EQ(Text(*s, "txtRename"), "Tower 2_");
    Press(*s, "btnRenameOk");
    EXPECT_FALSE(Active(*s, "renamePanel"));
    EXPECT_EQ(Text(*s, "MyLevel_0/txtName"), "Tower 2");
    // An empty name is refused and the panel stays.
    Press(*s, "MyLevel_0/btnRename");
    for (int i = 0; i < 10; ++i) Press(*s, "btnKeyBack");
    Do(*s, {{"command", "press"}, {"button", "btnRenameOk"}});
    EXPECT_FALSE(Toast(*s).empty());
    EXPECT_TRUE(Active(*s, "renamePanel"));
    Do(*s, {{"command", "key"}, {"key", "Escape"}});  // the back key closes the panel first
    Wait(*s, 0.3);
    EXPECT_FALSE(Active(*s, "renamePanel"));
    EXPECT_TRUE(Active(*s, "MyLevelsPopup"));

    // A new level, then the saved one opened again.
    Press(*s, "btnNew");
    Wait(*s, 0.6);
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 0");
    Press(*s, "btnMyLevels");
    Wait(*s, 0.5);
    Press(*s, "MyLevel_0/btnOpen");
    Wait(*s, 0.6);
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 3");
    EXPECT_EQ(Text(*s, "txtName"), "Tower 2");

    // Delete asks "Sure?" with its first press and deletes with the second.
    Press(*s, "btnMyLevels");
    Wait(*s, 0.5);
    Press(*s, "MyLevel_0/btnDelete");
    EXPECT_EQ(Text(*s, "MyLevel_0/btnDelete/label"), "Sure?");
    EXPECT_TRUE(Active(*s, "MyLevel_0"));
    Press(*s, "MyLevel_0/btnDelete");
    EXPECT_FALSE(Active(*s, "MyLevel_0"));
    EXPECT_TRUE(Active(*s, "txtEmpty"));
    // The level stays on screen, now as unsaved work.
    Press(*s, "MyLevelsPopup/btnClose");
    Wait(*s, 0.6);
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: 3");
    EXPECT_EQ(Text(*s, "txtName"), "New level *");
}

TEST_F(EditorSceneTest, MyLevelsShowsFiveAPageAndTurnsThePages) {
    auto s = LaunchEditor();
    std::optional<LevelFile> level2 = ShippedLevel(2);
    ASSERT_TRUE(level2);
    const std::string code = *level_code::Encode(*level2);
    json stored = {{"version", 1}, {"next", 8}, {"levels", json::array()}};
    for (int id = 1; id <= 7; ++id)
        stored["levels"].push_back(
            {{"id", id}, {"name", "Level " + std::to_string(id)}, {"code", code}});
    Do(*s, {{"command", "setpref"}, {"key", "EditorMyLevels"}, {"string", stored.dump()}});

    Press(*s, "btnMyLevels");
    Wait(*s, 0.5);
    EXPECT_EQ(Text(*s, "txtPage"), "1/2");
    EXPECT_EQ(Text(*s, "MyLevel_0/txtName"), "Level 1");
    EXPECT_EQ(Text(*s, "MyLevel_4/txtName"), "Level 5");
    EXPECT_FALSE(Find(*s, "btnPrev")["interactable"]);
    Press(*s, "btnNext");
    EXPECT_EQ(Text(*s, "txtPage"), "2/2");
    EXPECT_EQ(Text(*s, "MyLevel_0/txtName"), "Level 6");
    EXPECT_EQ(Text(*s, "MyLevel_1/txtName"), "Level 7");
    EXPECT_FALSE(Active(*s, "MyLevel_2"));
    EXPECT_FALSE(Find(*s, "btnNext")["interactable"]);
    // The rows of the second page open their own levels.
    Press(*s, "MyLevel_1/btnOpen");
    Wait(*s, 0.6);
    EXPECT_EQ(Text(*s, "txtName"), "Level 7");
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: " + std::to_string(level2->CellCount()));
}

TEST_F(EditorSceneTest, EditOnASharedLevelOpensItInTheEditorAsUnsavedWork) {
    std::optional<LevelFile> level2 = ShippedLevel(2);
    ASSERT_TRUE(level2);
    app::Options o;
    o.headless = true;
    o.seed = 5;
    o.dataDir = (dir / "data").string();
    o.playCode = *level_code::Encode(*level2);
    auto s = std::make_unique<app::GameSession>(o, kExe, err);
    ASSERT_TRUE(s->ok()) << err.str();
    Do(*s, {{"command", "until"}, {"gameState", "PLAYING"}, {"timeout", 15}});
    Wait(*s, 0.5);
    Press(*s, "btnEdit");
    Do(*s, {{"command", "until"}, {"scene", "Editor"}});
    Wait(*s, 0.5);
    EXPECT_EQ(Text(*s, "txtTiles"), "Tiles: " + std::to_string(level2->CellCount()));
    EXPECT_EQ(Text(*s, "txtFloor"), "Floor 1/" + std::to_string(level2->floors.size()));
    EXPECT_EQ(Text(*s, "txtName"), "New level *");
    // Not in My levels yet: leaving asks.
    Do(*s, {{"command", "key"}, {"key", "Escape"}});
    Wait(*s, 0.6);
    EXPECT_TRUE(Active(*s, "KeepWork"));
}

}  // namespace
