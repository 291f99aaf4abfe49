// The scripted-input protocol: JSON Lines commands in, one JSON reply per command out.
#pragma once

#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "automation/automation_hooks.h"
#include "engine/headless_runner.h"

namespace automation {

class ScriptRunner {
  public:
    ScriptRunner(eng::HeadlessRunner& runner, Hooks hooks);

    /// Runs every line of `script`, writing one reply line per command to `out`. Returns when
    /// the script ends, a `quit` command comes or the game has asked to end (Application::Quit).
    void Run(std::istream& script, std::ostream& out);
    /// Runs one command object; the reply carries "ok" and, on failure, "error".
    nlohmann::json Execute(const nlohmann::json& command);
    /// Parses and runs one line of a script.
    nlohmann::json ExecuteLine(const std::string& line);
    bool quitRequested() const { return quit_; }

  private:
    nlohmann::json Wait(const nlohmann::json& c);
    nlohmann::json Frames(const nlohmann::json& c);
    nlohmann::json Until(const nlohmann::json& c);
    nlohmann::json Load(const nlohmann::json& c);
    nlohmann::json Tap(const nlohmann::json& c);
    nlohmann::json Press(const nlohmann::json& c);
    nlohmann::json Key(const nlohmann::json& c);
    nlohmann::json Find(const nlohmann::json& c);
    nlohmann::json State();
    nlohmann::json PrefsDump();
    nlohmann::json SetPref(const nlohmann::json& c);
    nlohmann::json Sounds();
    nlohmann::json Log();
    nlohmann::json Sdk(const nlohmann::json& c);
    nlohmann::json SdkCalls();
    nlohmann::json Screenshot(const nlohmann::json& c);
    int RunFrames(int n);

    eng::HeadlessRunner& runner_;
    Hooks hooks_;
    bool quit_ = false;
};

}  // namespace automation
