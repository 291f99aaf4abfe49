// Rewards already paid for and not yet collected: a broken piggy bank's coins, a spin's prize.
// Each is stored in the preference store in the same save as its payment (the caller holds a
// Config::SaveScope around both), collected exactly once, and one still stored when the program
// ended is granted at the next visit to the menu.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/config_records.h"

/// One reward waiting to be collected.
struct PendingReward {
    /// Positive; unique among the rewards ever recorded in this store.
    int id = 0;
    /// What paid for it ("piggyBank", "spin"), for the log and the notice.
    std::string source;
    std::vector<ConfigItemShopData> items;
};

class PendingRewards {
  public:
    /// Preference key of the stored list (JSON).
    static constexpr const char* KEY = "pendingRewards";

    /// Records a reward and returns its id. Saved at once, or with the caller's SaveScope.
    static int Add(std::string_view source, const std::vector<ConfigItemShopData>& items);
    /// Grants the reward's items, each `times` over, and forgets it, in one save. False (and
    /// nothing granted) when no reward with this id is waiting: it was collected already.
    static bool Collect(int id, int times);
    /// Whether the reward is still waiting.
    static bool IsPending(int id);
    /// The waiting rewards in the order they were recorded. A stored list that cannot be read
    /// is reported in the log and reads as empty (it is left as it is in the store).
    static std::vector<PendingReward> List();
    /// Grants every waiting reward once and forgets them, in one save; returns what was granted.
    static std::vector<PendingReward> CollectAll();
    /// "+1000 Coins, +2 Undo": the items of a reward for a notice.
    static std::string Describe(const std::vector<ConfigItemShopData>& items);
};
