// The command line: options, bad input and the screen size format.
#include <gtest/gtest.h>

#include "app/lib/options.h"

using app::Options;
using app::ParseCommandLine;

// Calls ParseCommandLine with literal argument lists and checks both of its results: the Options
// filled through the second argument, and the returned run flag, exit code and message. The
// program name comes first in each list, as in argv. Each parse starts from a fresh Options, so no
// value carries over between cases.
TEST(CommandLine, ReadsEveryOption) {
    Options o;
    // Flags with and without a value are mixed, so a flag that took one word too many would upset
    // its neighbour: --log is followed directly by --screen.
    auto r = ParseCommandLine(
        {"fruitstack", "--headless", "--demo",      "--data-dir", "/tmp/d",   "--assets",
         "/tmp/a",     "--seed",     "42",          "--log",      "--screen", "1536x2048",
         "--frames",   "10",         "--channel",   "P_4399",     "--sdk",    "record",
         "--sdk-fail", "0.25",       "--play-test", "--window",   "720x1280"},
        o);
    ASSERT_TRUE(r.run) << r.message;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.demo);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsOverlay, "/tmp/a");
    // Stops the test here when no seed was stored, since reading an empty optional on the next
    // line is undefined.
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_TRUE(o.log);
    EXPECT_EQ(o.screenWidth, 1536);
    EXPECT_EQ(o.screenHeight, 2048);
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.channel, "P_4399");
    EXPECT_EQ(o.sdk, "record");
    EXPECT_DOUBLE_EQ(o.sdkFail, 0.25);
    EXPECT_TRUE(o.playTest);
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
}

TEST(CommandLine, DefaultsWithoutOptions) {
    Options o;
    auto r = ParseCommandLine({"fruitstack"}, o);
    ASSERT_TRUE(r.run);
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_EQ(o.screenWidth, 1080);
    EXPECT_EQ(o.screenHeight, 1920);
}

TEST(CommandLine, BadInputExitsWithTwo) {
    // Each list has one bad argument, placed last so that args.back() names the case in a failure.
    // "1080x" lacks a height and "0x1920" has a zero width.
    const std::vector<std::vector<std::string>> cases = {
        {"fruitstack", "--bogus"},
        {"fruitstack", "--seed", "many"},
        {"fruitstack", "--screen", "wide"},
        {"fruitstack", "--screen", "1080x"},
        {"fruitstack", "--screen", "0x1920"},
        {"fruitstack", "--frames", "-3"},
        {"fruitstack", "--channel", "GOOGLE"},
        {"fruitstack", "--sdk", "real"},
        {"fruitstack", "--sdk-fail", "1.5"},
        {"fruitstack", "--window", "big"},
    };
    for (const auto& args : cases) {
        Options o;
        auto r = ParseCommandLine(args, o);
        EXPECT_FALSE(r.run) << args.back();
        EXPECT_EQ(r.exitCode, 2) << args.back();
        EXPECT_FALSE(r.message.empty());
    }
}

TEST(CommandLine, HelpExitsWithZero) {
    Options o;
    auto r = ParseCommandLine({"fruitstack", "--help"}, o);
    EXPECT_FALSE(r.run);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.message.find("--data-dir"), std::string::npos);
}
