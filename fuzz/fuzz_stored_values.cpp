// Fuzz target: the values the game reads back from the preference store, which a damaged or
// hand-edited save can hold as any text: "levelStar" (best stars per level), "spin_lastTime" (the
// last spin's time stamp), "skins" (owned skins and the ones in use) and "pendingRewards"
// (rewards paid for and not yet collected). The first byte picks the
// key, the rest is the stored text. Reading never crashes, and what a read accepts is written
// back by the game's own setter in a form that reads the same again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/resources.h"
#include "state/config.h"
#include "state/pending_rewards.h"
#include "state/user_skin.h"

namespace {

void LevelStars(const std::string& text) {
    eng::Prefs::SetString(Config::LEVEL_STAR, text);
    Config::GetLevelStar();
    const auto read = Config::currDic_LevelStars;
    (void)Config::GetCountStars();
    for (const auto& [level, stars] : read)
        if (Config::LevelStar(level) < 0 && stars >= 0) __builtin_trap();
    // Recording a level again rewrites the whole map; reading that back gives the same map.
    if (!read.empty()) {
        Config::SetLevelStar(read.front().first, read.front().second);
        Config::GetLevelStar();
        if (Config::currDic_LevelStars != read) __builtin_trap();
    }
}

void SpinTime(const std::string& text) {
    eng::Prefs::SetString(Config::SPIN_LASTTIME, text);
    (void)Config::GetSpinLastTime();
    (void)Config::CheckSpinAvaiable();
}

void Skins(const std::string& text) {
    eng::Prefs::SetString(UserSkin::kPrefsKey, text);
    UserSkin::ResetForTests();
    const std::string state = UserSkin::SavedState();  // loads the shipped table over the text
    for (auto type : {SkinType::MAIN_BG, SkinType::GAME_BG, SkinType::CARD}) {
        const int use = UserSkin::GetUse(type);
        (void)UserSkin::GetPrice(type, use);
        if (use != 0 && UserSkin::GetLock(type, use)) __builtin_trap();  // in use means owned
    }
    // What the table stores reads back as the same table.
    eng::Prefs::SetString(UserSkin::kPrefsKey, state);
    UserSkin::ResetForTests();
    if (UserSkin::SavedState() != state) __builtin_trap();
}

void Pending(const std::string& text) {
    eng::Prefs::SetString(PendingRewards::KEY, text);
    const std::vector<PendingReward> read = PendingRewards::List();
    Config::currCoin = 0;
    const std::vector<PendingReward> granted = PendingRewards::CollectAll();
    if (granted.size() != read.size()) __builtin_trap();
    if (!PendingRewards::List().empty()) __builtin_trap();  // granted once
    // What the list stores reads back as the same rewards.
    for (const PendingReward& r : read) {
        const int id = PendingRewards::Add(r.source, r.items);
        if (!PendingRewards::IsPending(id)) __builtin_trap();
        (void)PendingRewards::Describe(r.items);
    }
    if (PendingRewards::List().size() != read.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        eng::Debug::SetEnabled(false);
        eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS);
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    eng::Prefs::Reset();  // a store in memory only: nothing touches the disk
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            LevelStars(text);
            break;
        case 1:
            SpinTime(text);
            break;
        case 2:
            Skins(text);
            break;
        default:
            Pending(text);
            break;
    }
    return 0;
}
