// Runs the game headless on a script of automation commands and reads back its replies.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/app.h"
#include "app/lib/game_session.h"

namespace app_test {

/// Writes `lines` (one command a line) to a script in a fresh temporary folder named `name` and
/// the process id, runs the game headless on it with `o` (its data in that folder), expects it to
/// end with 0 and returns its replies, one a line. The folder is removed afterwards.
inline std::vector<nlohmann::json> RunScript(const std::vector<std::string>& lines, app::Options o,
                                             const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "script.jsonl";
    {
        std::ofstream file(script);
        for (const std::string& line : lines) file << line << "\n";
    }
    o.headless = true;
    o.script = script.string();
    o.dataDir = (dir / "data").string();
    std::ostringstream out, err;
    EXPECT_EQ(app::Run(o, FRUITSTACK_SOURCE_ASSETS "/../build/fruitstack", out, err), 0)
        << err.str();
    std::vector<nlohmann::json> replies;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) replies.push_back(nlohmann::json::parse(line));
    fs::remove_all(dir);
    return replies;
}

/// A test of one game session driven command by command: a fresh temporary folder named `name`
/// and the process id for its data, removed afterwards, and the commands it sends, each expected
/// to succeed.
class SessionTest : public ::testing::Test {
  protected:
    explicit SessionTest(std::string name) : name_(std::move(name)) {}
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / (name_ + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// A fresh install run headless on seed 5, its data in the test's folder.
    app::Options Headless() const {
        app::Options o;
        o.headless = true;
        o.seed = 5;
        o.dataDir = (dir / "data").string();
        return o;
    }
    nlohmann::json Do(app::GameSession& s, const nlohmann::json& command) {
        nlohmann::json reply = s.script().Execute(command);
        EXPECT_EQ(reply["ok"], true) << command.dump() << " -> " << reply.dump();
        return reply;
    }
    nlohmann::json Find(app::GameSession& s, const std::string& name) {
        return Do(s, {{"command", "find"}, {"name", name}});
    }
    void Wait(app::GameSession& s, double seconds) {
        Do(s, {{"command", "wait"}, {"seconds", seconds}});
    }

    static constexpr const char* kExe = FRUITSTACK_SOURCE_ASSETS "/../build/fruitstack";
    std::filesystem::path dir;
    std::ostringstream err;

  private:
    std::string name_;
};

}  // namespace app_test
