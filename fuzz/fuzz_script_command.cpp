// Fuzz target: the automation protocol's command reader on the real game. Each input is a few
// lines of a script run against the booted game (menu, level list, play screen). Whatever a line
// holds, the reader writes one line of JSON for it: an object with "ok" and, on a failure, an
// "error" text. Commands that run frames are held to short spans
// so an input never stands for minutes of play.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "automation/game_hooks.h"
#include "automation/script_runner.h"
#include "engine/core/log.h"
#include "engine/headless_runner.h"
#include "engine/resources/resources.h"
#include "scenes/game/game_scenes.h"
#include "scenes/game/game_statics.h"

namespace {

struct Game {
    eng::HeadlessRunner runner{1080, 1920, 1.0 / 60};
    std::unique_ptr<automation::ScriptRunner> script;
    Game() {
        eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS);
        ResetGameStatics();
        RegisterGameScenes();
        automation::Hooks hooks = automation::GameHooks();
        hooks.screenshot = nullptr;  // no files written
        script = std::make_unique<automation::ScriptRunner>(runner, hooks);
        runner.Boot(game_scenes::kFirstScene);
    }
};

/// Holds a field that asks for frames to at most `cap`.
void Cap(nlohmann::json& c, const char* key, double cap) {
    auto it = c.find(key);
    if (it != c.end() && it->is_number() && it->get<double>() > cap) *it = cap;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: the engine's own statics may be gone by the time exit handlers run.
    static Game& game = *new Game;
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::string script;
    int commands = 0;
    for (std::string line; commands < 8 && std::getline(input, line);) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto command = nlohmann::json::parse(line, nullptr, false);
        if (!command.is_discarded() && command.is_object()) {
            Cap(command, "seconds", 0.5);
            Cap(command, "n", 30);
            Cap(command, "timeout", 0.5);
            if (command.value("command", nlohmann::json()) == "quit") continue;
            line = command.dump();  // parsed, so its text is valid UTF-8
        }
        script += line + "\n";
        ++commands;
    }
    // Through the reader's own loop, which writes the replies as the program does.
    std::istringstream in(script);
    std::ostringstream out;
    game.script->Run(in, out);
    std::istringstream replies(out.str());
    int answered = 0;
    for (std::string line; std::getline(replies, line); ++answered) {
        auto reply = nlohmann::json::parse(line, nullptr, false);
        if (!reply.is_object() || !reply.contains("ok") || !reply["ok"].is_boolean())
            __builtin_trap();
        if (!reply["ok"].get<bool>() && (!reply.contains("error") || !reply["error"].is_string() ||
                                         reply["error"].get<std::string>().empty()))
            __builtin_trap();
    }
    if (answered != commands) __builtin_trap();  // one reply per command, each on its own line
    return 0;
}
