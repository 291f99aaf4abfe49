// Config: defaults of a fresh install, the setters and their immediate saves, stars, piggy bank,
// chest, spin and day stamps, tutorials, formatting, value names and the settings asset.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/resources.h"
#include "state/config.h"
#include "state/config_records.h"

namespace fs = std::filesystem;
using Prefs = eng::Prefs;
using Clock = std::chrono::system_clock;

namespace {

/// A local date and time as a clock reading (the device's time zone, whatever it is).
Clock::time_point LocalTime(int year, int month, int day, int hour = 12, int minute = 0) {
    // std::tm counts years from 1900 and months from 0, so 17 December 2026 goes in as tm_year 126
    // and tm_mon 11.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // A negative value leaves it to mktime to work out whether daylight saving applies on that
    // date. A zero would declare standard time and could move the reading by an hour in zones that
    // observe it.
    tm.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&tm));
}

/// A UTC reading given as seconds since 2020-01-01 00:00:00 UTC.
Clock::time_point Since2020(int64_t seconds) {
    // 1577836800 is the Unix time of that instant, so the argument is the very number GetTimeStamp
    // should return for the reading: Since2020(0) gives 0.
    return Clock::from_time_t(std::time_t(1577836800 + seconds));
}

// Prefs, Config and the log capture are process-wide statics, so whatever one test stores,
// subscribes or logs would reach the next. The fixture therefore clears them on both sides of each
// test. It does not cover Resources or settings instances; a test that touches those has to reset
// them itself.
class ConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::Reset();
        Config::ResetForTests();
        eng::Debug::SetCapture(true);
        eng::Debug::SetCaptureWhileDisabled(true);
        // The returned lines are thrown away, so that Logged searches only what the test itself
        // produces.
        eng::Debug::TakeCaptured();
    }
    void TearDown() override {
        Prefs::Reset();
        Config::ResetForTests();
        eng::Debug::TakeCaptured();
        eng::Debug::SetCapture(false);
        eng::Debug::SetCaptureWhileDisabled(false);
    }
    // Installs a provider that reads now_ on every call, so calling SetNow again simply moves the
    // clock. The lambda captures this, which means Config must not ask for the time through it
    // once the fixture is gone.
    void SetNow(Clock::time_point t) {
        now_ = t;
        Config::nowProvider = [this] { return now_; };
    }
    /// Whether a captured line contains `part`.
    static bool Logged(const std::string& part) {
        // This takes the captured batch instead of peeking at it, so ask one question per batch.
        // In a loop it also means that each round is judged on its own lines.
        for (const auto& l : eng::Debug::TakeCaptured())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    Clock::time_point now_;
};

}  // namespace

// ---- Fresh install --------------------------------------------------------------------------

TEST_F(ConfigTest, AFreshInstallReadsTheDefaults) {
    // An absent spin stamp reads as 0, and this clock is far more than 86400 seconds past it,
    // which is why the spin is expected to be available below.
    SetNow(Since2020(200'000'000));
    // Fields such as currCoin and currLevel are static copies of stored values. They have to be
    // loaded before they can be compared with the defaults.
    Config::LoadMirrors();

    EXPECT_EQ(Config::currCoin, 100);
    EXPECT_EQ(Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::UNDO), 3);
    EXPECT_EQ(Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::SUGGEST), 4);
    EXPECT_EQ(Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::SHUFFLE), 4);
    EXPECT_TRUE(Config::isSound);
    EXPECT_TRUE(Config::isMusic);
    EXPECT_EQ(Config::currLevel, 1);
    EXPECT_TRUE(Config::currDic_LevelStars.empty());
    EXPECT_EQ(Config::GetCountStars(), 0);
    EXPECT_EQ(Config::currPiggyBankCoin, 0);
    EXPECT_EQ(Config::GetChestCountStar(), 0);
    EXPECT_EQ(Config::GetSpinLastTime(), 0);
    EXPECT_TRUE(Config::CheckSpinAvaiable());
    EXPECT_EQ(Config::GetDaily_VideoCoin_Count(), 10);
    EXPECT_FALSE(Config::GetTut_1_Finished());
    // Tutorial 2 is the odd one out: with no stored value it counts as finished, while the others
    // count as unfinished. A test that wants it due has to store a 0 first.
    EXPECT_TRUE(Config::GetTut_2_Finished());
    EXPECT_FALSE(Config::GetTut_3_Finished());
    EXPECT_FALSE(Config::GetTut_4_Finished());
    EXPECT_FALSE(Config::GetTut_Finished(Config::TUT::TUT_TOUCHSPIN_LEVEL5));
    EXPECT_FALSE(Config::GetRate());
    EXPECT_TRUE(Prefs::Entries().empty()) << "reading must not write";
}

