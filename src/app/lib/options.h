// The command line of the fruitstack executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool demo = false;          // the headless game demo (a bot plays level 1)
    bool engineDemo = false;    // the engine's own demo scene
    std::string dataDir;        // empty: the default data folder
    std::string assetsOverlay;  // empty: none
    std::optional<uint64_t> seed;
    bool log = false;
    int screenWidth = 1080;   // pixels
    int screenHeight = 1920;  // pixels
    int windowWidth = 0;      // window: size in points; 0 = the platform's default (540x960)
    int windowHeight = 0;
    int frames = -1;           // headless: frames to run; -1 = the demo's own length
    std::string script;        // automation script file, "-" for standard input; empty: none
    std::string channel;       // ad channel value name overriding the settings asset; empty: none
    std::string sdk = "none";  // what stands in for the native ad SDK: none, record, sim
    double sdkFail = 0;        // share of simulated ad shows that fail (0..1)
    bool playTest = false;     // the play screen's play-test flag
    std::string playCode;      // a level's share code: start in that level in test mode
    std::string screenshot;    // window: write the frame as PNG after `after` seconds and exit
    double after = 3;          // seconds of game time before the screenshot
    std::string safeArea;      // simulated notch "L,T,R,B" in pixels; empty: none
    bool frameStats = false;   // window: print frame-time statistics at the end
    bool softwareRenderer = false;   // window: SDL's software renderer (CI, measurements)
    bool autoplay = false;           // headless: the bot plays a range of levels through the game
    int levelFirst = 0;              // autoplay: first level; 0 = the save's current level
    int levelLast = 1000;            // autoplay: last level
    double watchdog = 30;            // autoplay: seconds of game time without progress = stuck
    std::string botHelpers = "own";  // autoplay: own, fresh (a new player's each level), none
    std::string levelCodeFile;       // print the share code of this level file
    std::string levelFromCode;       // print the level file (JSON) of this share code
    std::string rateLevelFile;       // print the solver's measure of this level file
    int deals = 200;                 // --rate-level: deals measured
};

/// What parsing decided.
struct ParseResult {
    bool run = false;     // go on and run with the options
    int exitCode = 0;     // otherwise exit with this (0 for --help, 2 for a bad command line)
    std::string message;  // for stdout (help) or stderr (error)
};

ParseResult ParseCommandLine(const std::vector<std::string>& args, Options& out);

/// "1080x1920" → width and height; false for anything else.
bool ParseScreenSize(const std::string& text, int& width, int& height);

}  // namespace app
