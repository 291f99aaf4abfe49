// The data folder itself in trouble: empty, in the way of a file, or one the player may not read.
// The log says what happened and nothing else: no file is moved aside, and none is said to be.
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "prefs_test_support.h"

namespace fs = std::filesystem;
using eng::Prefs;
using prefs_test::CaseFolder;
using prefs_test::Errors;
using prefs_test::ReadAll;
using prefs_test::ReportFromChild;

namespace {

/// Every name under `dir`, to show that nothing was moved, made or removed.
std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir)) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

/// What `Prefs::Open(folder)` returned and logged as errors.
struct OpenResult {
    bool opened = false;
    std::vector<std::string> errors;
};

/// Opens the store as a user who is not root (root reads every folder). Run as root, the open
/// happens in a child process that gives up root first; nothing when it could not.
std::optional<OpenResult> OpenAsPlainUser(const fs::path& folder) {
    if (geteuid() != 0) return OpenResult{Prefs::Open(folder), Errors()};
    const auto report = ReportFromChild([&] {
        const uid_t nobody = 65534;
        std::string out;
        if (setgroups(0, nullptr) == 0 && setresgid(nobody, nobody, nobody) == 0 &&
            setresuid(nobody, nobody, nobody) == 0) {
            out = Prefs::Open(folder) ? "1" : "0";
            for (const auto& e : Errors()) out += "\n" + e;
        }
        return out;
    });
    if (!report || report->empty()) return std::nullopt;
    OpenResult r;
    r.opened = (*report)[0] == '1';
    std::istringstream lines(report->substr(1));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) r.errors.push_back(line);
    return r;
}

class PrefsDataFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::Reset();
        eng::Debug::SetCapture(true);
        dir_ = CaseFolder("prefs_data_folder");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // A plain user must reach the folders under test.
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    void TearDown() override {
        Prefs::Reset();
        eng::Debug::SetCapture(false);
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(dir_, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    static void ExpectNothingSaidToMove(const std::vector<std::string>& errors) {
        for (const auto& e : errors) {
            EXPECT_EQ(e.find("moved"), std::string::npos) << e;
            EXPECT_EQ(e.find("damaged"), std::string::npos) << e;
        }
    }

    fs::path dir_;
};

}  // namespace

TEST_F(PrefsDataFolder, AnEmptyFolderIsAFreshInstallWithoutAWord) {
    const fs::path folder = dir_ / "data";
    fs::create_directories(folder);
    ASSERT_TRUE(Prefs::Open(folder));
    EXPECT_TRUE(Errors().empty());
    Prefs::SetInt("coin", 5);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(fs::is_regular_file(folder / "prefs.sqlite"));
    for (const auto& name : Listing(folder))
        EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
}

TEST_F(PrefsDataFolder, AFileWhereTheFolderShouldBeIsNamedAndLeftAlone) {
    const fs::path folder = dir_ / "data";
    std::ofstream(folder) << "not a folder";
    const auto before = Listing(dir_);

    EXPECT_FALSE(Prefs::Open(folder));
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'" + folder.string() + "' is not a folder"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("memory only"), std::string::npos) << errors[0];
    ExpectNothingSaidToMove(errors);
    EXPECT_EQ(Listing(dir_), before);
    EXPECT_EQ(ReadAll(folder), "not a folder");
}

// A folder the player may not read, empty or holding a store: the reason is the permission, the
// log says nothing was changed or the file was left, and the next start with the permission back
// finds the store as it was.
TEST_F(PrefsDataFolder, AFolderThePlayerMayNotReadIsLeftAsItIsAndSaysWhy) {
    struct Case {
        const char* name;
        bool withStore;
    };
    for (const Case c : {Case{"empty", false}, Case{"holding a store", true}}) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / (c.withStore ? "store" : "empty");
        fs::create_directories(folder);
        if (c.withStore) {
            ASSERT_TRUE(Prefs::Open(folder));
            Prefs::SetInt("coin", 250);
            ASSERT_TRUE(Prefs::Save());
            Prefs::Reset();
            Errors();
        }
        const auto before = Listing(folder);
        fs::permissions(folder, fs::perms::none);

        const auto result = OpenAsPlainUser(folder);
        fs::permissions(folder, fs::perms::owner_all);
        if (!result) GTEST_SKIP() << "cannot run as a user who is not root";
        EXPECT_FALSE(result->opened);
        ASSERT_EQ(result->errors.size(), 1u);
        const std::string& e = result->errors[0];
        EXPECT_NE(e.find("'" + (folder / "prefs.sqlite").string() + "'"), std::string::npos) << e;
        EXPECT_NE(e.find("Permission denied"), std::string::npos) << e;
        EXPECT_NE(e.find("nothing was changed"), std::string::npos) << e;
        ExpectNothingSaidToMove(result->errors);

        EXPECT_EQ(Listing(folder), before);
        Prefs::Reset();
        ASSERT_TRUE(Prefs::Open(folder));
        EXPECT_EQ(Prefs::GetInt("coin"), c.withStore ? 250 : 0);
        Prefs::Reset();
    }
}
