// Preference store under hazards from outside the game: a file locked by another process (at
// start-up and during play), a file the user may not read or write, too few file handles, and
// the save journal that the crash-safety check reads. None of them is damage: the player's file
// is never moved aside or changed for them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "prefs_test_support.h"

namespace fs = std::filesystem;
using eng::Prefs;
using eng::PrefsTrouble;
using prefs_test::CaseFolder;
using prefs_test::Errors;
using prefs_test::ReadAll;
using prefs_test::ReportFromChild;

namespace {

std::vector<nlohmann::json> JournalLines(const fs::path& journal) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(ReadAll(journal));
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    return lines;
}

/// Records what the trouble listener is told.
struct TroubleLog {
    std::vector<PrefsTrouble> calls;
    void Listen() {
        Prefs::SetTroubleListener([this](PrefsTrouble t) { calls.push_back(t); });
    }
};

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

class PrefsHazards : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::Reset();
        eng::Debug::SetCapture(true);
        dir_ = CaseFolder("prefs_hazards");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        Prefs::Reset();
        unsetenv("FRUITSTACK_PREFS_JOURNAL");
        eng::Debug::SetCapture(false);
        fs::remove_all(dir_);
    }

    fs::path File() const { return dir_ / "prefs.sqlite"; }
    fs::path Journal() const { return dir_ / "journal.jsonl"; }

    // rfind with position 0 can match only at the start of the name, so this is a prefix test.
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind("prefs.sqlite.damaged-", 0) == 0)
                out.push_back(e.path());
        return out;
    }

    /// A store file holding coin = 250, written and closed.
    void SeedFile() {
        ASSERT_TRUE(Prefs::Open(dir_));
        Prefs::SetInt("coin", 250);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Reset();
        Errors();
    }

    /// A store whose last saves live in its -wal alone, as a game killed after saving leaves
    /// it: coin = 250 is lost if anything deletes, truncates or folds that file wrongly.
    void SeedFileLeftByACrash() {
        ASSERT_TRUE(Prefs::Open(dir_));
        Prefs::SetInt("coin", 100);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Close();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = Prefs::Open(dir_);
            Prefs::SetInt("coin", 250);
            ok = ok && Prefs::Save();
            _exit(ok ? 0 : 1);  // no close: the -wal stays as it is
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_GT(fs::file_size(dir_ / "prefs.sqlite-wal"), 0u);
        Prefs::Reset();
        Errors();
    }

    /// The bytes of the store file and of its -wal and -shm files ("-" for a missing one).
    std::vector<std::string> Snapshot() const {
        std::vector<std::string> out;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const fs::path p = File().string() + suffix;
            out.push_back(fs::exists(p) ? ReadAll(p) : "-");
        }
        return out;
    }

    fs::path dir_;
};

/// Another process that holds an exclusive lock on the store file until it is told to let go.
class LockingProcess {
  public:
    // Returns once the child has reported on its lock. The UPDATE needs the prefs table, so the
    // store must be seeded first, or the child answers 'n' and locked() is false.
    explicit LockingProcess(const fs::path& file) {
        int ready[2], release[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(release), 0);
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            // The child must drop its own copy of the write end, or its read on release would
            // never see end of file.
            close(release[1]);
            sqlite3* db = nullptr;
            // The connection is opened after the fork because SQLite connections must not be
            // carried across one. The UPDATE writes each value back to itself and is never
            // committed.
            bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db,
                                   "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                                   "UPDATE prefs SET value = value WHERE key = 'coin';",
                                   nullptr, nullptr, nullptr) == SQLITE_OK;
            char c = ok ? 'y' : 'n';
            (void)!write(ready[1], &c, 1);
            (void)!read(release[0], &c, 1);  // returns when the parent closes its end
            // Leaves without running the exit handlers and test teardown copied from the parent.
            _exit(0);
        }
        // With the parent's write end closed, a child that dies early makes the read below return
        // 0 instead of blocking, and c stays 'n'.
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char c = 'n';
        EXPECT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        locked_ = c == 'y';
    }
    // Closing the pipe ends the child's read, so it must come before the wait. After waitpid the
    // child is gone and its locks with it, so the file can be opened again.
    ~LockingProcess() {
        close(release_);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    bool locked() const { return locked_; }

  private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool locked_ = false;
};

}  // namespace

TEST_F(PrefsHazards, AFileLockedByAnotherProcessIsLeftAloneAndPlayGoesOnInMemory) {
    SeedFile();
    const std::string before = ReadAll(File());
    TroubleLog told;
    told.Listen();
    {
        LockingProcess other(File());
        ASSERT_TRUE(other.locked());
        EXPECT_FALSE(Prefs::Open(dir_));
        EXPECT_FALSE(Prefs::IsOpen());
        auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("locked"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("memory only"), std::string::npos) << errors[0];

        // The game plays from defaults and keeps what it is given in memory.
        EXPECT_EQ(Prefs::GetInt("coin", 100), 100);
        Prefs::SetInt("coin", 90);
        EXPECT_FALSE(Prefs::Save());
        EXPECT_EQ(Prefs::GetInt("coin", 100), 90);
        // The game is told once that this session's progress is not kept.
        EXPECT_EQ(Prefs::Trouble(), PrefsTrouble::Unavailable);
        Prefs::SetInt("coin", 80);
        EXPECT_FALSE(Prefs::Save());
        EXPECT_EQ(told.calls, std::vector<PrefsTrouble>{PrefsTrouble::Unavailable});
    }
    // Nothing was moved or touched: the player's file is whole for the next start.
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_TRUE(ReadAll(File()) == before);
    Prefs::Reset();
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("coin"), 250);
}