TEST_F(ConfigTest, RunStateStartsAtItsInitialValues) {
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::START);
    EXPECT_EQ(Config::currTheme, Config::THEME_TYPE::fruits);
    EXPECT_TRUE(Config::listStartMoveType.empty());
    EXPECT_FALSE(Config::isSelectLevel);
    EXPECT_EQ(Config::currSelectLevel, 1);
    EXPECT_FALSE(Config::isHackMode);
    EXPECT_FALSE(Config::isShowTut2 || Config::isShowTut3 || Config::isShowTut4);
    // Each event holds its one empty handler, so raising it is always safe.
    EXPECT_EQ(Config::OnChangeCoin.Count(), 1u);
    EXPECT_EQ(Config::OnChangeSpin_LastTime.Count(), 1u);
    EXPECT_EQ(Config::OnChange_PiggyBank_Coin.Count(), 1u);
}

// ---- Every write is durable once its setter returns -----------------------------------------

TEST_F(ConfigTest, EverySetterSavesTheStoreAtOnce) {
    // The process id keeps test processes running side by side out of each other's store, and
    // remove_all clears anything an aborted run left under the same name.
    fs::path dir = fs::temp_directory_path() / ("config_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_TRUE(Prefs::Open(dir));
    // Freezing the clock matters twice. 17 December is day 334 + 17 = 351 of 2026, hence the stamp
    // 20260351 in the table, and the spin stamp computed while the table is built still matches
    // when the setter runs later.
    SetNow(LocalTime(2026, 12, 17));

    struct Case {
        const char* name;
        std::function<void()> write;
        const char* key;
        eng::PrefValue stored;
    };
    // The cases share one store and run in order. The last one depends on the one before it: the
    // allowance is set to 6, then lowered to 5. Switches are stored as 0 or 1, and the spin stamp
    // and star record as text.
    const std::vector<Case> cases = {
        {"SetCoin", [] { Config::SetCoin(250); }, "coin", 250},
        {"SetCount_ItemHelp", [] { Config::SetCount_ItemHelp(Config::ITEMHELP_TYPE::SUGGEST, 9); },
         "SUGGEST", 9},
        {"SetSound", [] { Config::SetSound(false); }, "sound", 0},
        {"SetMusic", [] { Config::SetMusic(false); }, "music", 0},
        {"SetSpin_LastTime", [] { Config::SetSpin_LastTime(); }, "spin_lastTime",
         std::to_string(Config::GetTimeStamp())},
        {"SetPiggyBank", [] { Config::SetPiggyBank(40); }, "piggyBank", 40},
        {"SetChestCountStar", [] { Config::SetChestCountStar(7); }, "chest_countStar", 7},
        {"SetLevelStar", [] { Config::SetLevelStar(12, 3); }, "levelStar",
         std::string("[\"12_3\"]")},
        {"SetCurrLevel", [] { Config::SetCurrLevel(4); }, "CURR_LEVEL", 4},
        {"SetTut_1_Finished", [] { Config::SetTut_1_Finished(); }, "tut_1", 1},
        {"SetTut_2_Finished", [] { Config::SetTut_2_Finished(); }, "tut_2", 1},
        {"SetTut_3_Finished", [] { Config::SetTut_3_Finished(); }, "tut_3", 1},
        {"SetTut_4_Finished", [] { Config::SetTut_4_Finished(); }, "tut_4", 1},
        {"SetTut_Finished", [] { Config::SetTut_Finished(Config::TUT::TUT_TOUCHSPIN_LEVEL5); },
         "TUT_TOUCHSPIN_LEVEL5", 1},
        {"SetRate", [] { Config::SetRate(); }, "rate", 1},
        {"SetDaily_FreeCoin", [] { Config::SetDaily_FreeCoin(); }, "daily_freecoin", 20260351},
        {"SetDaily_VideoCoin", [] { Config::SetDaily_VideoCoin(); }, "daily_videocoin", 20260351},
        {"SetDaily_FreeRevive", [] { Config::SetDaily_FreeRevive(); }, "daily_freerevive",
         20260351},
        {"SetDaily_VideoCoin_Count", [] { Config::SetDaily_VideoCoin_Count(6); },
         "daily_videocoin_count", 6},
        {"SetDaily_VideoCoin_AddCount", [] { Config::SetDaily_VideoCoin_AddCount(); },
         "daily_videocoin_count", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        // Checked after every single setter, so one that leaves its save to the next setter fails
        // under its own name.
        EXPECT_FALSE(Prefs::HasPendingChanges());
        // Without this flag a key that was never written would skip the comparison in the loop and
        // the case would pass.
        bool found = false;
        for (const auto& e : Prefs::Entries())
            if (e.key == c.key) {
                found = true;
                EXPECT_EQ(e.value, c.stored);
            }
        EXPECT_TRUE(found);
    }
    // What was saved is what a new process reads back.
    Prefs::Close();
    // Clears the values held in memory, so what is read after the second Open can only have come
    // from disk.
    Prefs::Reset();
    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_EQ(Config::GetCoin(), 250);
    EXPECT_EQ(Prefs::GetString("levelStar"), "[\"12_3\"]");
    Prefs::Reset();
    fs::remove_all(dir);
}

// ---- Coins, helpers, settings ---------------------------------------------------------------

TEST_F(ConfigTest, SetCoinUpdatesTheMirrorAndTellsSubscribers) {
    std::vector<int> seen;
    // The handler refers to a local of this test. No coin change may follow the test body until
    // TearDown has dropped the subscribers.
    Config::OnChangeCoin.Add([&](int v) { seen.push_back(v); });
    Config::SetCoin(40);
    Config::SetCoin(-5);  // stored unchanged: callers check balances
    EXPECT_EQ(Config::currCoin, -5);
    EXPECT_EQ(Config::GetCoin(), -5);
    EXPECT_EQ(seen, (std::vector<int>{40, -5}));
}

TEST_F(ConfigTest, BuyingAnEntryGrantsCoinsOrHelpersWithoutCharging) {
    // Every row starts from 100 coins and the default counts 3, 4, 4, and the bought amount is
    // added to one column only. Two undos, for instance, give 3 + 2 = 5 and leave the coins at
    // 100.
    struct Case {
        Config::SHOPITEM item;
        int count;
        int coinAfter, undoAfter, suggestAfter, shuffleAfter;
    } cases[] = {
        {Config::SHOPITEM::COIN, 50, 150, 3, 4, 4},
        {Config::SHOPITEM::UNDO, 2, 100, 5, 4, 4},
        {Config::SHOPITEM::SUGGEST, 3, 100, 3, 7, 4},
        {Config::SHOPITEM::SHUFFLE, 1, 100, 3, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Config::NameOf(c.item));
        // Resetting the store brings the helper counts back to their defaults, but the coin
        // balance is also held in a Config field. That field is set by hand, otherwise the 150
        // from the first row would carry over into the second.
        Prefs::Reset();
        Config::currCoin = 100;
        ConfigItemShopData data;
        data.shopItemType = c.item;
        data.countItem = c.count;
        // Far more than the balance, so any charge would show up at once in the coin column.
        data.price = 999;
        Config::BuySucces_ItemShop(data);
        EXPECT_EQ(Config::currCoin, c.coinAfter);
        EXPECT_EQ(Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::UNDO), c.undoAfter);
        EXPECT_EQ(Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::SUGGEST), c.suggestAfter);
        EXPECT_EQ(Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::SHUFFLE), c.shuffleAfter);
    }
}

