// The frame retries a save that found the store locked, without a new save from the game.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/headless_runner.h"
#include "engine/prefs/prefs.h"

namespace fs = std::filesystem;
using eng::Prefs;

// Holds an exclusive lock on the prefs database through a second SQLite connection, so that a save
// fails, then releases it and lets frames run until the change is written. The value is read back
// through that second connection, so it comes from the store and not from memory.
TEST(RuntimePrefs, AFrameRetriesASaveThatFoundTheStoreLocked) {
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("runtime_prefs_" + std::to_string(getpid()));
    fs::remove_all(dir);
    eng::HeadlessRunner runner;
    ASSERT_TRUE(Prefs::Open(dir));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Prefs::SetInt("coin", 5);
    EXPECT_FALSE(Prefs::Save());
    // Half a second of frames under the lock: the change must stay pending, not be dropped.
    runner.Frames(30);
    EXPECT_TRUE(Prefs::HasPendingChanges());

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    runner.Frames(20);  // a third of a second
    EXPECT_FALSE(Prefs::HasPendingChanges());
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(other, "SELECT value FROM prefs WHERE key = 'coin'", -1, &st, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 5);
    // An unfinished statement would make sqlite3_close refuse to close the connection.
    sqlite3_finalize(st);
    sqlite3_close(other);
    Prefs::Reset();
    fs::remove_all(dir);
}
