// Command line parsing with CLI11.
#include "app/lib/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "ads/qvr_type.h"
#include "automation/autoplay.h"
#include "core/level_code.h"
#include "state/config.h"

namespace app {

namespace {

/// Largest safe-area inset: the largest screen side `--screen` takes.
constexpr int kMaxInset = 16384;

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

/// A floating-point value from `min` to `max`. CLI11's own Range lets NaN through (every
/// comparison with it is false), so a finite value is asked for first; `unit` names what the
/// number counts in the message ("seconds", "a share").
CLI::Validator FiniteRange(double min, double max, const std::string& unit) {
    // Streamed rather than put through std::to_string, so the messages say "3600" and not
    // "3600.000000".
    auto number = [](double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    };
    const std::string want = "wants " + unit + " from " + number(min) + " to " + number(max);
    // Captures by value because the validator is stored in the option and runs during parsing,
    // long after this function's locals are gone. An empty result means the text is accepted;
    // anything else is the error shown.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double v = 0;
            if (!CLI::detail::lexical_cast(text, v)) return want + ", got " + Quoted(text);
            // "nan" converts without error, and both `v < min` and `v > max` are false for it, so
            // the range test below would accept it.
            if (!std::isfinite(v)) return want + " (a finite number), got " + Quoted(text);
            // Both ends are allowed: with 0 to 1, "1" passes and "1.5" is refused.
            if (v < min || v > max) return want + ", got " + Quoted(text);
            return {};
        },
        "in [" + number(min) + ", " + number(max) + "]");
}

/// A seed: a plain decimal number that fits 64 bits. CLI11's conversion wraps "-1" and clamps
/// 2^64 to 2^64 - 1 without a word.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        uint64_t v = 0;
        const char* end = text.data() + text.size();
        // For an unsigned type from_chars takes no sign and skips no spaces, so "-1" and " 7" fail
        // at once. "12x" parses as 12 but stops before the x, which the comparison with `end`
        // catches, and 2^64 comes back as out of range.
        auto r = std::from_chars(text.data(), end, v);
        if (text.empty() || r.ec != std::errc() || r.ptr != end)
            return "wants a whole number from 0 to 18446744073709551615, got " + Quoted(text);
        return {};
    },
    "0..2^64-1");

/// A count of frames: a plain decimal number from 0 up.
const CLI::Validator kFrames(
    [](std::string& text) -> std::string {
        int v = -1;
        const char* end = text.data() + text.size();
        auto r = std::from_chars(text.data(), end, v);
        // A signed type does accept a minus, so "-5" parses cleanly and needs the test for v < 0.
        // Options::frames uses -1 for "not given", and this keeps that value from being typed.
        if (r.ec != std::errc() || r.ptr != end || v < 0)
            return "wants a whole number from 0 to " +
                   std::to_string(std::numeric_limits<int>::max()) + ", got " + Quoted(text);
        return {};
    },
    "0..2^31-1");

/// A value that may not be empty: an empty folder name would mean the default folder (the
/// player's own saves), an empty script no script at all.
const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "wants a value, got ''" : ""; },
    "");

/// "L,T,R,B": four whole numbers of pixels, each from 0 to kMaxInset.
const CLI::Validator kSafeArea(
    [](std::string& text) -> std::string {
        const char* p = text.data();
        const char* end = text.data() + text.size();
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i) {
            // Each number after the first must be preceded by one comma, which the test also steps
            // over. `p == end` comes first so that nothing is read past the text: "1,2" stops here
            // on the third round.
            if (i > 0 && (p == end || *p++ != ',')) {
                ok = false;
                break;
            }
            int v = -1;
            auto r = std::from_chars(p, end, v);
            ok = r.ec == std::errc() && v >= 0 && v <= kMaxInset;
            // Continues where the number ended: in "0,96,0,48" the pointer rests on a comma after
            // each of the first three numbers and on the end after the fourth.
            p = r.ptr;
        }
        // Four good numbers are not enough; the text must end there too, so "1,2,3,4,5" is
        // refused.
        if (ok && p == end) return {};
        return "wants L,T,R,B in pixels (four whole numbers from 0 to " +
               std::to_string(kMaxInset) + "), got " + Quoted(text);
    },
    "L,T,R,B");

}  // namespace

