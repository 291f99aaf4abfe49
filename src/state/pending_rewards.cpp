// PendingRewards: the stored list {"next": id, "rewards": [{"id", "source", "items"}]}.
#include "state/pending_rewards.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "state/config.h"

namespace {

using nlohmann::json;

// Deeper or longer records are not ours.
constexpr size_t kMaxRewards = 64;
// Counted per reward: 16 items read, 17 make Read refuse the whole list, not just that reward.
constexpr size_t kMaxItems = 16;

// The whole preference in memory. Nothing is cached between calls: each operation reads this
// afresh, and those that change it hand it back to Write.
struct Stored {
    // The id the next Add gives out. It starts at 1 because Read accepts only positive ids.
    int next = 1;
    std::vector<PendingReward> rewards;
};

// All or nothing: one malformed reward refuses the whole list, so callers see either every stored
// reward or none. An absent key is the normal empty state and logs nothing.
Stored Read() {
    Stored out;
    if (!eng::Prefs::HasKey(PendingRewards::KEY)) return out;
    const std::string text = eng::Prefs::GetString(PendingRewards::KEY);
    // Returns a new Stored instead of `out`, which may already hold the rewards read before the
    // bad one.
    auto bad = [&](const std::string& why) {
        eng::Debug::LogWarning(std::string("PendingRewards: stored \"") + PendingRewards::KEY +
                               "\" is unreadable (" + why + "); no reward is waiting");
        return Stored{};
    };
    // With exceptions off, a syntax error yields a discarded value, which the next test turns
    // down.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return bad("not a JSON object");
    const auto next = doc.find("next");
    const auto rewards = doc.find("rewards");
    if (next == doc.end() || !next->is_number_integer() || rewards == doc.end() ||
        !rewards->is_array() || rewards->size() > kMaxRewards)
        return bad("no \"next\" number and \"rewards\" list");
    const int64_t n = next->get<int64_t>();
    // Checked while still 64 bits wide, since the narrowing to int below would hide an overflow.
    if (n < 1 || n > INT32_MAX) return bad("\"next\" out of range");
    out.next = int(n);
    for (const json& r : *rewards) {
        if (!r.is_object()) return bad("a reward is not an object");
        const auto id = r.find("id");
        const auto source = r.find("source");
        const auto items = r.find("items");
        // The order matters: each member is compared with end() before it is dereferenced, and its
        // type is tested before its value is taken.
        if (id == r.end() || !id->is_number_integer() || id->get<int64_t>() < 1 ||
            id->get<int64_t>() > INT32_MAX || source == r.end() || !source->is_string() ||
            items == r.end() || !items->is_array() || items->size() > kMaxItems)
            return bad("a reward without an id, a source and its items");
        PendingReward reward;
        reward.id = id->get<int>();
        reward.source = source->get<std::string>();
        for (const json& item : *items) {
            ConfigItemShopData entry;
            // Only an item that is not an object fails here. A missing or bad member keeps its
            // default, so {"countItem": 5} reads as 5 coins at price 0.
            if (!ConfigItemShopDataFromJson(item, PendingRewards::KEY, entry))
                return bad("an item is not an object");
            reward.items.push_back(entry);
        }
        out.rewards.push_back(std::move(reward));
    }
    return out;
}

// Produces exactly the shape Read accepts, so the two must change together. It only sets the
// preference; Add, Collect and CollectAll each open a Config::SaveScope before calling it.
void Write(const Stored& stored) {
    json rewards = json::array();
    for (const PendingReward& r : stored.rewards) {
        json items = json::array();
        for (const ConfigItemShopData& e : r.items)
            items.push_back({{"shopItemType", Config::NameOf(e.shopItemType)},
                             {"countItem", e.countItem},
                             {"price", e.price}});
        rewards.push_back({{"id", r.id}, {"source", r.source}, {"items", std::move(items)}});
    }
    eng::Prefs::SetString(PendingRewards::KEY,
                          json{{"next", stored.next}, {"rewards", std::move(rewards)}}.dump());
}

}  // namespace

int PendingRewards::Add(std::string_view source, const std::vector<ConfigItemShopData>& items) {
    // Opened before anything is read or granted, so that an early grant of the oldest reward and
    // the new list fall within one scope.
    Config::SaveScope save;
    Stored stored = Read();
    if (stored.rewards.size() >= kMaxRewards) {
        // Never expected (each reward is collected within its scene); the oldest is granted
        // now rather than dropped.
        Config::GrantAll(stored.rewards.front().items);
        // New rewards are appended, so the front is the oldest. Removing it leaves 63, and the
        // push below brings the list back to the 64 that Read still accepts.
        stored.rewards.erase(stored.rewards.begin());
    }
    PendingReward reward;
    reward.id = stored.next;
    reward.source = std::string(source);
    reward.items = items;
    // After 2147483647 comes 1, because Read refuses a list whose "next" lies outside 1 to
    // INT32_MAX.
    stored.next = stored.next < INT32_MAX ? stored.next + 1 : 1;
    stored.rewards.push_back(reward);
    Write(stored);
    eng::Debug::Log("PendingRewards: " + reward.source + " " + std::to_string(reward.id) + " " +
                    Describe(items));
    return reward.id;
}

// The reward is looked up by id and removed whatever `times` is, so a second call with the same id
// finds nothing and returns false.
bool PendingRewards::Collect(int id, int times) {
    Config::SaveScope save;
    Stored stored = Read();
    auto it = std::find_if(stored.rewards.begin(), stored.rewards.end(),
                           [id](const PendingReward& r) { return r.id == id; });
    if (it == stored.rewards.end()) {
        eng::Debug::LogWarning("PendingRewards: reward " + std::to_string(id) +
                               " is not waiting (collected already); nothing granted");
        return false;
    }
    // Must come before the erase, which invalidates `it` and the items it points to.
    Config::GrantAll(it->items, times);
    stored.rewards.erase(it);
    Write(stored);
    return true;
}

bool PendingRewards::IsPending(int id) {
    const Stored stored = Read();
    return std::any_of(stored.rewards.begin(), stored.rewards.end(),
                       [id](const PendingReward& r) { return r.id == id; });
}

std::vector<PendingReward> PendingRewards::List() {
    return Read().rewards;
}

// With nothing waiting it writes nothing, so a stored text that Read refused also stays as it was.
std::vector<PendingReward> PendingRewards::CollectAll() {
    Config::SaveScope save;
    Stored stored = Read();
    for (const PendingReward& r : stored.rewards) Config::GrantAll(r.items);
    // Moved out so the caller can show what was granted, while `stored` keeps its id count for the
    // Write below.
    std::vector<PendingReward> granted = std::move(stored.rewards);
    stored.rewards.clear();
    // The id count stays, so no id is ever handed out twice.
    if (!granted.empty()) Write(stored);
    return granted;
}

std::string PendingRewards::Describe(const std::vector<ConfigItemShopData>& items) {
    std::string text;
    for (const ConfigItemShopData& item : items) {
        if (!text.empty()) text += ", ";
        text += "+" + std::to_string(item.countItem) + " ";
        // There is no default case: a kind without its own case would print only its count, as in
        // "+3 ".
        switch (item.shopItemType) {
            case Config::SHOPITEM::COIN:
                text += "Coins";
                break;
            case Config::SHOPITEM::UNDO:
                text += "Undo";
                break;
            case Config::SHOPITEM::SUGGEST:
                text += "Suggest";
                break;
            case Config::SHOPITEM::SHUFFLE:
                text += "Shuffle";
                break;
        }
    }
    return text;
}
