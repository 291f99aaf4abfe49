// What the game layers add to the automation protocol: the game state in the dump, tile lookup,
// sound names, the SDK stand-in's calls and screenshots. Each hook is optional.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace automation {

struct Hooks {
    /// `Config.gameState` by value name, when a game exists.
    std::function<std::optional<std::string>()> gameState;
    /// Fills the game's members of the state dump ("level", "config", "board", "stars").
    std::function<void(nlohmann::json& state)> fillState;
    /// Engine screen point (origin bottom-left) of a tile by its object name.
    std::function<std::optional<eng::Vec2>(const std::string& tile)> tilePoint;
    /// Names of the sounds played since the last call, in order.
    std::function<std::vector<std::string>()> takeSounds;
    /// Calls made on the activity since the last call, as {"method", "args"} objects; absent
    /// when no recording SDK stand-in is in use.
    std::function<std::vector<nlohmann::json>()> takeSdkCalls;
    /// Writes the current frame as PNG; returns an error text, empty on success.
    std::function<std::string(const std::string& path)> screenshot;
};

}  // namespace automation