bool ParseScreenSize(const std::string& text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    // The first number has to fill everything before the x and the second everything after it.
    // "1080x1920" splits at index 4 into 1080 and 1920; "1080x" fails because the second part is
    // empty, and "10x20x30" because the second number stops at the next x.
    auto r1 = std::from_chars(text.data(), text.data() + x, w);
    auto r2 = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    if (r1.ec != std::errc() || r1.ptr != text.data() + x) return false;
    if (r2.ec != std::errc() || r2.ptr != text.data() + text.size()) return false;
    // Sides from 16 to 16384 are accepted. The outputs are written only after this last test, so a
    // failed call leaves the caller's width and height as they were.
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

// Works on a local Options and copies it to `out` only when every check has passed; on help or an
// error `out` is untouched. Single values are checked by the validators during the parse,
// combinations of options after it.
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
    cli.add_option("--data-dir", o.dataDir, "Folder of the preference store")->check(kNotEmpty);
    cli.add_option("--assets", o.assetsOverlay, "Overlay folder searched before assets/")
        ->check(kNotEmpty);
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random source")->check(kSeed);
    cli.add_flag("--log", o.log, "Keep the debug log on and echo it to stderr");
    cli.add_option("--screen", screen, "Virtual screen size in pixels, WxH")->check(kNotEmpty);
    cli.add_option("--window", window, "Window size in points, WxH (shrunk to fit the display)")
        ->check(kNotEmpty);
    cli.add_option("--script", o.script, "Automation script (JSON Lines), - for standard input")
        ->check(kNotEmpty);
    cli.add_option("--channel", o.channel,
                   "Ad channel (OPPO, VIVO, XIAOMI, HUAWEI, TOPON, P_233, P_4399, NONE)")
        ->check(kNotEmpty);
    cli.add_option("--sdk", o.sdk, "Stand-in for the native ad SDK")
        ->check(CLI::IsMember({"none", "record", "sim"}));
    cli.add_option("--sdk-fail", o.sdkFail, "Share of simulated ad shows that fail")
        ->check(FiniteRange(0, 1, "a share"));
    cli.add_flag("--play-test", o.playTest, "Set the play screen's play-test flag");
    cli.add_option("--play-code", o.playCode,
                   "Start in the level of a share code, in test mode (nothing of it is saved)")
        ->check(kNotEmpty);
    cli.add_option("--screenshot", o.screenshot,
                   "Write the frame as PNG after --after seconds, then exit")
        ->check(kNotEmpty);
    cli.add_option("--after", o.after, "Seconds of play before --screenshot")
        ->check(FiniteRange(0, 3600, "seconds"));
    // Only the form is checked here. The text itself is kept, and GameSession parses it when it
    // sets up the platform.
    cli.add_option("--safe-area", o.safeArea, "Simulated notch: insets L,T,R,B in pixels")
        ->check(kSafeArea);
    cli.add_flag("--frame-stats", o.frameStats,
                 "Print frame-time statistics when the window closes");
    cli.add_flag("--software-renderer", o.softwareRenderer, "Draw with SDL's software renderer");
    cli.add_option("--frames", o.frames, "Headless: frames to run")->check(kFrames);
    std::string levels;
    cli.add_flag("--autoplay", o.autoplay,
                 "Headless: a bot plays the levels through the game, one line per level");
    // Kept as text until the parse is over, because the range is turned into levelFirst and
    // levelLast further down.
    cli.add_option("--levels", levels,
                   "Autoplay: levels A-B (default: the save's current level to 1000)")
        ->check(kNotEmpty);
    cli.add_option("--watchdog", o.watchdog,
                   "Autoplay: seconds of game time without progress before a level is stuck")
        ->check(FiniteRange(1, 3600, "seconds"));
    cli.add_option("--helpers", o.botHelpers,
                   "Autoplay: own (the save's helpers), fresh (a new player's before each level), "
                   "none")
        ->check(CLI::IsMember({"own", "fresh", "none"}));
    cli.add_option("--level-code", o.levelCodeFile, "Print the share code of a level file")
        ->check(kNotEmpty);
    cli.add_option("--level-from-code", o.levelFromCode, "Print the level file of a share code")
        ->check(kNotEmpty);
    cli.add_option("--rate-level", o.rateLevelFile,
                   "Print the solver's win rates of a level file as JSON")
        ->check(kNotEmpty);
    auto* dealsOpt = cli.add_option("--deals", o.deals, "--rate-level: deals measured (200)")
                         ->check(CLI::Range(1, 100000));

    // CLI11 takes its vector in reverse order and without the program name. {"fruitstack",
    // "--seed", "7"} becomes {"7", "--seed"}: the name is last in the reversed range, so stopping
    // one short drops it. An empty list has nothing to drop, and subtracting there would step
    // outside the range.
    std::vector<std::string> rev(args.rbegin(), args.rend() - (args.empty() ? 0 : 1));
    try {
        cli.parse(rev);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a kind of ParseError, so it has to be caught first; otherwise
        // --help would end with code 2 and an error text.
        return {false, 0, cli.help()};
    } catch (const CLI::ParseError& e) {
        return {false, 2, std::string("fruitstack: ") + e.what() + "\nRun with --help for usage."};
    }
    // An empty string can only mean that the option was not given, since kNotEmpty refuses an
    // empty value.
    if (!screen.empty() && !ParseScreenSize(screen, o.screenWidth, o.screenHeight))
        return {false, 2, "fruitstack: --screen wants WxH in pixels, e.g. 1080x1920"};
    if (!window.empty() && !ParseScreenSize(window, o.windowWidth, o.windowHeight))
        return {false, 2, "fruitstack: --window wants WxH in points, e.g. 1080x1920"};
    // The count tells "--seed 0" from no seed at all; only a missing one leaves the optional
    // empty, and SetUpEngine then seeds from the clock.
    if (seedOpt->count() > 0) o.seed = seed;
    // Counts the level commands given: --level-code with --rate-level makes 2 and is refused, and
    // a single one is refused beside a bot, demo or script run.
    if (const int tools = int(!o.levelCodeFile.empty()) + int(!o.levelFromCode.empty()) +
                          int(!o.rateLevelFile.empty());
        tools > 1 || (tools == 1 && (o.autoplay || o.demo || o.engineDemo || !o.script.empty())))
        return {false, 2,
                "fruitstack: --level-code, --level-from-code and --rate-level each go alone"};
    // Asks whether the option was typed, not what it holds, so an explicit "--deals 200" is also
    // refused without --rate-level.
    if (dealsOpt->count() > 0 && o.rateLevelFile.empty())
        return {false, 2, "fruitstack: --deals goes with --rate-level"};
    if (o.autoplay && !o.script.empty())
        return {false, 2, "fruitstack: --autoplay and --script do not go together"};
    if (!o.autoplay && (!levels.empty() || o.botHelpers != "own"))
        return {false, 2, "fruitstack: --levels and --helpers go with --autoplay"};
    if (!levels.empty()) {
        std::string error;
        if (!automation::ParseLevelRange(levels, Config::MAX_LEVEL, o.levelFirst, o.levelLast,
                                         error))
            return {false, 2, "fruitstack: " + error};
    }
    if (!o.playCode.empty()) {
        if (o.autoplay || o.demo || o.engineDemo)
            return {false, 2, "fruitstack: --play-code does not go with --autoplay or a demo"};
        std::string error;
        // Decoded only to check it, and the level is dropped: a bad code ends the program here
        // with code 2, before any engine set-up. SetUpGame decodes the text again to play it.
        if (!level_code::Decode(o.playCode, &error))
            return {false, 2, "fruitstack: --play-code: " + error};
    }
    // An unknown name must be stopped here, because SetUpGame hands the parse result straight to
    // channelOverride, where nullopt stands for no override.
    if (!o.channel.empty() && !QVRType::ParseChannel(o.channel))
        return {false, 2,
                "fruitstack: unknown --channel '" + o.channel +
                    "' (NONE, OPPO, VIVO, XIAOMI, HUAWEI, TOPON, P_233, P_4399)"};
    out = o;
    return {true, 0, {}};
}

}  // namespace app
