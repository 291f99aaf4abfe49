// Preference store: typed values in memory, durability through SQLite, recovery from a damaged
// file, and a file that is not damaged but cannot be used left as it is.
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "prefs_test_support.h"

namespace fs = std::filesystem;
using eng::Prefs;
using eng::PrefsTrouble;
using prefs_test::Errors;
using prefs_test::ReadAll;

namespace {

using PrefsTest = prefs_test::StoreCase;

/// A separate connection on the file, as another process would see it.
class Reader {
  public:
    // The file is opened without SQLITE_OPEN_CREATE, so a store that was never written fails here
    // and is not replaced by an empty database. It is opened for writing as well because tests
    // take locks and insert rows through Exec.
    explicit Reader(const fs::path& file) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    ~Reader() { sqlite3_close(db_); }
    /// The stored value of `key` as text, or nothing when the row is missing.
    std::optional<std::string> Value(const std::string& key) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
        // SQLITE_TRANSIENT makes SQLite copy the key, and binding it keeps quotes in a key from
        // being read as SQL.
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::optional<std::string> out;
        // A missing row gives SQLITE_DONE and leaves the optional empty. Numbers come back as
        // text, so an int 12 is compared with "12".
        if (sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The text belongs to the statement, so it is copied into the result before this call.
        // Finalizing also ends the read, which lets a later Value on the same connection see newer
        // saves and lets the destructor close the connection.
        sqlite3_finalize(st);
        return out;
    }
    // Returns the SQLite result code, so a caller that needs a lock or a row can assert that it
    // got it.
    int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

  private:
    sqlite3* db_ = nullptr;
};

// Replaces any earlier content. The stream is a temporary that closes at the end of the statement,
// so the bytes are in the file on return. The folder must exist already.
void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

/// Files in `dir` whose name starts with "prefs.sqlite.damaged-".
std::vector<fs::path> DamagedFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.sqlite.damaged-", 0) == 0)
            out.push_back(e.path());
    // Directory order is unspecified. Sorting puts a moved database before its own "-shm" and
    // "-wal" files, since its name is a prefix of theirs, and so element 0 is the database.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// --- typed values in memory -------------------------------------------------------------------

TEST_F(PrefsTest, MissingKeysReturnTheDefault) {
    EXPECT_EQ(Prefs::GetInt("none"), 0);
    EXPECT_EQ(Prefs::GetInt("none", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("none", "x"), "x");
    EXPECT_FALSE(Prefs::HasKey("none"));
    // The reads above needed no open file: the store answers from memory alone.
    EXPECT_FALSE(Prefs::IsOpen());
}

TEST_F(PrefsTest, AKeyHoldsOneTypeAndOtherReadsGetTheDefault) {
    Prefs::SetInt("i", 42);
    Prefs::SetFloat("f", 0.25f);
    Prefs::SetString("s", "hello");
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // The defaults differ from every stored value, so a conversion cannot pass for a default: "i"
    // holds 42, and reading it as a float must give -1, not 42.
    const Case cases[] = {
        {"i", 42, -1.f, "def"},
        {"f", -1, 0.25f, "def"},
        {"s", -1, -1.f, "hello"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(Prefs::HasKey(c.key));
        EXPECT_EQ(Prefs::GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(Prefs::GetFloat(c.key, -1.f), c.asFloat);
        EXPECT_EQ(Prefs::GetString(c.key, "def"), c.asString);
    }
    // Setting another type replaces the value and its type.
    Prefs::SetString("i", "now text");
    // The int 42 must be gone, not merely hidden behind the text, so the int read falls back to
    // its default.
    EXPECT_EQ(Prefs::GetInt("i", -1), -1);
    EXPECT_EQ(Prefs::GetString("i"), "now text");
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::DeleteKey("a");
    // Deleting a key that does not exist is allowed and leaves the other keys alone.
    Prefs::DeleteKey("never there");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("b"), 2);
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_TRUE(Prefs::Entries().empty());
}

TEST_F(PrefsTest, EntriesListEveryKeySortedWithItsType) {
    Prefs::SetString("zeta", "z");
    Prefs::SetInt("alpha", 3);
    Prefs::SetFloat("mid", 2.5f);
    auto e = Prefs::Entries();
    // An assertion that ends the test, because the lines below index three entries. The keys were
    // set as zeta, alpha, mid, so sorted output cannot come from insertion order.
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].key, "alpha");
    EXPECT_EQ(e[0].type(), eng::PrefType::Int);
    EXPECT_EQ(std::get<int>(e[0].value), 3);
    EXPECT_EQ(e[1].key, "mid");
    EXPECT_EQ(e[1].type(), eng::PrefType::Float);
    EXPECT_STREQ(eng::PrefTypeName(e[1].type()), "float");
    EXPECT_EQ(e[2].key, "zeta");
    EXPECT_EQ(std::get<std::string>(e[2].value), "z");
}

// Save returns false here just as it does after a failed Open, but trouble is reported only in
// that other case. A store that was never asked to use a file has lost nothing the player expects
// to be kept.
TEST_F(PrefsTest, AStoreNeverOpenedReportsNoTrouble) {
    int told = 0;
    Prefs::SetTroubleListener([&](PrefsTrouble) { ++told; });
    Prefs::SetInt("a", 1);
    EXPECT_FALSE(Prefs::Save());
    Prefs::Update(10);
    EXPECT_EQ(Prefs::Trouble(), PrefsTrouble::None);
    EXPECT_EQ(told, 0);
}

TEST_F(PrefsTest, ResetForgetsValuesAndClosesTheFile) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("a", 1);
    Prefs::Reset();
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::Folder().empty());
}