TEST_F(ConfigTest, HelperTypesConvertToShopItems) {
    EXPECT_EQ(Config::ConvertItemHelpTypeToShopItem(Config::ITEMHELP_TYPE::UNDO),
              Config::SHOPITEM::UNDO);
    EXPECT_EQ(Config::ConvertItemHelpTypeToShopItem(Config::ITEMHELP_TYPE::SUGGEST),
              Config::SHOPITEM::SUGGEST);
    EXPECT_EQ(Config::ConvertItemHelpTypeToShopItem(Config::ITEMHELP_TYPE::SHUFFLE),
              Config::SHOPITEM::SHUFFLE);
}

TEST_F(ConfigTest, SoundAndMusicSettingsRoundTrip) {
    Config::SetSound(false);
    Config::SetMusic(false);
    // Both fields are turned to the opposite of what was stored. Without this the checks would
    // pass on the values the setters left behind, even if the getters read nothing.
    Config::isSound = Config::isMusic = true;
    Config::GetSound();
    Config::GetMusic();
    EXPECT_FALSE(Config::isSound);
    EXPECT_FALSE(Config::isMusic);
    Config::SetMusic(true);
    Config::GetMusic();
    EXPECT_TRUE(Config::isMusic);
}

// ---- Levels and stars -----------------------------------------------------------------------

TEST_F(ConfigTest, SetCurrLevelOnlyMovesUp) {
    Config::SetCurrLevel(5);
    EXPECT_EQ(Config::currLevel, 5);
    // An equal, a lower and a negative level: each must leave both the field and the stored value
    // at 5.
    for (int lower : {5, 3, -1}) {
        Config::SetCurrLevel(lower);
        EXPECT_EQ(Config::currLevel, 5);
        EXPECT_EQ(Prefs::GetInt("CURR_LEVEL"), 5);
    }
    // Spoils the field so that the 5 expected next has to come from the store.
    Config::currLevel = 0;
    Config::GetCurrLevel();
    EXPECT_EQ(Config::currLevel, 5);
}