TEST_F(PrefsHazards, TheJournalFramesEachSaveWithWhatItCommits) {
    const fs::path journal = dir_ / "journal.jsonl";
    setenv("FRUITSTACK_PREFS_JOURNAL", journal.c_str(), 1);
    // SetUp does not create the store subdirectory, so Open has to cope with a missing one.
    ASSERT_TRUE(Prefs::Open(dir_ / "store"));
    Prefs::SetInt("coin", 120);
    Prefs::SetFloat("volume", 0.5f);
    Prefs::SetString("skins", "{\"card\":{\"use\":1}}");
    ASSERT_TRUE(Prefs::Save());
    Prefs::DeleteKey("volume");
    ASSERT_TRUE(Prefs::Save());
    ASSERT_TRUE(Prefs::Save());  // nothing pending: no lines
    Prefs::Reset();

    std::vector<nlohmann::json> lines;
    std::istringstream in(ReadAll(journal));
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    // Two saves with changes give two lines each, an opening one and a closing one.
    ASSERT_EQ(lines.size(), 4u);
    const auto seq = lines[0]["begin"];
    EXPECT_EQ(lines[0]["clear"], false);
    // Each entry is key, type tag, value: 0 for an int, 1 for a float, 2 for a string. Entries are
    // expected in key order, so skins precedes volume although it was set later. 0.5 is exact in
    // binary and compares equal.
    EXPECT_EQ(lines[0]["set"], nlohmann::json::parse(R"([["coin", 0, 120],
        ["skins", 2, "{\"card\":{\"use\":1}}"], ["volume", 1, 0.5]])"));
    EXPECT_EQ(lines[0]["del"], nlohmann::json::array());
    EXPECT_EQ(lines[1], nlohmann::json({{"done", seq}}));
    EXPECT_EQ(lines[2]["set"], nlohmann::json::array());
    // Deleted keys are listed bare, with no tag or value.
    EXPECT_EQ(lines[2]["del"], nlohmann::json({"volume"}));
    // Numbers are checked relative to the first save, so the test does not depend on where
    // counting starts.
    EXPECT_EQ(lines[3], nlohmann::json({{"done", seq.get<int>() + 1}}));
}

TEST_F(PrefsHazards, AFailedSaveIsJournalledAsFailed) {
    const fs::path journal = dir_ / "journal.jsonl";
    setenv("FRUITSTACK_PREFS_JOURNAL", journal.c_str(), 1);
    ASSERT_TRUE(Prefs::Open(dir_ / "store"));
    Prefs::SetInt("coin", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "store" / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    // Taken after Open, so only the save meets the lock. BEGIN IMMEDIATE claims the write lock at
    // once, without waiting for a first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(Prefs::Save());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Prefs::Reset();
    std::istringstream in(ReadAll(journal));
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    const auto begin = nlohmann::json::parse(first);
    EXPECT_EQ(begin["set"], nlohmann::json::parse(R"([["coin", 0, 1]])"));
    // The closing line names the same number as its opening line, with failed in place of done.
    EXPECT_EQ(nlohmann::json::parse(second), nlohmann::json({{"failed", begin["begin"]}}));
}

TEST_F(PrefsHazards, ASaveDuringAnotherWritersLockReturnsAtOnceAndALaterUpdateWritesIt) {
    SeedFile();
    setenv("FRUITSTACK_PREFS_JOURNAL", Journal().c_str(), 1);
    ASSERT_TRUE(Prefs::Open(dir_));
    TroubleLog told;
    told.Listen();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    // Each save in a frame gives up at once and keeps its changes, every one of them.
    double t = 100;
    Prefs::Update(t);
    Prefs::SetInt("coin", 240);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Prefs::Save());
    EXPECT_LT(MillisecondsSince(start), 100.0);
    Prefs::SetInt("stars", 3);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(Prefs::HasPendingChanges());

    // Update retries no more than every 0.25 s, each retry as quick.
    const size_t lines = JournalLines(Journal()).size();
    Prefs::Update(t + 0.1);
    EXPECT_EQ(JournalLines(Journal()).size(), lines) << "retried too soon";
    for (t += 0.3; t < 104.9; t += 0.3) {
        start = std::chrono::steady_clock::now();
        Prefs::Update(t);
        EXPECT_LT(MillisecondsSince(start), 100.0);
    }
    EXPECT_GT(JournalLines(Journal()).size(), lines + 2 * 10);
    // A lock of a few seconds is no news for the player...
    EXPECT_EQ(Prefs::Trouble(), PrefsTrouble::None);
    EXPECT_TRUE(told.calls.empty());
    // ... one held through five seconds of retries is, once.
    for (; t < 107; t += 0.3) Prefs::Update(t);
    EXPECT_EQ(Prefs::Trouble(), PrefsTrouble::Busy);
    EXPECT_EQ(told.calls, std::vector<PrefsTrouble>{PrefsTrouble::Busy});

    // The other writer lets go: the next retry writes everything, no new save needed.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    Prefs::Update(t += 0.3);
    EXPECT_FALSE(Prefs::HasPendingChanges());
    EXPECT_EQ(Prefs::Trouble(), PrefsTrouble::None);
    EXPECT_EQ(told.calls.size(), 1u);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT group_concat(key || '=' || value) FROM prefs", -1,
                                 &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "coin=240,stars=3");
    sqlite3_finalize(st);
    sqlite3_close(other);

    // The journal: each retry began with every key still unsaved, and only the last is done.
    auto all = JournalLines(Journal());
    ASSERT_GE(all.size(), 4u);
    for (size_t i = 0; i + 2 < all.size(); i += 2) {
        ASSERT_TRUE(all[i].contains("begin")) << all[i];
        EXPECT_EQ(all[i]["set"].size(), i == 0 ? 1u : 2u) << all[i];
        EXPECT_EQ(all[i + 1], nlohmann::json({{"failed", all[i]["begin"]}}));
    }
    EXPECT_EQ(all[all.size() - 2]["set"],
              nlohmann::json::parse(R"([["coin", 0, 240], ["stars", 0, 3]])"));
    EXPECT_EQ(all.back(), nlohmann::json({{"done", all[all.size() - 2]["begin"]}}));
}