// --- the file ----------------------------------------------------------------------------------

TEST_F(PrefsTest, OpenCreatesTheFolderAndTheFile) {
    // Neither "a" nor "b" exists yet, so Open has to create more than one level of folders.
    const fs::path nested = dir_ / "a" / "b";
    EXPECT_TRUE(Prefs::Open(nested));
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::Folder(), nested);
    EXPECT_TRUE(fs::is_regular_file(nested / "prefs.sqlite"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PrefsTest, SavedValuesAreVisibleToAnotherConnectionAndUseTheWal) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("Level", 12);
    Prefs::SetString("Name", "Kiwi");
    EXPECT_TRUE(Prefs::HasPendingChanges());
    EXPECT_TRUE(Prefs::Save());
    EXPECT_FALSE(Prefs::HasPendingChanges());

    // The store is still open here, so the values must be committed and visible to others without
    // a Close.
    Reader r(File());
    EXPECT_EQ(r.Value("Level"), "12");
    EXPECT_EQ(r.Value("Name"), "Kiwi");
    sqlite3* db = nullptr;
    sqlite3_open(File().c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(PrefsTest, ValuesComeBackAfterReopeningWithTheirTypes) {
    // Keys and values are outside input: quotes and SQL must be stored as plain text.
    const std::string trickyKey = "x'); DROP TABLE prefs; --";
    // The text has a two-byte UTF-8 character and a zero byte in the middle. Storing or reading it
    // by C-string length would lose "tail".
    const std::string text = std::string("caf\xc3\xa9 \"q\" ") + '\0' + "tail";
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("min", INT32_MIN);
    Prefs::SetFloat("third", 1.0f / 3.0f);
    Prefs::SetString(trickyKey, text);
    // There was no Save before this: Close itself must write the pending changes.
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());

    // Clears the values in memory, so whatever is read after the next Open can only come from the
    // file.
    Prefs::Reset();
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("min", 5), INT32_MIN);
    EXPECT_EQ(Prefs::GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(Prefs::GetString(trickyKey), text);
    // The type was stored too: "third" is still a float, so a string read gets the default.
    EXPECT_EQ(Prefs::GetString("third", "d"), "d");
    EXPECT_EQ(Prefs::Entries().size(), 3u);
}

TEST_F(PrefsTest, SaveWritesDeletionsAndDeleteAll) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::SetInt("c", 3);
    ASSERT_TRUE(Prefs::Save());
    Prefs::DeleteKey("a");
    ASSERT_TRUE(Prefs::Save());
    // This connection stays open across the next save. Each Value call runs a new statement, so
    // the checks after DeleteAll see the new commit.
    Reader r(File());
    EXPECT_FALSE(r.Value("a"));
    EXPECT_EQ(r.Value("b"), "2");

    Prefs::DeleteAll();
    Prefs::SetInt("d", 4);  // set after DeleteAll in the same save survives it
    ASSERT_TRUE(Prefs::Save());
    EXPECT_FALSE(r.Value("b"));
    EXPECT_FALSE(r.Value("c"));
    EXPECT_EQ(r.Value("d"), "4");
}

