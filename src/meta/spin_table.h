// The lucky wheel's table (assets/tables/spin.json): the eight reward entries and the eight
// sector weights.
//
//   {"entries": [{"shopItemType": "COIN", "countItem": 50}, ...],   eight entries
//    "weights": [15, 15, 10, ...]}                                  eight weights
//
// Each opening of the wheel lays the entries out in a new random order; weight i belongs to the
// sector (i + 1) mod 8, whatever entry lies there. "countItem" is at least 1; a weight is a
// finite number of at least 0, and the weights do not all read 0.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "state/config_records.h"

struct SpinTable {
    static constexpr size_t kSectorCount = 8;
    std::vector<ConfigItemShopData> entries;
    std::vector<float> weights;
    /// Eight entries and eight weights.
    bool IsComplete() const {
        return entries.size() == kSectorCount && weights.size() == kSectorCount;
    }
};

/// Resource path of the shipped table.
inline constexpr const char* kSpinTablePath = "tables/spin";

/// Reads a table document. Any fault is one error naming `source` and what is wrong, and an
/// empty table (the wheel then does not spin).
SpinTable ReadSpinTable(const nlohmann::json& doc, const std::string& source);
/// Loads and reads the table at `path`; a missing or unparsable file is an error and an empty
/// table.
SpinTable LoadSpinTable(const std::string& path = kSpinTablePath);
