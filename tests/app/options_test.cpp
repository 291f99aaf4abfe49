// The command line: options, bad input and the screen size format.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "app/lib/options.h"

using app::Options;
using app::ParseCommandLine;

// Flags stand directly before options that take a value, such as --log before --screen and
// --play-test before --window. A flag that consumed an argument, or an option that left its value
// behind, would upset what follows.
TEST(CommandLine, ReadsEveryOption) {
    Options o;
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
    // The seed is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_TRUE(o.log);
    // The width comes before the x: 1536x2048 is 1536 wide and 2048 high.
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
    // No seed is different from seed 0, which is a valid value of its own; the optional keeps the
    // two apart.
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_EQ(o.screenWidth, 1080);
    EXPECT_EQ(o.screenHeight, 1920);
}

// Each refused command line exits with 2 and a message naming the option at fault.
TEST(CommandLine, BadInputExitsWithTwoNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* names;  // what the message must mention
    };
    // Numeric faults sit just past a limit where there is one: 18446744073709551616 is 2^64, one
    // more than 64 bits hold, and 2147483648 is 2^31, one more than an int holds. The bad --levels
    // values come with --autoplay, so that the value is at fault and not the missing option; the
    // case without --autoplay tests that pairing by itself.
    const std::vector<Case> cases = {
        {{"--bogus"}, "--bogus"},
        {{"--seed", "many"}, "--seed"},
        // A seed is a plain decimal number that fits 64 bits: nothing wraps or saturates.
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "99999999999999999999999"}, "--seed"},
        {{"--seed", "1e23"}, "--seed"},
        {{"--seed", "0x10"}, "--seed"},
        {{"--seed", "+5"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--screen", "wide"}, "--screen"},
        {{"--screen", "1080x"}, "--screen"},
        {{"--screen", "0x1920"}, "--screen"},
        {{"--screen", "0x0"}, "--screen"},
        {{"--screen", ""}, "--screen"},
        {{"--window", "big"}, "--window"},
        {{"--window", "-5x10"}, "--window"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "2147483648"}, "--frames"},
        {{"--frames", "1e3"}, "--frames"},
        {{"--channel", "GOOGLE"}, "--channel"},
        {{"--channel", ""}, "--channel"},
        {{"--sdk", "real"}, "--sdk"},
        // Floating-point options take finite numbers in their range only.
        {{"--sdk-fail", "1.5"}, "--sdk-fail"},
        {{"--sdk-fail", "nan"}, "--sdk-fail"},
        {{"--sdk-fail", "-nan"}, "--sdk-fail"},
        {{"--sdk-fail", "inf"}, "--sdk-fail"},
        {{"--after", "NaN"}, "--after"},
        {{"--after", "-inf"}, "--after"},
        {{"--after", "1e400"}, "--after"},
        {{"--after", "3600.5"}, "--after"},
        {{"--autoplay", "--watchdog", "nan"}, "--watchdog"},
        {{"--autoplay", "--watchdog", "infinity"}, "--watchdog"},
        {{"--autoplay", "--watchdog", "0.5"}, "--watchdog"},
        {{"--autoplay", "--watchdog", "soon"}, "--watchdog"},
        {{"--safe-area", "1,2,3,nan"}, "--safe-area"},
        {{"--safe-area", "1,2,3"}, "--safe-area"},
        {{"--safe-area", "1,2,3,4,"}, "--safe-area"},
        {{"--safe-area", "-1,0,0,0"}, "--safe-area"},
        {{"--safe-area", "0,0,0,2147483647"}, "--safe-area"},
        {{"--autoplay", "--levels", "5-3"}, "--levels"},
        {{"--autoplay", "--levels", "0-3"}, "--levels"},
        {{"--autoplay", "--levels", ""}, "--levels"},
        {{"--levels", "1-3"}, "--levels"},  // without --autoplay
        // An empty folder or file name would mean the default (the player's own saves) or none.
        {{"--data-dir", ""}, "--data-dir"},
        {{"--assets", ""}, "--assets"},
        {{"--script", ""}, "--script"},
        {{"--screenshot", ""}, "--screenshot"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"fruitstack"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Quotes each argument so that an empty value is visible in a failure, as in '--seed' ''.
        std::string shown;
        for (const auto& a : c.args) shown += " '" + a + "'";
        // Fresh options for each case, so nothing read from one command line carries over into the
        // next.
        Options o;
        auto r = ParseCommandLine(args, o);
        // These checks do not stop the test, so one run lists each case that is wrongly accepted.
        EXPECT_FALSE(r.run) << shown;
        EXPECT_EQ(r.exitCode, 2) << shown;
        // Looks for the option's name only, so the message can be reworded freely as long as it
        // still names the option. For --bogus that is the unknown argument itself.
        EXPECT_NE(r.message.find(c.names), std::string::npos) << shown << ": " << r.message;
    }
}