TEST_F(PrefsTest, ManySavesThenCloseLeaveTheFileClosedAndAnotherFolderGetsLaterSaves) {
    // A save reuses statements compiled for the open file: closing must let go of them (a
    // connection with live statements does not close, and its -wal file stays behind), and the
    // next file opened gets statements of its own.
    const fs::path second = dir_ / "second";
    ASSERT_TRUE(Prefs::Open(dir_));
    // Every tenth round (i = 9, 19, ... 49) sets "coin" and deletes it again before the same save,
    // so the deletion must win. The last round is one of them: it leaves no "coin" and a
    // "levelStar" of 49 letters.
    for (int i = 0; i < 50; ++i) {
        Prefs::SetInt("coin", i);
        Prefs::SetString("levelStar", std::string(size_t(i), 'x'));
        if (i % 10 == 9) Prefs::DeleteKey("coin");
        ASSERT_TRUE(Prefs::Save());
    }
    ASSERT_TRUE(Prefs::Open(second));  // closes the first file
    // SQLite removes the -wal file when the last connection closes properly, so its absence shows
    // that the first file was really let go. This is checked before a Reader opens the file, as
    // that would make a connection of its own.
    EXPECT_FALSE(fs::exists(dir_ / "prefs.sqlite-wal"));
    EXPECT_EQ(Reader(File()).Value("levelStar"), std::string(49, 'x'));
    EXPECT_FALSE(Reader(File()).Value("coin"));

    Prefs::SetInt("coin", 7);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Reader(second / "prefs.sqlite").Value("coin"), "7");
    // The later save must go to the second folder alone. A statement still tied to the first file
    // would put the 7 here.
    EXPECT_FALSE(Reader(File()).Value("coin"));
    Prefs::Close();
    EXPECT_FALSE(fs::exists(second / "prefs.sqlite-wal"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PrefsTest, OpenReplacesInMemoryValuesWithTheFiles) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("stored", 1);
    Prefs::Close();
    Prefs::Reset();
    // Set with no file open, so nothing but memory holds it. Open must drop it and not merge it
    // into the file's values.
    Prefs::SetInt("memoryOnly", 2);
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("stored"), 1);
    EXPECT_FALSE(Prefs::HasKey("memoryOnly"));
}

TEST_F(PrefsTest, AFailedSaveKeepsChangesAndRetries) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("a", 1);
    {
        Reader other(File());
        // Takes the write lock without changing anything. WAL mode allows one writer at a time, so
        // the store's save cannot get through.
        ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // holds the write lock
        EXPECT_FALSE(Prefs::Save());
        EXPECT_TRUE(Prefs::HasPendingChanges());
        auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("cannot save"), std::string::npos) << errors[0];
        other.Exec("ROLLBACK");
    }
    // Nothing is set again: the value written here is the one kept from the failed save.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Reader(File()).Value("a"), "1");
}

TEST_F(PrefsTest, RowsThatDoNotFitTheirTypeAreSkipped) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetInt("good", 1);
    Prefs::Close();
    {
        Reader r(File());
        // Both rows claim type 0, the type of an int. The first holds text, and 9999999999 is
        // above the int limit of 2147483647, so neither can be loaded without changing its
        // meaning.
        ASSERT_EQ(r.Exec("INSERT INTO prefs VALUES ('bad', 0, 'text'), ('big', 0, 9999999999)"),
                  SQLITE_OK);
    }
    Prefs::Reset();
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("good"), 1);
    EXPECT_FALSE(Prefs::HasKey("bad"));
    EXPECT_FALSE(Prefs::HasKey("big"));
    // Bad rows are dropped one by one. They do not count as damage, so the good values stay in use
    // and the file stays in place.
    EXPECT_TRUE(DamagedFiles(dir_).empty());
}

// --- damaged files -----------------------------------------------------------------------------

namespace {

/// Writes a SQLite database at `file` by running `sql` on it.
void MakeDatabase(const fs::path& file, const char* sql) {
    // SQLite creates the file but not its folder, so the tests create dir_ first. A failed
    // assertion leaves only this helper, not the test that called it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closing the only connection folds any -wal content into the file and removes the side files,
    // so even the WAL-mode case starts as a single file.
    sqlite3_close(db);
}

}  // namespace

// One way to prepare a file where the store should be, shared by the damaged and the kept suites.
// The maker is a plain function pointer, so its lambda cannot capture anything. The name becomes
// part of the test name and must be unique in its suite, with no spaces or punctuation.
struct DamageCase {
    const char* name;
    void (*make)(const fs::path& file);
};

class PrefsDamageTest : public PrefsTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsDamageTest, TheFileIsMovedAsideAndPlayStartsFromDefaults) {
    fs::create_directories(dir_);
    GetParam().make(File());
    const bool wasFile = fs::is_regular_file(File());
    const std::string before = wasFile ? ReadAll(File()) : "";

