// The coin shop's table (assets/tables/shop.json): which entries the shop offers, in order, and
// which of them wait behind its "more offers" row.
//
//   {"entries":  [{"entry": "FreeCoin", "shopItemType": "COIN", "countItem": 50}, ...],
//    "loadMore": [{"entry": "Item", "shopItemType": "UNDO", "countItem": 10, "price": 450}, ...]}
//
// "entry" is FreeCoin (daily free coins), VideoCoin (coins per video, daily allowance), Item
// (sold for "price" coins) or LookVideo (coins per video, no allowance). "countItem" is at
// least 1; "price" (Item only, required there) is at least 0.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "state/config_records.h"

struct ShopTableEntry {
    enum class Kind { FreeCoin, VideoCoin, Item, LookVideo };
    Kind kind = Kind::Item;
    ConfigItemShopData data;
};

struct ShopTable {
    /// The entries shown when the shop opens, top first.
    std::vector<ShopTableEntry> entries;
    /// The entries revealed by the "more offers" row.
    std::vector<ShopTableEntry> loadMore;
};

/// Resource path of the shipped table.
inline constexpr const char* kShopTablePath = "tables/shop";

/// Reads a table document. A document that is not an object or lacks the "entries" list is
/// one error and an empty table; an entry that does not read is one error naming it and is
/// left out. `source` names the document in the errors.
ShopTable ReadShopTable(const nlohmann::json& doc, const std::string& source);
/// Loads and reads the table at `path`; a missing or unparsable file is an error and an empty
/// table (the shop then shows no entries).
ShopTable LoadShopTable(const std::string& path = kShopTablePath);