// Entries are written as level_stars in the order in which levels were first recorded, not in
// numeric order, and a better result replaces its entry in place: 7_1 becomes 7_2 and stays last.
// The total is 3 + 3 + 2 = 8.
TEST_F(ConfigTest, LevelStarsKeepTheBestResultInFirstRecordedOrder) {
    Config::SetLevelStar(12, 3);
    Config::SetLevelStar(5, 3);
    Config::SetLevelStar(5, 2);  // lower: kept at 3, but the store is rewritten all the same
    Config::SetLevelStar(7, 1);
    Config::SetLevelStar(7, 2);
    EXPECT_EQ(Config::LevelStar(5), 3);
    EXPECT_EQ(Config::LevelStar(7), 2);
    EXPECT_EQ(Config::LevelStar(99), 0);
    EXPECT_EQ(Config::GetCountStars(), 8);
    EXPECT_EQ(Prefs::GetString("levelStar"), R"(["12_3","5_3","7_2"])");
    EXPECT_TRUE(Logged(R"(["12_3","5_3","7_2"])"));

    // The record is emptied and parsed again from its text, which shows that reading is the exact
    // inverse of writing.
    auto before = Config::currDic_LevelStars;
    Config::currDic_LevelStars.clear();
    Config::GetLevelStar();
    EXPECT_EQ(Config::currDic_LevelStars, before);
}

TEST_F(ConfigTest, AnUnreadableStarRecordReadsAsNoStars) {
    // The ways a record can be broken: not JSON, not an array, entries that are not strings, no
    // separator, a part that is not a number or is absent, and a level too large for an int. One
    // bad entry discards the whole record, so the well-formed 4_3 beside 5_ is not kept either.
    const char* texts[] = {"garbage",
                           "{}",
                           "[1,2]",
                           R"(["12"])",
                           R"(["a_3"])",
                           R"(["4_x"])",
                           R"(["4_3", "5_"])",
                           R"(["99999999999_1"])"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Starts from a record that is not empty, so the check below proves that a failed read
        // clears old stars instead of leaving them standing.
        Config::currDic_LevelStars = {{1, 1}};
        Prefs::SetString("levelStar", text);
        Config::GetLevelStar();
        EXPECT_TRUE(Config::currDic_LevelStars.empty());
        EXPECT_TRUE(Logged("levelStar"));
    }
    // A later win records normally over the bad text.
    Config::SetLevelStar(3, 2);
    Config::GetLevelStar();
    EXPECT_EQ(Config::LevelStar(3), 2);
}

TEST_F(ConfigTest, StarCountsOutsideZeroToThreeFromADamagedRecordReadAsTheNearest) {
    // Each entry is brought into 0 to 3 before it is added: 3 + 3 = 6, 0 + 0 = 0, and 3 + 0 + 2 =
    // 5. Adding the raw numbers of the first row would already overflow an int.
    struct Case {
        const char* text;
        int total;
    } cases[] = {{R"(["1_2147483647","2_2147483647"])", 6},
                 {R"(["1_-2147483648","2_-1"])", 0},
                 {R"(["1_2147483647","2_-2147483648","3_2"])", 5}};
    for (const Case& c : cases) {
        Prefs::SetString("levelStar", c.text);
        Config::GetLevelStar();
        EXPECT_EQ(Config::GetCountStars(), c.total) << c.text;
    }
    // A win measured against such an entry stays in range.
    Prefs::SetString("levelStar", R"(["7_-2147483648"])");
    Config::GetLevelStar();
    // With the raw INT32_MIN this subtraction would itself overflow. Read as 0, the entry makes a
    // three-star win worth the full 3.
    EXPECT_EQ(3 - Config::LevelStar(7), 3);
}

TEST_F(ConfigTest, StoredValuesOutOfRangeReadAsTheNearestValidOne) {
    struct Case {
        const char* key;
        int stored;
        std::function<int()> read;
        int expected;
    };
    // GetCurrLevel delivers its result through the currLevel field, so this wrapper gives it the
    // same shape as GetChestCountStar and lets both share one table.
    auto level = [] {
        Config::GetCurrLevel();
        return Config::currLevel;
    };
    // The accepted ranges are 1 to 1001 for the level and 0 to 15 for the chest. 1001 is kept as
    // it is, while 5000 comes down to it.
    const Case cases[] = {
        {"CURR_LEVEL", -5, level, 1},
        {"CURR_LEVEL", 0, level, 1},
        {"CURR_LEVEL", INT32_MIN, level, 1},
        {"CURR_LEVEL", 1001, level, 1001},
        {"CURR_LEVEL", 5000, level, 1001},
        {"chest_countStar", -3, Config::GetChestCountStar, 0},
        {"chest_countStar", INT32_MAX, Config::GetChestCountStar, 15},
    };
    for (const Case& c : cases) {
        // Written straight to the store because the setters would get in the way:
        // SetChestCountStar caps its value and SetCurrLevel ignores a lower one.
        Prefs::SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected) << c.key << " " << c.stored;
    }
}

