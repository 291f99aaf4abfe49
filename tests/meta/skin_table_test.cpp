// The skin table: the shipped lists, the operations' fallbacks for a skin missing from a list,
// and the stored ownership and use ("skins") laid over the shipped values, also when damaged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scenes/game_fixture.h"
#include "state/user_skin.h"

namespace {

class SkinTable : public GameFixture {};

constexpr SkinType kTypes[] = {SkinType::MAIN_BG, SkinType::GAME_BG, SkinType::CARD};

TEST_F(SkinTable, ShipsSixSkinsWithTheFirstOwnedAndInUse) {
    for (SkinType type : kTypes) {
        SCOPED_TRACE(int(type));
        const std::vector<SkinData>& list = UserSkin::GetList(type);
        ASSERT_EQ(list.size(), 6u);
        for (int id = 0; id < 6; ++id) {
            EXPECT_EQ(list[id].skinId, id);
            EXPECT_EQ(list[id].isLock, id != 0);
            EXPECT_EQ(list[id].use, id == 0);
            EXPECT_EQ(UserSkin::GetPrice(type, id) > 0, id != 0);
            EXPECT_EQ(UserSkin::GetPrice(type, id), UserSkin::GetPrice(SkinType::CARD, id))
                << "a skin costs the same in every list";
        }
        EXPECT_EQ(UserSkin::GetUse(type), 0);
    }
    EXPECT_EQ(UserSkin::GetPrice(SkinType::CARD, 1), 300);
}

TEST_F(SkinTable, ASkinMissingFromAListFallsBack) {
    EXPECT_TRUE(UserSkin::GetLock(SkinType::CARD, 42));
    EXPECT_EQ(UserSkin::GetPrice(SkinType::CARD, 42), 0);
    UserSkin::SetLock(SkinType::CARD, 2);
    UserSkin::SetUse(SkinType::CARD, 2);
    EXPECT_EQ(UserSkin::GetUse(SkinType::CARD), 2);
    UserSkin::SetUse(SkinType::CARD, 42);  // back to the list's first skin
    EXPECT_EQ(UserSkin::GetUse(SkinType::CARD), 0);
    EXPECT_TRUE(UserSkin::GetList(SkinType::CARD)[0].use);
    EXPECT_FALSE(UserSkin::GetList(SkinType::CARD)[2].use);
}

TEST_F(SkinTable, ALockedSkinInUseDoesNotCount) {
    UserSkin::SetUse(SkinType::GAME_BG, 3);  // marked, but not owned
    EXPECT_TRUE(UserSkin::GetList(SkinType::GAME_BG)[3].use);
    EXPECT_EQ(UserSkin::GetUse(SkinType::GAME_BG), 0);
    // The other lists keep their own marks.
    EXPECT_EQ(UserSkin::GetUse(SkinType::CARD), 0);
    EXPECT_TRUE(UserSkin::GetList(SkinType::CARD)[0].use);
}

TEST_F(SkinTable, OwnershipAndUseSurviveARestart) {
    for (SkinType type : kTypes) {
        UserSkin::SetLock(type, 4);
        UserSkin::SetUse(type, 4);
    }
    UserSkin::SetLock(SkinType::CARD, 2);
    // A new start: the table is loaded again, the store keeps what was written.
    UserSkin::ResetForTests();
    ASSERT_FALSE(UserSkin::HasInstance());
    for (SkinType type : kTypes) {
        SCOPED_TRACE(int(type));
        EXPECT_EQ(UserSkin::GetUse(type), 4);
        EXPECT_FALSE(UserSkin::GetLock(type, 4));
        EXPECT_FALSE(UserSkin::GetLock(type, 0));
        EXPECT_TRUE(UserSkin::GetLock(type, 1));
    }
    EXPECT_FALSE(UserSkin::GetLock(SkinType::CARD, 2));
    EXPECT_TRUE(UserSkin::GetLock(SkinType::MAIN_BG, 2));
    EXPECT_EQ(eng::Prefs::GetString("skins"),
              R"({"card":{"owned":[0,2,4],"use":4},"gameBg":{"owned":[0,4],"use":4},)"
              R"("mainBg":{"owned":[0,4],"use":4}})");
}

TEST_F(SkinTable, AStoredValueOnlyAddsOwnedSkinsAndChoosesAnOwnedOne) {
    struct Case {
        const char* stored;
        int cardUse;
        bool card3Locked;
    };
    const Case cases[] = {
        // An owned skin in use.
        {R"({"card": {"owned": [3], "use": 3}})", 3, false},
        // A skin in use that is not owned, or not in the list: the shipped choice stays.
        {R"({"card": {"owned": [], "use": 3}})", 0, true},
        {R"({"card": {"owned": [77], "use": 77}})", 0, true},
        // Skin 0 ships owned: a value leaving it out does not lock it.
        {R"({"card": {"owned": [3], "use": 0}})", 0, false},
        // Lists that are not there keep their shipped values.
        {R"({})", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        UserSkin::ResetForTests();
        eng::Prefs::SetString("skins", c.stored);
        EXPECT_EQ(UserSkin::GetUse(SkinType::CARD), c.cardUse);
        EXPECT_EQ(UserSkin::GetLock(SkinType::CARD, 3), c.card3Locked);
        EXPECT_FALSE(UserSkin::GetLock(SkinType::CARD, 0));
        EXPECT_EQ(UserSkin::GetUse(SkinType::MAIN_BG), 0);
    }
}

TEST_F(SkinTable, ADamagedStoredValueReadsAsAbsentWithALogLine) {
    const char* damaged[] = {
        "{\"card\": {\"owned\": [3], \"use\": 3",              // cut short
        "[3]",                                                 // not an object
        R"({"card": [3]})",                                    // a list that is not an object
        R"({"card": {"owned": "3", "use": 3}})",               // owned is not a list
        R"({"card": {"owned": [3, "x"], "use": 3}})",          // an id that is not a number
        R"({"card": {"owned": [3], "use": true}})",            // use is not a number
        R"({"mainBg": {"owned": [3], "use": 3}, "card": 1})",  // good, then bad
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        UserSkin::ResetForTests();
        eng::Prefs::SetString("skins", text);
        const int before = LogCount(eng::LogLevel::Warning, "UserSkin: the stored \"skins\"");
        for (SkinType type : kTypes) {
            EXPECT_EQ(UserSkin::GetUse(type), 0);
            EXPECT_TRUE(UserSkin::GetLock(type, 3));
        }
        EXPECT_EQ(LogCount(eng::LogLevel::Warning, "UserSkin: the stored \"skins\""), before + 1);
    }
    // A long damaged value is quoted by its start only.
    UserSkin::ResetForTests();
    eng::Prefs::SetString("skins", R"({"card": {"owned": [)" + std::string(100000, '3') + "]");
    EXPECT_EQ(UserSkin::GetUse(SkinType::CARD), 0);
    EXPECT_EQ(LogCount(eng::LogLevel::Warning,
                       "keeping the shipped skins: \"{\\\"card\\\": {\\\"owned\\\": [3333"),
              1);
    for (const eng::LogLine& l : lines) {
        if (l.text.find("UserSkin") != std::string::npos) {
            EXPECT_LT(l.text.size(), 200u);
        }
    }
    // The next choice writes a good value again.
    UserSkin::SetLock(SkinType::CARD, 1);
    UserSkin::ResetForTests();
    EXPECT_FALSE(UserSkin::GetLock(SkinType::CARD, 1));
}

}  // namespace

namespace {

/// The table read from a damaged asset in an overlay folder.
class SkinTableAsset : public GameFixture {
  protected:
    void UseAsset(const std::string& text) {
        const std::filesystem::path dir =
            std::filesystem::path(::testing::TempDir()) /
            ("skin_table_asset-" + std::to_string(::getpid()));  // tests run side by side
        std::filesystem::create_directories(dir / "settings");
        std::ofstream(dir / "settings" / "UserSkin.json") << text;
        eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS, dir);
        UserSkin::ResetForTests();
    }
};

TEST_F(SkinTableAsset, BadEntriesAreSkippedWithALogLine) {
    UseAsset(R"({"mainBgskinDataList": [{"skinId": 0, "isLock": false, "use": true},
                                         {"skinId": "one"}, 7, {"skinId": 2, "price": -5},
                                         {"skinId": 3, "isLock": "no"}],
                 "gameBgskinDataList": 3})");
    ASSERT_EQ(UserSkin::GetList(SkinType::MAIN_BG).size(), 1u);
    EXPECT_EQ(UserSkin::GetUse(SkinType::MAIN_BG), 0);
    EXPECT_TRUE(UserSkin::GetList(SkinType::GAME_BG).empty());
    EXPECT_TRUE(UserSkin::GetList(SkinType::CARD).empty());
    EXPECT_EQ(LogCount(eng::LogLevel::Error, "UserSkin settings/UserSkin: mainBgskinDataList["), 4);
    EXPECT_EQ(LogCount(eng::LogLevel::Error, "mainBgskinDataList[1].skinId: expected a whole"), 1);
    EXPECT_EQ(LogCount(eng::LogLevel::Error, ": gameBgskinDataList: expected a list"), 1);
    // An empty list answers the defaults and takes no choice.
    UserSkin::SetUse(SkinType::CARD, 2);
    EXPECT_EQ(UserSkin::GetUse(SkinType::CARD), 0);
    EXPECT_TRUE(UserSkin::GetLock(SkinType::CARD, 0));
}

TEST_F(SkinTableAsset, AnAssetThatDoesNotParseGivesAnEmptyTable) {
    UseAsset("{\"gameCardskinDataList\": [");
    EXPECT_TRUE(UserSkin::GetList(SkinType::CARD).empty());
    EXPECT_EQ(UserSkin::GetUse(SkinType::CARD), 0);
    EXPECT_GT(LogCount(eng::LogLevel::Error, "UserSkin"), 0);
}

}  // namespace
