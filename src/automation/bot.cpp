// Tile choice from the state dump: the greedy rules of a careful beginner.
#include "automation/bot.h"

#include <map>
#include <vector>

namespace automation {

using nlohmann::json;

namespace {
std::map<int, int> TrayKinds(const json& board) {
    std::map<int, int> inTray;
    for (const auto& t : board.value("tray", json::array())) ++inTray[t.value("kind", 0)];
    return inTray;
}
bool Tappable(const json& t) { return t.value("touchable", false) && t.value("state", "") == "FLOOR"; }
}  // namespace

std::string PickTileToClear(const json& board) {
    if (!board.is_object()) return {};
    std::map<int, int> inTray = TrayKinds(board), touchable;
    std::vector<const json*> candidates;
    for (const auto& t : board.value("tiles", json::array())) {
        if (!Tappable(t)) continue;
        if (t.value("layer", "") == "Tut") return t.value("name", "");
        candidates.push_back(&t);
        ++touchable[t.value("kind", 0)];
    }
    const json* best = nullptr;
    int bestScore = -1;
    for (const json* t : candidates) {
        int k = t->value("kind", 0);
        int score = inTray[k] * 100 + touchable[k];
        if (score > bestScore) {
            bestScore = score;
            best = t;
        }
    }
    return best ? best->value("name", "") : std::string();
}

std::string PickTileToFill(const json& board) {
    if (!board.is_object()) return {};
    std::map<int, int> inTray = TrayKinds(board);
    for (const auto& t : board.value("tiles", json::array()))
        if (Tappable(t) && inTray[t.value("kind", 0)] < 2) return t.value("name", "");
    return {};
}

}  // namespace automation
