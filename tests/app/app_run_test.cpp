// Running the executable's main path headless: the demo, the data folder and asset discovery.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/lib/app.h"
#include "app/lib/asset_paths.h"

namespace fs = std::filesystem;

namespace {
// Calls app::Run and app::FindAssetsFolder in-process and judges them by exit code, phrases in the
// captured output and what is left on disk. Each test fills its own Options or folder tree, so
// none depends on another. Folders from TempDir carry the process id and are emptied first, so
// leftovers under a reused id cannot pass for fresh state.
fs::path TempDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() /
                 ("fruitstack-app-test-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}
}  // namespace

TEST(AppRun, HeadlessDemoRunsEveryStepAndKeepsItsDataFolder) {
    fs::path data = TempDir("data") / "nested" / "store";  // created when missing
    app::Options o;
    o.headless = true;
    o.engineDemo = true;
    o.seed = 5;
    o.dataDir = data.string();
    // Both passes share one data folder: pass 2 must print "(run 2 with this data folder)", which
    // it can only do if pass 1 left its count there.
    for (int run = 1; run <= 2; ++run) {
        std::ostringstream out, err;
        ASSERT_EQ(app::Run(o, FRUITSTACK_SOURCE_ASSETS "/../build/fruitstack", out, err), 0)
            << err.str();
        std::string text = out.str();
        EXPECT_NE(text.find("(run " + std::to_string(run) + " with this data folder)"),
                  std::string::npos)
            << text;
        // Each phrase is searched from the start of the text, so presence is checked but not
        // order.
        for (const char* line : {"tile B flew in", "tile 'tileA' tapped", "tile punch finished",
                                 "button clicked", "label reads 'Clicked!'", "done"})
            EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    EXPECT_TRUE(fs::exists(data / "prefs.sqlite"));
}

// The game's own demo: a fresh install whose first level a small bot plays through the menu.
TEST(AppRun, GameDemoPlaysTheFirstLevelToAWin) {
    app::Options o;
    o.headless = true;
    o.demo = true;
    o.seed = 5;
    std::ostringstream out, err;
    ASSERT_EQ(app::Run(o, FRUITSTACK_SOURCE_ASSETS "/../build/fruitstack", out, err), 0)
        << err.str() << out.str();
    const std::string text = out.str();
    for (const char* line : {"menu is up; pressing Play", "level 1 is in play", "level won"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(AppRun, FindsAssetsBesideOrAboveTheExecutable) {
    fs::path root = TempDir("assets");
    fs::create_directories(root / "assets");
    fs::create_directories(root / "build" / "release");
    auto found = app::FindAssetsFolder(root / "build" / "release" / "fruitstack");
    // Stops the test here when nothing is found, since the next check dereferences the optional.
    ASSERT_TRUE(found.has_value());
    // Both sides are resolved first, so a symlinked temp folder or a ".." in the result does not
    // make equal folders differ.
    EXPECT_EQ(fs::weakly_canonical(*found), fs::weakly_canonical(root / "assets"));
}