// The edges of each range are accepted and read exactly.
TEST(CommandLine, EdgeValuesAreAccepted) {
    struct Case {
        std::vector<std::string> args;
        // Each case checks its own field, so the expectation travels with the arguments as a
        // function of the parsed options.
        std::function<void(const Options&)> check;
    };
    // Many of these are the near side of a limit refused above: 3600 seconds for --after against
    // 3600.5, 0 frames against -1, and 18446744073709551615, which is 2^64 - 1, against 2^64.
    // Leading zeros do not mean octal: 007 is 7. The safe area is compared as the text that was
    // given.
    const std::vector<Case> cases = {
        {{"--seed", "0"}, [](const Options& o) { EXPECT_EQ(o.seed, 0u); }},
        {{"--seed", "18446744073709551615"},
         [](const Options& o) { EXPECT_EQ(o.seed, std::numeric_limits<uint64_t>::max()); }},
        {{"--seed", "007"}, [](const Options& o) { EXPECT_EQ(o.seed, 7u); }},
        {{"--sdk-fail", "0"}, [](const Options& o) { EXPECT_EQ(o.sdkFail, 0.0); }},
        {{"--sdk-fail", "1"}, [](const Options& o) { EXPECT_EQ(o.sdkFail, 1.0); }},
        {{"--after", "0"}, [](const Options& o) { EXPECT_EQ(o.after, 0.0); }},
        {{"--after", "3600"}, [](const Options& o) { EXPECT_EQ(o.after, 3600.0); }},
        {{"--autoplay", "--watchdog", "1"}, [](const Options& o) { EXPECT_EQ(o.watchdog, 1.0); }},
        {{"--autoplay", "--watchdog", "2.5"}, [](const Options& o) { EXPECT_EQ(o.watchdog, 2.5); }},
        {{"--autoplay", "--watchdog", "3600"},
         [](const Options& o) { EXPECT_EQ(o.watchdog, 3600.0); }},
        {{"--frames", "0"}, [](const Options& o) { EXPECT_EQ(o.frames, 0); }},
        {{"--frames", "2147483647"},
         [](const Options& o) { EXPECT_EQ(o.frames, std::numeric_limits<int>::max()); }},
        {{"--screen", "16x16"},
         [](const Options& o) {
             EXPECT_EQ(o.screenWidth, 16);
             EXPECT_EQ(o.screenHeight, 16);
         }},
        {{"--screen", "16384X16384"},
         [](const Options& o) {
             // The capital X separates width from height just as the small one does.
             EXPECT_EQ(o.screenWidth, 16384);
             EXPECT_EQ(o.screenHeight, 16384);
         }},
        {{"--safe-area", "0,0,0,0"}, [](const Options& o) { EXPECT_EQ(o.safeArea, "0,0,0,0"); }},
        {{"--safe-area", "0,80,0,16384"},
         [](const Options& o) { EXPECT_EQ(o.safeArea, "0,80,0,16384"); }},
        {{"--autoplay", "--levels", "7"},
         [](const Options& o) {
             // A single number is a range of one level, so both ends are 7.
             EXPECT_EQ(o.levelFirst, 7);
             EXPECT_EQ(o.levelLast, 7);
         }},
        {{"--autoplay", "--levels", "1-1000"},
         [](const Options& o) {
             // Both ends of the range are stored as written, first and last level included.
             EXPECT_EQ(o.levelFirst, 1);
             EXPECT_EQ(o.levelLast, 1000);
         }},
        {{"--script", "-"}, [](const Options& o) { EXPECT_EQ(o.script, "-"); }},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"fruitstack"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The last argument is the value under test. The trace ties a failure inside the check
        // function, which reports only its own line, to the case being run.
        SCOPED_TRACE(c.args.back());
        Options o;
        auto r = ParseCommandLine(args, o);
        // Stops at the first refused case, since its check would only compare options that were
        // not fully read.
        ASSERT_TRUE(r.run) << r.message;
        c.check(o);
    }
}

// Help also reports that there is nothing to run, just as a fault does; exit code 0 instead of 2
// tells them apart. The help text arrives in the same message field as the errors, so a caller
// prints either one the same way.
TEST(CommandLine, HelpExitsWithZero) {
    Options o;
    auto r = ParseCommandLine({"fruitstack", "--help"}, o);
    EXPECT_FALSE(r.run);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.message.find("--data-dir"), std::string::npos);
}
