// The shipped level files as tests read them: the text of assets/NewLevel/Level{n}.json and the
// level the game's reader makes of it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/level_file.h"

namespace shipped_level {

inline std::string Text(int n) {
    std::ifstream in(std::filesystem::path(FRUITSTACK_SOURCE_ASSETS) / "NewLevel" /
                     ("Level" + std::to_string(n) + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Level n as read; a file that does not read fails the test (and gives an empty level).
inline LevelFile Level(int n) {
    std::string error;
    auto level = ParseLevelText(Text(n), "Level" + std::to_string(n), &error);
    EXPECT_TRUE(level) << error;
    return level ? *level : LevelFile{};
}

}  // namespace shipped_level