TEST_F(PrefsHazards, ClosingWaitsForALockHeldBriefly) {
    SeedFile();
    ASSERT_TRUE(Prefs::Open(dir_));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Prefs::SetInt("coin", 260);
    EXPECT_FALSE(Prefs::Save());
    // At exit no frame is waiting: the last save waits for the lock (up to 2 s).
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    Prefs::Close();
    release.join();
    sqlite3_close(other);
    Prefs::Reset();
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("coin"), 260);
}

namespace {

struct PermissionCase {
    const char* name;
    fs::perms perms;
};

class PrefsPermissions : public PrefsHazards,
                         public ::testing::WithParamInterface<PermissionCase> {};

}  // namespace

TEST_P(PrefsPermissions, AFileTheUserMayNotUseIsLeftAloneAndTriedAgainAtTheNextStart) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads and writes any file";
    SeedFileLeftByACrash();
    const auto before = Snapshot();
    fs::permissions(File(), GetParam().perms);
    EXPECT_FALSE(Prefs::Open(dir_));
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("memory only"), std::string::npos) << errors[0];
    Prefs::SetInt("coin", 1);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(Prefs::Trouble(), PrefsTrouble::Unavailable);

    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_TRUE(Snapshot() == before);
    Prefs::Reset();
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("coin"), 250);
}

INSTANTIATE_TEST_SUITE_P(Modes, PrefsPermissions,
                         ::testing::Values(PermissionCase{"Unreadable", fs::perms::none},
                                           PermissionCase{"ReadOnly", fs::perms::owner_read}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

/// Lowers the soft limit of open files so that exactly `spare` more can be opened.
void LeaveSpareFileHandles(int spare) {
    int limit = 0;
    for (int free = 0; free < spare || fcntl(limit, F_GETFD) != -1; ++limit)
        if (fcntl(limit, F_GETFD) == -1) ++free;
    rlimit lim{};
    getrlimit(RLIMIT_NOFILE, &lim);
    lim.rlim_cur = rlim_t(limit);
    setrlimit(RLIMIT_NOFILE, &lim);
}

class PrefsFileHandles : public PrefsHazards, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(PrefsFileHandles, TooFewOfThemLeaveTheFileAsItIsForTheNextStart) {
    SeedFileLeftByACrash();
    const auto before = Snapshot();
    // In a child, so the limit does not outlive the case.
    const std::string report = ReportFromChild([&] {
                                   LeaveSpareFileHandles(GetParam());
                                   std::string out = Prefs::Open(dir_) ? "opened" : "memory only";
                                   for (const auto& e : Errors()) out += "\n" + e;
                                   return out;
                               }).value_or("the child did not start");

    EXPECT_EQ(report.rfind("memory only\nPrefs: cannot open '" + File().string() + "'", 0), 0u)
        << report;
    EXPECT_TRUE(MovedAside().empty()) << report;
    const auto after = Snapshot();
    EXPECT_TRUE(after[0] == before[0]) << "the file changed";
    EXPECT_TRUE(after[1] == before[1]) << "its -wal changed";
    EXPECT_TRUE(after[2] == before[2]) << "its -shm changed";
    // Enough handles at the next start: the last save is there.
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("coin"), 250);
}

// None spare: not even the header can be read. One or two: SQLite opens the file but not all of
// its -wal and -shm.
INSTANTIATE_TEST_SUITE_P(Spare, PrefsFileHandles, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::to_string(info.param); });
