// Tile choice from the state dump. The clearing bot searches: it works out which tiles cover
// which from their floors and world positions (a tile covers a lower-floor tile whose cell it
// overlaps), then looks for an order of taps that empties the board without filling the tray,
// falling back to greedy rules when the search grows too large.
#include "automation/bot.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>
#include <vector>

namespace automation {

using nlohmann::json;

namespace {

const json& Tiles(const json& board) {
    static const json kNone = json::array();
    auto it = board.find("tiles");
    return it != board.end() && it->is_array() ? *it : kNone;
}
bool Tappable(const json& t) {
    return t.value("touchable", false) && t.value("state", "") == "FLOOR";
}
std::map<int, int> TrayKinds(const json& board) {
    std::map<int, int> inTray;
    auto it = board.find("tray");
    if (it != board.end() && it->is_array())
        for (const auto& t : *it) ++inTray[t.value("kind", 0)];
    return inTray;
}

// Two tiles overlap when their cells do: cells are 1.2 world units; the cover test's boxes are
// a little smaller, so cells that only touch at an edge do not count.
constexpr float kCoverReach = 1.1f;

struct Tile {
    std::string name;
    int kind = 0;
    int floor = 0;
    float x = 0, y = 0;
    std::vector<int> coveredBy;  // indices of higher tiles overlapping this one
};

struct Search {
    std::vector<Tile> tiles;
    std::unordered_set<std::string> seen;
    int budget = 20000;  // states visited before giving up on a full plan
    std::vector<int> plan;

    bool Free(const std::vector<bool>& gone, int i) const {
        for (int c : tiles[i].coveredBy)
            if (!gone[c]) return false;
        return true;
    }
    // Depth first over tap orders; the tray is a multiset of kinds (triples vanish).
    bool Solve(std::vector<bool>& gone, std::map<int, int>& tray, int trayCount, int left) {
        if (left == 0) return true;
        if (--budget < 0) return false;
        std::string key(gone.size(), '0');
        for (size_t i = 0; i < gone.size(); ++i) key[i] = gone[i] ? '1' : '0';
        if (!seen.insert(key).second) return false;
        // Candidates: free tiles, the ones completing a pair first.
        std::vector<int> free;
        for (int i = 0; i < int(tiles.size()); ++i)
            if (!gone[i] && Free(gone, i)) free.push_back(i);
        std::stable_sort(free.begin(), free.end(),
                         [&](int a, int b) { return tray[tiles[a].kind] > tray[tiles[b].kind]; });
        for (int i : free) {
            int k = tiles[i].kind;
            int before = tray[k];
            int newCount = trayCount + 1;
            if (before == 2) newCount -= 3;
            if (newCount >= 7) continue;  // a full tray without a triple loses
            gone[i] = true;
            tray[k] = before == 2 ? 0 : before + 1;
            plan.push_back(i);
            if (Solve(gone, tray, newCount, left - 1)) return true;
            plan.pop_back();
            tray[k] = before;
            gone[i] = false;
        }
        return false;
    }
};

std::string Greedy(const json& board) {
    std::map<int, int> inTray = TrayKinds(board), touchable;
    std::vector<const json*> candidates;
    for (const auto& t : Tiles(board)) {  // a reference: the candidates point into it
        if (!Tappable(t)) continue;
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

}  // namespace

std::string PickTileToClear(const json& board) {
    if (!board.is_object()) return {};
    // The first-level guide lets only its tiles through.
    for (const auto& t : Tiles(board))
        if (Tappable(t) && t.value("layer", "") == "Tut") return t.value("name", "");

    Search s;
    for (const auto& t : Tiles(board)) {
        if (t.value("state", "") != "FLOOR") continue;
        s.tiles.push_back({t.value("name", ""),
                           t.value("kind", 0),
                           t.value("floor", 0),
                           t.value("wx", 0.0f),
                           t.value("wy", 0.0f),
                           {}});
    }
    for (size_t i = 0; i < s.tiles.size(); ++i)
        for (size_t j = 0; j < s.tiles.size(); ++j)
            if (s.tiles[j].floor > s.tiles[i].floor &&
                std::fabs(s.tiles[j].x - s.tiles[i].x) < kCoverReach &&
                std::fabs(s.tiles[j].y - s.tiles[i].y) < kCoverReach)
                s.tiles[i].coveredBy.push_back(int(j));
    std::map<int, int> tray = TrayKinds(board);
    int trayCount = 0;
    for (auto& [kind, n] : tray) {
        n %= 3;
        trayCount += n;
    }
    std::vector<bool> gone(s.tiles.size(), false);
    if (!s.tiles.empty() && s.Solve(gone, tray, trayCount, int(s.tiles.size()))) {
        const std::string& name = s.tiles[size_t(s.plan.front())].name;
        // Only a tile the game says is touchable now (the geometry is an estimate).
        for (const auto& t : Tiles(board))
            if (t.value("name", "") == name && Tappable(t)) return name;
    }
    return Greedy(board);
}

std::string PickTileToFill(const json& board) {
    if (!board.is_object()) return {};
    std::map<int, int> inTray = TrayKinds(board);
    for (const auto& t : Tiles(board))
        if (Tappable(t) && inTray[t.value("kind", 0)] < 2) return t.value("name", "");
    return {};
}

}  // namespace automation
