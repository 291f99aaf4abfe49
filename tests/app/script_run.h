// Runs the game headless on a script of automation commands and reads back its replies.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/app.h"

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

}  // namespace app_test