    // Damage does not cost the session its storage: Open succeeds on a fresh, empty file. A kept
    // file makes it return false instead.
    EXPECT_TRUE(Prefs::Open(dir_));
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_TRUE(Prefs::Entries().empty());

    auto damaged = DamagedFiles(dir_);
    // Exactly one file was moved, which also guards the use of element 0 below.
    ASSERT_EQ(damaged.size(), 1u);
    if (wasFile) {
        // (compared as a bool: a database dump is too long to print)
        EXPECT_TRUE(ReadAll(damaged[0]) == before);
    }
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    // The closing quote matters: the new name begins with the old path, so without it the search
    // would match the moved file's name alone.
    EXPECT_NE(errors[0].find(File().string() + "'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(damaged[0].string()), std::string::npos) << errors[0];

    // The fresh file works.
    Prefs::SetInt("after", 9);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Reader(File()).Value("after"), "9");
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsDamageTest,
    ::testing::Values(
        DamageCase{"NotADatabase", [](const fs::path& f) { WriteFile(f, std::string(4096, 'x')); }},
        DamageCase{"TooShortForAHeader", [](const fs::path& f) { WriteFile(f, "SQLite"); }},
        DamageCase{"GarbageAfterTheHeader",
                   [](const fs::path& f) {
                       // The literal has 15 characters. The count of 16 takes in its terminating
                       // zero, which is part of SQLite's header string, so the file passes for a
                       // database until the rest is read.
                       WriteFile(f, std::string("SQLite format 3", 16) + std::string(8192, 'x'));
                   }},
        DamageCase{"Truncated",
                   [](const fs::path& f) {
                       // The prefs table is well formed, and the filler adds 2000 rows of 128 hex
                       // digits, about 256 kB, so the cut below removes many pages.
                       MakeDatabase(f,
                                    "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, "
                                    "value); PRAGMA user_version = 1;"
                                    "CREATE TABLE filler (t); INSERT INTO filler "
                                    "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c "
                                    "WHERE n < 2000) SELECT hex(randomblob(64)) FROM c;");
                       // Keeps one whole page of 4096 bytes, SQLite's default size, and 100 bytes
                       // of the next. The header and the table definitions stay readable while the
                       // data behind them is gone.
                       fs::resize_file(f, 4096 + 100);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// Not damage: a file of another layout (another build's, another program's) or something other
// than a file where the store should be. The game cannot use it, but it is not the game's to
// rename: it plays from memory and looks again at the next start.
class PrefsKeptTest : public PrefsTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsKeptTest, TheFileIsLeftAsItIsAndPlayGoesOnInMemory) {
    fs::create_directories(dir_);
    GetParam().make(File());
    // Looks at the entry itself without following a link or opening it. Content is read for
    // regular files only, because reading a pipe with no writer would block the test.
    const auto type = fs::symlink_status(File()).type();
    const std::string before = type == fs::file_type::regular ? ReadAll(File()) : "";
    std::vector<PrefsTrouble> toldWhat;
    Prefs::SetTroubleListener([&](PrefsTrouble t) { toldWhat.push_back(t); });

    EXPECT_FALSE(Prefs::Open(dir_));
    EXPECT_FALSE(Prefs::IsOpen());
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'" + File().string() + "'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("memory only"), std::string::npos) << errors[0];

    Prefs::SetInt("coin", 90);
    // A failed Open is logged but is not yet trouble for the player. It becomes so at the first
    // save that cannot be written.
    EXPECT_EQ(Prefs::Trouble(), PrefsTrouble::None) << "nothing to write yet";
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(Prefs::GetInt("coin"), 90);
    Prefs::SetInt("coin", 80);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(Prefs::Trouble(), PrefsTrouble::Unavailable);
    // Two saves failed, but the listener is called once.
    EXPECT_EQ(toldWhat, std::vector<PrefsTrouble>{PrefsTrouble::Unavailable});

    EXPECT_TRUE(DamagedFiles(dir_).empty());
    EXPECT_EQ(fs::symlink_status(File()).type(), type);
    if (type == fs::file_type::regular) {
        EXPECT_TRUE(ReadAll(File()) == before);
    }
    // Reading a WAL-mode database makes SQLite create these files beside it, so the check of the
    // layout must not leave them behind.
    EXPECT_FALSE(fs::exists(dir_ / "prefs.sqlite-wal"));
    EXPECT_FALSE(fs::exists(dir_ / "prefs.sqlite-shm"));
    // The next start finds it as it was, and does the same.
    Prefs::Reset();
    EXPECT_FALSE(Prefs::Open(dir_));
    EXPECT_TRUE(DamagedFiles(dir_).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsKeptTest,
    ::testing::Values(
        DamageCase{"OtherTables",
                   [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE scores (n INTEGER);"); }},
        DamageCase{"WrongColumns",
                   [](const fs::path& f) {
                       // The table has the right name but not the columns the store uses, so the
                       // name alone must not be enough to accept it.
                       MakeDatabase(f, "CREATE TABLE prefs (a, b); PRAGMA user_version = 1;");
                   }},
        DamageCase{"AnotherBuildsLayout",
                   [](const fs::path& f) {
                       // The columns are the same as in the Truncated case. Here the version
                       // number has to tell the store that the layout is not its own.
                       MakeDatabase(f,
                                    "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, "
                                    "value); PRAGMA user_version = 99;");
                   }},
        DamageCase{"AnotherBuildsLayoutInWalMode",
                   [](const fs::path& f) {
                       MakeDatabase(f,
                                    "PRAGMA journal_mode = WAL; CREATE TABLE prefs (key TEXT "
                                    "PRIMARY KEY, type INTEGER, value); PRAGMA user_version = 2;");
                   }},
        DamageCase{"AFolderInItsPlace",
                   [](const fs::path& f) { fs::create_directories(f / "inner"); }},
        // (SQLite would wait on a pipe for ever.)
        DamageCase{"APipeInItsPlace",
                   [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, WalAndShmFilesMoveWithTheDamagedFile) {
    fs::create_directories(dir_);
    WriteFile(File(), "not a database at all, but long enough to have a header.............");
    // A -wal belongs to one database. Left behind, it would sit beside the fresh file under the
    // name SQLite looks for, and the damaged store would lose its last saves.
    WriteFile(dir_ / "prefs.sqlite-wal", "wal bytes");
    WriteFile(dir_ / "prefs.sqlite-shm", "shm bytes");
    ASSERT_TRUE(Prefs::Open(dir_));
    auto damaged = DamagedFiles(dir_);
    // The three names are the moved database and the same name with "-shm" and "-wal", so the side
    // files can still be matched to it.
    ASSERT_EQ(damaged.size(), 3u);
    EXPECT_EQ(ReadAll(damaged[0].string() + "-shm"), "shm bytes");
    EXPECT_EQ(ReadAll(damaged[0].string() + "-wal"), "wal bytes");
}

TEST_F(PrefsTest, WithoutAUsableFolderTheStoreRunsInMemory) {
    fs::create_directories(dir_);
    // A regular file as the parent makes creating the folder fail for root too, which removing
    // permissions would not.
    WriteFile(dir_ / "blocker", "a file where a folder should be");
    EXPECT_FALSE(Prefs::Open(dir_ / "blocker" / "data"));
    EXPECT_FALSE(Prefs::IsOpen());
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("memory only"), std::string::npos) << errors[0];

    Prefs::SetInt("a", 5);
    EXPECT_EQ(Prefs::GetInt("a"), 5);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(Prefs::GetInt("a"), 5);
    EXPECT_EQ(Prefs::Trouble(), PrefsTrouble::Unavailable);
}

// --- default folder ----------------------------------------------------------------------------

namespace {

/// Sets or clears an environment variable for the scope, restoring it afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied, since the pointer from getenv may stop being valid once the
        // variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value removes the variable, while an empty string sets it to empty. The folder
        // test needs both cases.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist before, so it is removed again and
        // not left as an empty string.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object. The callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(PrefsDefaultFolder, FollowsXdgThenHomeThenTheWorkingFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // XDG_DATA_HOME counts only when it is an absolute path: unset, empty and relative values all
    // fall through to HOME. With neither variable, the result is a folder relative to the working
    // folder, under another name.
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/fruitstack"},
        {nullptr, "/home/p", "/home/p/.local/share/fruitstack"},
        {"", "/home/p", "/home/p/.local/share/fruitstack"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/fruitstack"},
        {nullptr, nullptr, "./fruitstack-data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both guards end with each round, so every case starts from the real environment and the
        // last one leaves it restored.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // The environment changes between rounds, so DefaultFolder must read it at each call and
        // not remember its first answer.
        EXPECT_EQ(Prefs::DefaultFolder(), fs::path(c.expected));
    }
}
