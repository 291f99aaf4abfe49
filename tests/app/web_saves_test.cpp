// The save watcher that tells the browser page when to copy the store to IndexedDB: it must
// notice every kind of write the store makes, on a real store too, and nothing else.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/lib/web_saves.h"
#include "engine/prefs/prefs.h"

namespace fs = std::filesystem;

namespace {

// Changes files in a temporary folder and asks app::SaveWatcher after each step whether the store
// changed. The fixture gives each test its own empty folder, named by process id and test name, so
// tests running side by side do not disturb each other. A watcher counts what exists when it is
// built as seen, so the order of writing files and building the watcher decides what a test
// proves.
class SaveWatcherTest : public ::testing::Test {
  public:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("fruitstack-web-saves-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Comes before the folder is removed, because one test opens the real store inside it.
        eng::Prefs::Reset();
        fs::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << text;
    }
    fs::path dir;
};

TEST_F(SaveWatcherTest, SeesEveryChangeOfTheStoreFilesOnce) {
    Write("prefs.sqlite", "one");
    app::SaveWatcher watcher(dir);
    EXPECT_FALSE(watcher.Changed()) << "what is there at the start counts as seen";

    struct Case {
        const char* what;
        // Only lambdas without captures convert to this plain function pointer, so the fixture is
        // passed in as an argument and its members have to be public.
        void (*change)(SaveWatcherTest&);
    };
    // The order matters, as each change builds on the files left by the one before: the last can
    // only remove the journal that the second created.
    const Case cases[] = {
        {"the store grows", [](SaveWatcherTest& t) { t.Write("prefs.sqlite", "one two"); }},
        {"a journal file appears", [](SaveWatcherTest& t) { t.Write("prefs.sqlite-wal", "w"); }},
        {"same size, a later time",
         [](SaveWatcherTest& t) {
             // The content stays "one two", so only the time stamp can reveal this change.
             fs::last_write_time(
                 t.dir / "prefs.sqlite",
                 fs::last_write_time(t.dir / "prefs.sqlite") + std::chrono::seconds(5));
         }},
        {"the journal goes", [](SaveWatcherTest& t) { fs::remove(t.dir / "prefs.sqlite-wal"); }},
    };
    for (const Case& c : cases) {
        c.change(*this);
        EXPECT_TRUE(watcher.Changed()) << c.what;
        EXPECT_FALSE(watcher.Changed()) << c.what << ": reported once only";
    }
}

TEST_F(SaveWatcherTest, OtherFilesAndMissingFoldersAreQuiet) {
    app::SaveWatcher watcher(dir);
    Write("notes.txt", "not the store");
    EXPECT_FALSE(watcher.Changed());

    // A watcher may be built on a folder that does not exist yet; it reports no change until a
    // store file turns up there.
    app::SaveWatcher nowhere(dir / "missing");
    EXPECT_FALSE(nowhere.Changed());
    fs::create_directories(dir / "missing");
    std::ofstream(dir / "missing" / "prefs.sqlite") << "x";
    EXPECT_TRUE(nowhere.Changed()) << "a store made later in a folder made later";
}

TEST_F(SaveWatcherTest, NoticesARealSaveAndNotAnUnchangedOne) {
    // Opened before the watcher is built, so files made by opening are not mistaken for a save.
    ASSERT_TRUE(eng::Prefs::Open(dir));
    app::SaveWatcher watcher(dir);
    eng::Prefs::SetInt("CURR_LEVEL", 2);
    eng::Prefs::Save();
    EXPECT_TRUE(watcher.Changed()) << "a save with a change writes the store";
    eng::Prefs::Save();
    EXPECT_FALSE(watcher.Changed()) << "a save with nothing pending writes nothing";
}

}  // namespace
