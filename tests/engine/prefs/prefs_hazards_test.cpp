// Preference store under hazards from outside the game: a file locked by another process, and the
// save journal that the crash-safety check reads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace fs = std::filesystem;
using eng::Prefs;

namespace {

// Prefs and the log capture are reached through static calls, so each test resets them on both
// sides and works in a directory of its own.
class PrefsHazards : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::Reset();
        eng::Debug::SetCapture(true);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep runs side by side out of each other's files; the
        // directory is emptied before use in case an earlier run left one under the same name.
        dir_ = fs::path(::testing::TempDir()) /
               ("prefs_hazards_" + std::to_string(getpid()) + "_" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        Prefs::Reset();
        // The environment belongs to the process, so a journal path left set would carry over into
        // the next test.
        unsetenv("FRUITSTACK_PREFS_JOURNAL");
        eng::Debug::SetCapture(false);
        fs::remove_all(dir_);
    }

    fs::path File() const { return dir_ / "prefs.sqlite"; }

    // Keeps the text of error lines only; captured lines of other levels are dropped. SeedFile
    // calls it just to throw away what seeding logged, so a later count starts from zero.
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (auto& l : eng::Debug::TakeCaptured())
            if (l.level == eng::LogLevel::Error) out.push_back(l.text);
        return out;
    }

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

    fs::path dir_;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
    {
        // The inner scope sets how long the lock lasts: the destructor frees the file before the
        // checks that follow.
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
        // The refused save must not discard the value: 90 is still read back, neither the default
        // 100 nor the stored 250.
        Prefs::SetInt("coin", 90);
        EXPECT_FALSE(Prefs::Save());
        EXPECT_EQ(Prefs::GetInt("coin", 100), 90);
    }
    // Nothing was moved or touched: the player's file is whole for the next start.
    EXPECT_TRUE(MovedAside().empty());
    // Comparing inside EXPECT_TRUE keeps the raw database bytes out of a failure message.
    EXPECT_TRUE(ReadAll(File()) == before);
    Prefs::Reset();
    ASSERT_TRUE(Prefs::Open(dir_));
    // 250 is the seeded value, so the 90 set while locked never reached the file.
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
