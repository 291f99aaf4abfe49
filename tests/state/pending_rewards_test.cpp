// Rewards paid for and not yet collected: stored with their payment, collected exactly once,
// granted in one save, and a damaged record that loses nothing else.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "state/config.h"
#include "state/config_records.h"
#include "state/pending_rewards.h"

namespace fs = std::filesystem;
using Prefs = eng::Prefs;

namespace {

// Runs each test on its own empty on-disk store with a balance of 100 coins, the base of every
// coin sum below. Prefs, Config and the log capture are shared by the whole process, so both SetUp
// and TearDown reset them to keep one test from leaking into the next.
class PendingRewardsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::Reset();
        Config::ResetForTests();
        eng::Debug::SetCapture(true);
        eng::Debug::SetCaptureWhileDisabled(true);
        eng::Debug::TakeCaptured();
        // The process id keeps test processes running at the same time out of each other's folder;
        // the removal that follows clears what an earlier run with the same id may have left.
        dir_ = fs::temp_directory_path() / ("pending_rewards_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        // A failed assertion here makes gtest skip the test body, so no test runs without a store.
        ASSERT_TRUE(Prefs::Open(dir_));
        Config::SetCoin(100);
    }
    void TearDown() override {
        Prefs::Reset();
        Config::ResetForTests();
        fs::remove_all(dir_);
        eng::Debug::TakeCaptured();
        eng::Debug::SetCapture(false);
        eng::Debug::SetCaptureWhileDisabled(false);
    }
    /// The program ends here without another save, and starts again on the same store.
    void KillAndRelaunch() {
        Prefs::Reset();
        Config::ResetForTests();
        ASSERT_TRUE(Prefs::Open(dir_));
        // Must follow the reopening, because the balance is to come from the store and not from
        // the state before the restart.
        Config::currCoin = Config::GetCoin();
    }
    static int Helpers(Config::ITEMHELP_TYPE t) { return Config::GetCount_ItemHelp(t); }

    fs::path dir_;
};

const std::vector<ConfigItemShopData> kBank = {{Config::SHOPITEM::COIN, 1000, 0}};
const std::vector<ConfigItemShopData> kMixed = {{Config::SHOPITEM::COIN, 60, 0},
                                                {Config::SHOPITEM::SHUFFLE, 2, 0}};

TEST_F(PendingRewardsTest, ARewardStoredWithItsPaymentSurvivesAnEndBeforeItIsCollected) {
    {
        // The scope closes before the relaunch, so the stored reward and the emptied bank are both
        // expected to be found afterwards.
        Config::SaveScope save;
        PendingRewards::Add("piggyBank", kBank);
        Config::SetPiggyBank(0);
    }
    KillAndRelaunch();
    EXPECT_EQ(Config::GetPiggyBank(), 0);
    const std::vector<PendingReward> waiting = PendingRewards::List();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].source, "piggyBank");
    ASSERT_EQ(waiting[0].items.size(), 1u);
    EXPECT_EQ(waiting[0].items[0].shopItemType, Config::SHOPITEM::COIN);
    EXPECT_EQ(waiting[0].items[0].countItem, 1000);
}

TEST_F(PendingRewardsTest, CollectingGrantsOnceInOneSaveAndASecondCollectGrantsNothing) {
    // Taken as a baseline, so the test does not depend on how many helpers a fresh player starts
    // with.
    const int shuffles = Helpers(Config::ITEMHELP_TYPE::SHUFFLE);
    const int id = PendingRewards::Add("spin", kMixed);
    EXPECT_TRUE(PendingRewards::IsPending(id));
    {
        // Nothing of the grant may reach the file before the reward is forgotten with it.
        Config::SaveScope save;
        // The second argument multiplies each count: 60 coins become 120 and 2 shuffles become 4.
        EXPECT_TRUE(PendingRewards::Collect(id, 2));
        EXPECT_TRUE(Prefs::HasPendingChanges());
    }
    EXPECT_FALSE(Prefs::HasPendingChanges());
    EXPECT_EQ(Config::GetCoin(), 100 + 120);
    EXPECT_EQ(Helpers(Config::ITEMHELP_TYPE::SHUFFLE), shuffles + 4);
    EXPECT_FALSE(PendingRewards::IsPending(id));
    EXPECT_FALSE(PendingRewards::Collect(id, 1));
    EXPECT_EQ(Config::GetCoin(), 220);
    // Reading again after a restart shows that the grant and the removal both reached the store,
    // not just memory.
    KillAndRelaunch();
    EXPECT_TRUE(PendingRewards::List().empty());
    EXPECT_EQ(Config::GetCoin(), 220);
}

TEST_F(PendingRewardsTest, WaitingRewardsAreGrantedOnceInTheOrderTheyWereDrawn) {
    const int first = PendingRewards::Add("piggyBank", kBank);
    const int second = PendingRewards::Add("spin", kMixed);
    EXPECT_NE(first, second);
    // Restarting before collecting makes CollectAll work from the stored record, so ids and order
    // must survive it too.
    KillAndRelaunch();
    const std::vector<PendingReward> granted = PendingRewards::CollectAll();
    ASSERT_EQ(granted.size(), 2u);
    EXPECT_EQ(granted[0].id, first);
    EXPECT_EQ(granted[1].id, second);
    EXPECT_EQ(Config::GetCoin(), 100 + 1000 + 60);
    EXPECT_TRUE(PendingRewards::CollectAll().empty());
    KillAndRelaunch();
    EXPECT_TRUE(PendingRewards::CollectAll().empty());
    EXPECT_EQ(Config::GetCoin(), 1160);
    // Ids are never handed out twice, also after everything was collected.
    EXPECT_GT(PendingRewards::Add("spin", kBank), second);
}

TEST_F(PendingRewardsTest, AnUnreadableRecordIsReportedAndLosesNothingElse) {
    // Each text breaks at a different depth: no JSON, an array at the top, a bad counter, a text
    // id, and an item that is a bare number. The third has an empty list, so only the warning
    // tells it from a valid record with nothing waiting.
    const char* damaged[] = {
        "not json",
        R"([1,2])",
        R"({"next": 0, "rewards": []})",
        R"({"next": 2, "rewards": [{"id": "x", "source": "spin", "items": []}]})",
        R"({"next": 2, "rewards": [{"id": 1, "source": "spin", "items": [7]}]})",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // Writes under the record's key directly, bypassing Add, which would store a well-formed
        // record.
        Prefs::SetString(PendingRewards::KEY, text);
        EXPECT_TRUE(PendingRewards::List().empty());
        EXPECT_TRUE(PendingRewards::CollectAll().empty());
        int warnings = 0;
        // Taking the lines also empties the capture, so each count covers the current text alone.
        for (const eng::LogLine& line : eng::Debug::TakeCaptured())
            if (line.level == eng::LogLevel::Warning &&
                line.text.find("is unreadable") != std::string::npos)
                ++warnings;
        // At least one, since List and CollectAll both read the record and either may report it.
        EXPECT_GE(warnings, 1);
        EXPECT_EQ(Config::GetCoin(), 100);
    }
}

TEST_F(PendingRewardsTest, TheNoticeNamesEveryItem) {
    EXPECT_EQ(PendingRewards::Describe(kMixed), "+60 Coins, +2 Shuffle");
    EXPECT_EQ(PendingRewards::Describe(
                  {{Config::SHOPITEM::UNDO, 1, 0}, {Config::SHOPITEM::SUGGEST, 2, 0}}),
              "+1 Undo, +2 Suggest");
}

}  // namespace
