// Headless game demo: every step is an automation command, so it shows what QA and bots see.
#include "app/lib/game_demo.h"

#include <unistd.h>

#include <filesystem>
#include <iomanip>
#include <ostream>

#include "app/lib/game_session.h"
#include "automation/bot.h"

namespace app {

using nlohmann::json;

// Plays one level headless on a temporary data folder, using script commands alone. It waits for
// the menu, presses Play, then repeats a cycle of reading the state, letting PickTileToClear
// choose a tile, tapping it and printing the new counts, until the state says WIN or LOSE. The
// exit code turns 1 when the session cannot be set up or the level does not start; a lost or
// unfinished level still gives 0.
int RunGameDemo(const Options& options, const std::string& executablePath, std::ostream& out,
                std::ostream& err) {
    namespace fs = std::filesystem;
    Options o = options;
    o.headless = true;
    // The player's own save is left alone: the demo plays a fresh install.
    fs::path data = fs::temp_directory_path() / ("fruitstack-demo-" + std::to_string(::getpid()));
    // The process id keeps demos that run at the same time apart, but ids come round again, so
    // leftovers under this name are cleared before the session opens the folder.
    fs::remove_all(data);
    o.dataDir = data.string();
    int code = 0;
    {
        // The session lives in this inner block because its destructor saves and closes the prefs;
        // that must be over before the folder is removed below.
        GameSession session(o, executablePath, err);
        if (!session.ok()) return 1;
        auto run = [&](const json& c) { return session.script().Execute(c); };
        auto say = [&](const std::string& line) {
            json s = run({{"command", "state"}})["state"];
            out << "demo [" << std::fixed << std::setprecision(2) << s.value("realtime", 0.0)
                << " s] " << line << "\n";
        };
        say("launch: first scene, then \"LoadScene\"");
        run({{"command", "until"}, {"scene", "Menu"}});
        // The menu's buttons come in one after another: Play takes presses once it is in.
        run({{"command", "until"}, {"active", "btnPlay"}});
        run({{"command", "wait"}, {"seconds", 1.5}});
        say("menu is up; pressing Play");
        run({{"command", "press"}, {"button", "btnPlay"}});
        if (!run({{"command", "until"}, {"gameState", "PLAYING"}})["ok"].get<bool>()) {
            err << "demo: the level did not start\n";
            code = 1;
        } else {
            json state = run({{"command", "state"}})["state"];
            say("level " + std::to_string(state.value("level", 0)) + " is in play with " +
                std::to_string(state["board"]["tiles"].size()) + " tiles");
            std::string result = "unfinished";
            // A limit on steps, so a stuck level cannot hold the demo for ever: 400 taps are about
            // 140 s of waiting, and 400 idle steps about 80 s. Running out leaves the result as
            // "unfinished".
            for (int step = 0; step < 400; ++step) {
                json s = run({{"command", "state"}})["state"];
                std::string gs = s.value("gameState", "");
                if (gs == "WIN" || gs == "LOSE") {
                    result = gs == "WIN" ? "won" : "lost";
                    break;
                }
                std::string tile = automation::PickTileToClear(s["board"]);
                // No tile to pick at the moment; the short wait lets the game move on before the
                // board is read again.
                if (tile.empty()) {
                    run({{"command", "wait"}, {"seconds", 0.2}});
                    continue;
                }
                json tap = run({{"command", "tap"}, {"tile", tile}});
                // The counts are read after this wait, not right after the tap, so the game has
                // had time to act on it.
                run({{"command", "wait"}, {"seconds", 0.35}});
                json after = run({{"command", "state"}})["state"]["board"];
                say("tapped tile " + tile + "; tray holds " + std::to_string(after["tray"].size()) +
                    ", board " + std::to_string(after["tiles"].size()));
            }
            run({{"command", "wait"}, {"seconds", 1.0}});
            json stars = run({{"command", "state"}})["state"]["stars"];
            // The type is checked first because value() throws on JSON that is not an object;
            // without star data the line simply ends after the result.
            say("level " + result +
                (stars.is_object() ? ", stars held: " + std::to_string(stars.value("currStar", 0))
                                   : ""));
            json sounds = run({{"command", "sounds"}})["sounds"];
            say("sounds played: " + std::to_string(sounds.size()));
        }
    }
    fs::remove_all(data);
    return code;
}

}  // namespace app
