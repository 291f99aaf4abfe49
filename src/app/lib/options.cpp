// Command line parsing with CLI11.
#include "app/lib/options.h"

#include <CLI/CLI.hpp>
#include <charconv>

#include "ads/qvr_type.h"
#include "automation/autoplay.h"
#include "flow/config.h"

namespace app {

// Turns the argument list into an `Options` value in two stages. CLI11 first fills a local copy
// and runs the checks that concern one option, such as ranges and allowed words. The code after it
// parses the size and level texts, tests which options go together and looks up the channel name.
// A failure in either stage comes back as exit code 2 with a message, and the caller's `Options`
// is written only once everything has passed. `ParseScreenSize` serves both `--screen` and
// `--window` and likewise sets its outputs only on success.
bool ParseScreenSize(const std::string& text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    auto r1 = std::from_chars(text.data(), text.data() + x, w);
    auto r2 = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    // `from_chars` stops at the first character that does not fit, so the end pointer must be
    // compared as well. "1080x1920x3" reads 1920, stops at the second x and is refused; "x1920"
    // fails because nothing precedes the x.
    if (r1.ec != std::errc() || r1.ptr != text.data() + x) return false;
    if (r2.ec != std::errc() || r2.ptr != text.data() + text.size()) return false;
    // Both limits are inclusive, and the lower one also refuses zero and the negative numbers that
    // `from_chars` accepts.
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args, Options& out) {
    CLI::App cli{"Fruit Stack: a triple-tile matching puzzle", "fruitstack"};
    Options o;
    std::string screen;
    std::string window;
    uint64_t seed = 0;
    cli.add_flag("--headless", o.headless, "No window and no audio device; frames of 1/60 s");
    cli.add_flag("--demo", o.demo,
                 "Headless: a bot plays level 1 on a fresh install and says what it does");
    cli.add_flag("--engine-demo", o.engineDemo,
                 "Run the engine's demo scene and print what it did");
    cli.add_option("--data-dir", o.dataDir, "Folder of the preference store");
    cli.add_option("--assets", o.assetsOverlay, "Overlay folder searched before assets/");
    // The option handle is kept so that a given `--seed 0` can be told from no seed at all; the
    // number alone could not show it.
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random source");
    cli.add_flag("--log", o.log, "Keep the debug log on and echo it to stderr");
    cli.add_option("--screen", screen, "Virtual screen size in pixels, WxH");
    cli.add_option("--window", window, "Window size in points, WxH (shrunk to fit the display)");
    cli.add_option("--script", o.script, "Automation script (JSON Lines), - for standard input");
    cli.add_option("--channel", o.channel,
                   "Ad channel (OPPO, VIVO, XIAOMI, HUAWEI, TOPON, P_233, P_4399, NONE)");
    cli.add_option("--sdk", o.sdk, "Stand-in for the native ad SDK")
        ->check(CLI::IsMember({"none", "record", "sim"}));
    cli.add_option("--sdk-fail", o.sdkFail, "Share of simulated ad shows that fail")
        ->check(CLI::Range(0.0, 1.0));
    cli.add_flag("--play-test", o.playTest, "Set the play screen's play-test flag");
    cli.add_option("--screenshot", o.screenshot,
                   "Write the frame as PNG after --after seconds, then exit");
    cli.add_option("--after", o.after, "Seconds of play before --screenshot")
        ->check(CLI::Range(0.0, 3600.0));
    // Stored as text; its four numbers are not checked during parsing.
    cli.add_option("--safe-area", o.safeArea, "Simulated notch: insets L,T,R,B in pixels");
    cli.add_flag("--frame-stats", o.frameStats,
                 "Print frame-time statistics when the window closes");
    cli.add_flag("--software-renderer", o.softwareRenderer, "Draw with SDL's software renderer");
    // The check runs only on a value that was typed, so the default of -1 survives and still means
    // that no frame count was given.
    cli.add_option("--frames", o.frames, "Headless: frames to run")->check(CLI::NonNegativeNumber);
    std::string levels;
    cli.add_flag("--autoplay", o.autoplay,
                 "Headless: a bot plays the levels through the game, one line per level");
    cli.add_option("--levels", levels,
                   "Autoplay: levels A-B (default: the save's current level to 1000)");
    cli.add_option("--watchdog", o.watchdog,
                   "Autoplay: seconds of game time without progress before a level is stuck")
        ->check(CLI::Range(1.0, 3600.0));
    cli.add_option("--helpers", o.botHelpers,
                   "Autoplay: own (the save's helpers), fresh (a new player's before each level), "
                   "none")
        ->check(CLI::IsMember({"own", "fresh", "none"}));

    // CLI11's vector overload of `parse` takes the arguments last first and without the program
    // name. {"fruitstack", "--seed", "7"} becomes {"7", "--seed"}. The test for an empty list
    // keeps the end iterator from stepping before the start.
    std::vector<std::string> rev(args.rbegin(), args.rend() - (args.empty() ? 0 : 1));
    try {
        cli.parse(rev);
    } catch (const CLI::CallForHelp&) {
        // `CallForHelp` derives from `ParseError`, so its handler has to stay first; otherwise
        // `--help` would end as an error with code 2.
        return {false, 0, cli.help()};
    } catch (const CLI::ParseError& e) {
        return {false, 2, std::string("fruitstack: ") + e.what() + "\nRun with --help for usage."};
    }
    if (!screen.empty() && !ParseScreenSize(screen, o.screenWidth, o.screenHeight))
        return {false, 2, "fruitstack: --screen wants WxH in pixels, e.g. 1080x1920"};
    if (!window.empty() && !ParseScreenSize(window, o.windowWidth, o.windowHeight))
        return {false, 2, "fruitstack: --window wants WxH in points, e.g. 1080x1920"};
    if (seedOpt->count() > 0) o.seed = seed;
    if (o.autoplay && !o.script.empty())
        return {false, 2, "fruitstack: --autoplay and --script do not go together"};
    // Helpers are judged by value, not by presence: `--helpers own` equals the default and passes
    // without `--autoplay`.
    if (!o.autoplay && (!levels.empty() || o.botHelpers != "own"))
        return {false, 2, "fruitstack: --levels and --helpers go with --autoplay"};
    // Without `--levels` the defaults stay: first level 0, which stands for the save's current
    // level, and last level 1000.
    if (!levels.empty()) {
        std::string error;
        if (!automation::ParseLevelRange(levels, Config::MAX_LEVEL, o.levelFirst, o.levelLast,
                                         error))
            return {false, 2, "fruitstack: " + error};
    }
    // The lookup only validates the name here; the options keep the text itself.
    if (!o.channel.empty() && !QVRType::ParseChannel(o.channel))
        return {false, 2,
                "fruitstack: unknown --channel '" + o.channel +
                    "' (NONE, OPPO, VIVO, XIAOMI, HUAWEI, TOPON, P_233, P_4399)"};
    out = o;
    return {true, 0, {}};
}

}  // namespace app