TEST_F(ConfigTest, CoinsCountsAndTheBankSaturateInsteadOfWrapping) {
    EXPECT_EQ(Config::SatAdd(INT32_MAX - 2, 5), INT32_MAX);
    EXPECT_EQ(Config::SatAdd(INT32_MIN + 2, -5), INT32_MIN);
    EXPECT_EQ(Config::SatAdd(40, -2), 38);
    // INT32_MAX / 2 + 1 is 1073741824, the smallest value whose double, 2147483648, no longer
    // fits: it is one above INT32_MAX.
    EXPECT_EQ(Config::SatMul(INT32_MAX / 2 + 1, 2), INT32_MAX);
    EXPECT_EQ(Config::SatMul(INT32_MIN, 2), INT32_MIN);
    EXPECT_EQ(Config::SatMul(-7, 3), -21);

    // Only 10 below the maximum, so the 100 coins bought next overshoot by 90 and the balance must
    // stop at INT32_MAX.
    Config::SetCoin(INT32_MAX - 10);
    Config::BuySucces_ItemShop({Config::SHOPITEM::COIN, 100, 0});
    EXPECT_EQ(Config::GetCoin(), INT32_MAX);
    Config::SetCount_ItemHelp(Config::ITEMHELP_TYPE::UNDO, INT32_MAX - 1);
    Config::BuySucces_ItemShop({Config::SHOPITEM::UNDO, 5, 0});
    EXPECT_EQ(Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::UNDO), INT32_MAX);
    // The chest is empty here, so the sum is INT32_MAX itself and the setter's own cap brings it
    // down to 15.
    Config::SetChestCountStar(Config::SatAdd(Config::GetChestCountStar(), INT32_MAX));
    EXPECT_EQ(Config::GetChestCountStar(), 15);
}

TEST_F(ConfigTest, ASaveScopeWritesEverySetterInsideItInOneSave) {
    fs::path dir = fs::temp_directory_path() / ("config_scope_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_TRUE(Prefs::Open(dir));
    {
        // While a scope is open the setters change the store but leave it unsaved; the save
        // happens when the outermost scope ends. The braces are therefore part of the test: they
        // decide when each destructor runs.
        Config::SaveScope outer;
        Config::SetCoin(7);
        {
            Config::SaveScope inner;
            Config::SetPiggyBank(0);
        }
        EXPECT_TRUE(Prefs::HasPendingChanges()) << "the inner scope must not save";
        Config::SetChestCountStar(3);
        EXPECT_TRUE(Prefs::HasPendingChanges());
    }
    EXPECT_FALSE(Prefs::HasPendingChanges());
    // A process that ends now (no further save) keeps all three.
    Prefs::Reset();
    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_EQ(Prefs::GetInt("coin"), 7);
    // The fallback of -1 tells a stored 0 apart from a key that never reached the disk.
    EXPECT_EQ(Prefs::GetInt("piggyBank", -1), 0);
    EXPECT_EQ(Prefs::GetInt("chest_countStar"), 3);
    Config::SetCoin(9);  // outside a scope: saved at once again
    EXPECT_FALSE(Prefs::HasPendingChanges());
    Prefs::Reset();
    fs::remove_all(dir);
}

// ---- Piggy bank and chest -------------------------------------------------------------------

TEST_F(ConfigTest, PiggyBankStopsOneStepAboveItsLimit) {
    int raised = 0;
    Config::OnChange_PiggyBank_Coin.Add([&] { ++raised; });
    Config::SetPiggyBank(1995);
    std::vector<int> amounts;
    // The limit is compared before the 5 is added. At 2000 one more addition is still accepted and
    // gives 2005; only the next call is refused.
    for (int i = 0; i < 3; ++i) {
        Config::AddPiggyBank_Coin();
        amounts.push_back(Config::currPiggyBankCoin);
    }
    EXPECT_EQ(amounts, (std::vector<int>{2000, 2005, 2005}));
    EXPECT_EQ(Config::GetPiggyBank(), 2005);
    EXPECT_EQ(raised, 3);  // SetPiggyBank and two additions; the third changes nothing
}

TEST_F(ConfigTest, ChestCountIsCappedAtFifteen) {
    // 15 is the largest count kept: 20 is cut down to it, while 15 and anything smaller go in
    // unchanged.
    struct Case {
        int given, stored;
    } cases[] = {{20, 15}, {15, 15}, {7, 7}, {0, 0}};
    for (const Case& c : cases) {
        Config::SetChestCountStar(c.given);
        EXPECT_EQ(Config::GetChestCountStar(), c.stored) << c.given;
    }
}

// ---- Spin time stamps -----------------------------------------------------------------------

TEST_F(ConfigTest, TimeStampCountsUtcSecondsFrom2020) {
    SetNow(Since2020(0));
    EXPECT_EQ(Config::GetTimeStamp(), 0);
    // The 900 milliseconds must be dropped and not rounded up: the stamp is 189388800, which is
    // 2192 whole days of 86400 seconds.
    SetNow(Clock::from_time_t(1767225600) + std::chrono::milliseconds(900));  // 2026-01-01 UTC
    EXPECT_EQ(Config::GetTimeStamp(), 1767225600 - 1577836800);
}

TEST_F(ConfigTest, ASpinIsAvailableAgainOnlyAfterADay) {
    int raised = 0;
    Config::OnChangeSpin_LastTime.Add([&] { ++raised; });
    const int64_t t = 150'000'000;
    SetNow(Since2020(t));
    Config::SetSpin_LastTime();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Prefs::GetString("spin_lastTime"), std::to_string(t));
    EXPECT_EQ(Config::GetSpinLastTime(), t);

    // The comparison is strict. Exactly 86400 seconds after the last spin it is still locked, and
    // one second later it opens.
    struct Case {
        int64_t later;
        bool available;
    } cases[] = {{0, false}, {86399, false}, {86400, false}, {86401, true}};
    for (const Case& c : cases) {
        SetNow(Since2020(t + c.later));
        EXPECT_EQ(Config::CheckSpinAvaiable(), c.available) << c.later;
    }
}

