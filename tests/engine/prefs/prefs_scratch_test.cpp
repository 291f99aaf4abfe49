// The scratch store: values set aside while a throw-away store is used, none of its writes
// reaching the file, the player's values and unsaved changes back as they were after it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "prefs_test_support.h"

namespace fs = std::filesystem;
using eng::PrefEntry;
using eng::Prefs;
using prefs_test::ReadAll;

namespace {

class PrefsScratchTest : public prefs_test::StoreCase {
  protected:
    /// The store's file and its journal, byte for byte.
    std::string Bytes() const { return ReadAll(File()) + "|" + ReadAll(File().string() + "-wal"); }
};

bool SameEntries(const std::vector<PrefEntry>& a, const std::vector<PrefEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].value != b[i].value) return false;
    return true;
}

/// Every change a game can make: set each type, overwrite, delete one key, then all of them.
void ChangeEverything() {
    Prefs::SetInt("coin", 999999);
    Prefs::SetFloat("volume", 0.0f);
    Prefs::SetString("name", "scratch");
    Prefs::DeleteKey("level");
    Prefs::DeleteAll();
    Prefs::SetInt("fresh", 1);
}

}  // namespace

TEST_F(PrefsScratchTest, NoScratchWriteReachesTheFileAndThePlayersValuesComeBack) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("coin", 250);
    Prefs::SetInt("level", 12);
    Prefs::SetString("name", "player");
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("unsaved", 3);  // a change still waiting for its save
    const std::vector<PrefEntry> before = Prefs::Entries();
    const std::string bytes = Bytes();

    Prefs::BeginScratch({{"sound", 0}});
    EXPECT_TRUE(Prefs::InScratch());
    // Only the seed is there: the player's values are out of reach.
    EXPECT_EQ(Prefs::GetInt("sound", 1), 0);
    EXPECT_FALSE(Prefs::HasKey("coin"));
    EXPECT_FALSE(Prefs::HasKey("unsaved"));
    ChangeEverything();
    EXPECT_TRUE(Prefs::Save());
    EXPECT_FALSE(Prefs::HasPendingChanges());
    Prefs::Update(100.0);
    EXPECT_EQ(Bytes(), bytes);

    // A second begin starts over without losing what was set aside.
    Prefs::BeginScratch();
    EXPECT_FALSE(Prefs::HasKey("fresh"));
    Prefs::SetInt("coin", 1);

    Prefs::EndScratch();
    EXPECT_FALSE(Prefs::InScratch());
    EXPECT_TRUE(SameEntries(Prefs::Entries(), before));
    EXPECT_EQ(Bytes(), bytes);
    // The waiting change is still the player's to save.
    EXPECT_TRUE(Prefs::HasPendingChanges());
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reset();
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("unsaved"), 3);
    EXPECT_EQ(Prefs::GetInt("coin"), 250);
    EXPECT_FALSE(Prefs::HasKey("fresh"));
}

TEST_F(PrefsScratchTest, ClosingDuringScratchSavesThePlayersValuesOnly) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("coin", 250);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("level", 7);  // unsaved when the scratch store begins

    Prefs::BeginScratch();
    ChangeEverything();
    Prefs::Close();  // the program ends in the middle
    EXPECT_FALSE(Prefs::InScratch());

    Prefs::Reset();
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("coin"), 250);
    EXPECT_EQ(Prefs::GetInt("level"), 7);
    EXPECT_FALSE(Prefs::HasKey("fresh"));
}

TEST_F(PrefsScratchTest, AFailedSaveIsRetriedForThePlayerAfterTheScratchStoreEnds) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("coin", 1);
    ASSERT_TRUE(Prefs::Save());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Prefs::SetInt("coin", 2);
    EXPECT_FALSE(Prefs::Save());  // locked: kept for a retry
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const std::string bytes = Bytes();

    Prefs::BeginScratch();
    Prefs::SetInt("coin", 500);
    Prefs::Update(10.0);  // the retry is due, but it is not the scratch store's to make
    Prefs::Update(20.0);
    EXPECT_EQ(Bytes(), bytes);
    Prefs::EndScratch();

    EXPECT_TRUE(Prefs::HasPendingChanges());
    Prefs::Update(30.0);
    EXPECT_FALSE(Prefs::HasPendingChanges());
    Prefs::Reset();
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("coin"), 2);
}
