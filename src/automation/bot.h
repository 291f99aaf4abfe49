// A small player for demos and checks: picks the next tile to tap from the state dump's board.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace automation {

/// A touchable tile chosen to clear triples: a guided tile first; then one whose kind the tray
/// already holds twice, then once; then the kind with the most touchable tiles. Empty when no
/// tile can be tapped.
std::string PickTileToClear(const nlohmann::json& board);
/// A touchable tile that cannot complete a triple (to fill the tray); empty when none.
std::string PickTileToFill(const nlohmann::json& board);

}  // namespace automation