TEST_F(ConfigTest, AnUnreadableSpinStampReadsAsAbsent) {
    // With an unreadable stamp taken as 0, the time passed is 100000 seconds, just over a day, so
    // the spin has to be available.
    SetNow(Since2020(100'000));
    // The whole text must be a plain integer that fits 64 bits. A number with a tail such as 12x
    // is not cut to 12, and 1e5 is not read as 100000.
    for (const char* text : {"", "abc", "12x", "1e5", "99999999999999999999999"}) {
        SCOPED_TRACE(text);
        Prefs::SetString("spin_lastTime", text);
        EXPECT_EQ(Config::GetSpinLastTime(), 0);
        EXPECT_TRUE(Config::CheckSpinAvaiable());
        EXPECT_TRUE(Logged("spin_lastTime"));
    }
    // A negative number is well formed, so it is returned as it stands and not replaced by 0.
    Prefs::SetString("spin_lastTime", "-42");
    EXPECT_EQ(Config::GetSpinLastTime(), -42);
}

TEST_F(ConfigTest, ASpinStampAtTheEndsOfItsRangeIsComparedWithoutOverflow) {
    SetNow(Since2020(100'000));
    // The second stamp is INT64_MAX - 86399, the smallest one to which a day of 86400 seconds
    // cannot be added without overflow. The last is INT64_MIN, where subtracting the stamp from
    // the current time would overflow. Both directions must still give the right answer.
    struct Case {
        const char* text;
        bool available;
    } cases[] = {{"9223372036854775807", false},
                 {"9223372036854689408", false},
                 {"-9223372036854775808", true}};
    for (const Case& c : cases) {
        Prefs::SetString("spin_lastTime", c.text);
        EXPECT_EQ(Config::CheckSpinAvaiable(), c.available) << c.text;
    }
}

// ---- Day stamps and daily allowances --------------------------------------------------------

TEST_F(ConfigTest, DayStampIsYearTimesTenThousandPlusDayOfYear) {
    // The day of the year starts at 1 and follows leap years: 29 February 2024 is 31 + 29 = 60,
    // giving 20240060, and 31 December is 366 in 2024 but 365 in 2026. Hours 0 and 23 pin both
    // ends of the local day, which in many time zones fall on another UTC date.
    struct Case {
        int y, m, d, hour;
        int stamp;
    } cases[] = {
        {2026, 1, 1, 0, 20260001},    {2026, 12, 17, 12, 20260351}, {2026, 12, 31, 23, 20260365},
        {2024, 12, 31, 12, 20240366}, {2027, 1, 1, 0, 20270001},    {2024, 2, 29, 12, 20240060},
    };
    for (const Case& c : cases) {
        SetNow(LocalTime(c.y, c.m, c.d, c.hour));
        EXPECT_EQ(Config::GetCurrDayTime(), c.stamp) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST_F(ConfigTest, FreeCoinRenewsAtLocalMidnightAlsoAcrossTheYearsEnd) {
    SetNow(LocalTime(2026, 12, 31, 9));
    EXPECT_TRUE(Config::CheckDaily_FreeCoin());  // stored stamp 0
    Config::SetDaily_FreeCoin();
    EXPECT_FALSE(Config::CheckDaily_FreeCoin());
    SetNow(LocalTime(2026, 12, 31, 23, 59));
    EXPECT_FALSE(Config::CheckDaily_FreeCoin());
    // Two minutes after the previous reading the stamp goes from 20260365 to 20270001, which is
    // enough to renew the coin although far less than 24 hours have passed.
    SetNow(LocalTime(2027, 1, 1, 0, 1));
    EXPECT_TRUE(Config::CheckDaily_FreeCoin());
    // Asking whether the coin is due does not claim it: the stored stamp is still that of the last
    // day it was set.
    EXPECT_EQ(Config::GetDaily_FreeCoin(), 20260365);
}

TEST_F(ConfigTest, VideoCoinAllowanceCountsDownAndStopsAtZero) {
    SetNow(LocalTime(2026, 6, 1));
    EXPECT_TRUE(Config::CheckDaily_VideoCoin());
    Config::SetDaily_VideoCoin();
    // Stamping the day and refilling the allowance are separate calls. SetDaily_VideoCoin_AddCount
    // then takes one away in spite of its name, 10 to 9, and leaves 0 at 0.
    Config::SetDaily_VideoCoin_Count(Config::DAILY_VIDEOCOIN_MAX);
    EXPECT_FALSE(Config::CheckDaily_VideoCoin());
    Config::SetDaily_VideoCoin_AddCount();
    EXPECT_EQ(Config::GetDaily_VideoCoin_Count(), 9);
    Config::SetDaily_VideoCoin_Count(0);
    Config::SetDaily_VideoCoin_AddCount();
    EXPECT_EQ(Config::GetDaily_VideoCoin_Count(), 0);
    // The free revive keeps a stamp of its own, so using the video coin on the same day does not
    // block it.
    EXPECT_TRUE(Config::CheckDaily_FreeRevive());
}

// ---- Tutorials ------------------------------------------------------------------------------

TEST_F(ConfigTest, TutorialChecksFollowThePlayScreensLevel) {
    // No play screen: never due.
    EXPECT_FALSE(Config::CheckTutorial_1());
    int level = 0;
    // The lambda holds level by reference, so the loops below change the level the checks see
    // without installing a new provider.
    Config::playLevelProvider = [&] { return level; };
    const std::function<bool()> checks[] = {Config::CheckTutorial_1, Config::CheckTutorial_2,
                                            Config::CheckTutorial_3, Config::CheckTutorial_4};
    // Fresh install: 1, 3 and 4 are due on their levels; 2 counts as done.
    const bool dueFresh[] = {true, false, true, true};
    for (int n = 1; n <= 4; ++n) {
        // Runs to 5, a level none of the four belongs to, so each check is also tried on levels
        // where it must stay silent.
        for (level = 1; level <= 5; ++level)
            EXPECT_EQ(checks[n - 1](), level == n && dueFresh[n - 1]) << n << " on " << level;
    }
    Prefs::SetInt("tut_2", 0);
    level = 2;
    EXPECT_TRUE(Config::CheckTutorial_2());
    level = 1;
    Config::SetTut_1_Finished();
    EXPECT_FALSE(Config::CheckTutorial_1());
    // Tutorial 3 is still unfinished and the level is set to 3, so the false below can only come
    // from the absent provider.
    Config::playLevelProvider = nullptr;
    level = 3;
    EXPECT_FALSE(Config::CheckTutorial_3());
}

// ---- Formatting and names -------------------------------------------------------------------

TEST_F(ConfigTest, FormatTimeWritesHoursMinutesSeconds) {
    // Hours are not wrapped into days and may outgrow two digits: 171600 seconds is 47 hours and
    // 40 minutes, and 360000 is written 100:00:00. The plain case is 3725 = 3600 + 2 * 60 + 5.
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{3725, "01:02:05"},   {0, "00:00:00"},     {59, "00:00:59"},
                 {3600, "01:00:00"},   {86399, "23:59:59"}, {171600, "47:40:00"},
                 {360000, "100:00:00"}};
    for (const Case& c : cases) EXPECT_EQ(Config::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST_F(ConfigTest, ValueNamesRoundTrip) {
    // The bound is written by hand, as is the 5 in the loop after it. A state added beyond it is
    // not covered until the number is raised.
    for (int i = 0; i <= 7; ++i) {
        auto s = static_cast<Config::GAME_STATE>(i);
        EXPECT_EQ(Config::ParseGameState(Config::NameOf(s)), s);
    }
    for (int i = 0; i <= 5; ++i) {
        auto s = static_cast<Config::ITEMTILE_STATE>(i);
        EXPECT_EQ(Config::ParseItemTileState(Config::NameOf(s)), s);
    }
    EXPECT_STREQ(Config::NameOf(Config::GAME_STATE::PLAYING), "PLAYING");
    EXPECT_STREQ(Config::NameOf(Config::ITEMTILE_STATE::MOVE_TO_SLOT), "MOVE_TO_SLOT");
    EXPECT_STREQ(Config::NameOf(Config::ITEMHELP_TYPE::SHUFFLE), "SHUFFLE");
    EXPECT_STREQ(Config::NameOf(Config::ITEM_TYPE::ITEM_20), "ITEM_20");
    EXPECT_STREQ(Config::NameOf(Config::THEME_TYPE::fruits), "fruits");
    EXPECT_STREQ(Config::NameOf(Config::TUT::TUT_TOUCHSPIN_LEVEL5), "TUT_TOUCHSPIN_LEVEL5");
    EXPECT_STREQ(Config::NameOf(Config::START_MOVE_TYPE::BOTTOM), "BOTTOM");
    // A value outside the enum gives an empty string and not a null pointer, while parsing an
    // unknown name gives no value at all. Names are matched with their case, so "playing" is
    // unknown.
    EXPECT_STREQ(Config::NameOf(static_cast<Config::GAME_STATE>(42)), "");
    EXPECT_EQ(Config::ParseGameState("playing"), std::nullopt);
    EXPECT_EQ(Config::ParseShopItem("SUGGEST"), Config::SHOPITEM::SUGGEST);
    EXPECT_EQ(Config::ParseItemHelpType("UNDO"), Config::ITEMHELP_TYPE::UNDO);
    EXPECT_EQ(Config::ParseStartMoveType("LEFT"), Config::START_MOVE_TYPE::LEFT);
}

TEST_F(ConfigTest, ResetForTestsDropsSubscribersAndHooks) {
    int calls = 0;
    Config::OnChangeCoin.Add([&](int) { ++calls; });
    Config::playLevelProvider = [] { return 1; };
    Config::gameState = Config::GAME_STATE::WIN;
    Config::ResetForTests();
    // Raises the event after the reset; the handler added above must no longer hear it. The count
    // of 1 checked below is the empty handler that a fresh event carries.
    Config::SetCoin(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Config::OnChangeCoin.Count(), 1u);
    EXPECT_FALSE(Config::playLevelProvider);
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::START);
}

// ---- Records --------------------------------------------------------------------------------

TEST_F(ConfigTest, ShopEntriesReadFromJson) {
    ConfigItemShopData fresh;
    EXPECT_EQ(fresh.shopItemType, Config::SHOPITEM::COIN);
    EXPECT_EQ(fresh.countItem, 0);
    EXPECT_EQ(fresh.price, 0);

    ConfigItemShopData d;
    ASSERT_TRUE(ConfigItemShopDataFromJson(
        nlohmann::json::parse(R"({"shopItemType":"SHUFFLE","countItem":2,"price":300})"), "t", d));
    EXPECT_EQ(d.shopItemType, Config::SHOPITEM::SHUFFLE);
    EXPECT_EQ(d.countItem, 2);
    EXPECT_EQ(d.price, 300);

    // An object with unusable fields is still accepted: the unknown type name, the count given as
    // a string and the absent price leave their defaults in place. Only a document that is not an
    // object, like the array below, is refused.
    ConfigItemShopData bad;
    ASSERT_TRUE(ConfigItemShopDataFromJson(
        nlohmann::json::parse(R"({"shopItemType":"GEMS","countItem":"3"})"), "t", bad));
    EXPECT_EQ(bad.shopItemType, Config::SHOPITEM::COIN);
    EXPECT_EQ(bad.countItem, 0);
    EXPECT_TRUE(Logged("shopItemType"));
    EXPECT_FALSE(ConfigItemShopDataFromJson(nlohmann::json::array(), "t", bad));
}

namespace {
// Passing the type to its own base gives each settings type a separate instance, and kTypeName
// supplies the last part of its resource path. The numbers tell the outcomes apart: -1 means never
// loaded, -2 loaded without the key, and 7 comes from the fixture asset.
struct TestSettings : SingleSettingsAsset<TestSettings> {
    static constexpr const char* kTypeName = "TestSettings";
    int value = -1;
    void LoadFromJson(const nlohmann::json& doc) { value = doc.value("value", -2); }
};
struct MissingSettings : SingleSettingsAsset<MissingSettings> {
    static constexpr const char* kTypeName = "MissingSettings";
    int value = -1;
    // Would turn the -1 into 0 if it were ever called, so a value still at -1 shows that an absent
    // asset skips loading altogether.
    void LoadFromJson(const nlohmann::json&) { value = 0; }
};
}  // namespace

TEST_F(ConfigTest, SettingsAssetLoadsOnceOrStartsEmpty) {
    // The roots must point at the fixtures before the first Instance call, because that call loads
    // the asset once and later calls return the same object.
    eng::Resources::SetRoots(fs::path(FRUITSTACK_TEST_FIXTURES) / "flow");
    TestSettings::ResetInstance();
    MissingSettings::ResetInstance();
    EXPECT_EQ(TestSettings::ResourcePath(), "settings/TestSettings");
    EXPECT_FALSE(TestSettings::HasInstance());
    EXPECT_EQ(TestSettings::Instance().value, 7);
    EXPECT_EQ(&TestSettings::Instance(), &TestSettings::Instance());

    EXPECT_EQ(MissingSettings::Instance().value, -1);
    auto lines = eng::Debug::TakeCaptured();
    bool plain = false;
    for (const auto& l : lines)
        if (l.text.find("MissingSettings") != std::string::npos)
            plain = l.level == eng::LogLevel::Log;
    EXPECT_TRUE(plain) << "a missing settings asset is a plain log line";
    // TearDown does not touch the settings instances or the resource roots, so they are put back
    // here; otherwise later tests would go on reading from the fixture folder.
    TestSettings::ResetInstance();
    MissingSettings::ResetInstance();
    eng::Resources::Reset();
}
