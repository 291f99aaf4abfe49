// Reading the lucky wheel's table.
#include "meta/spin_table.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace {

// Checks one entry and stops at the first fault. On false, why holds the reason and out is
// untouched, since its fields are written only after both checks have passed.
bool ReadEntry(const nlohmann::json& e, ConfigItemShopData& out, std::string& why) {
    if (!e.is_object()) {
        why = "not an object";
        return false;
    }
    auto type = e.find("shopItemType");
    std::optional<Config::SHOPITEM> t;
    // The type is tested first because get<std::string>() throws on a JSON value that is not a
    // string. A missing, non-string or unknown kind all leave t empty and share one message.
    if (type != e.end() && type->is_string()) t = Config::ParseShopItem(type->get<std::string>());
    if (!t) {
        why = "\"shopItemType\" is " + (type == e.end() ? std::string("missing") : type->dump()) +
              ", not COIN, UNDO, SUGGEST or SHUFFLE";
        return false;
    }
    auto count = e.find("countItem");
    // The range is tested in 64 bits, so the later get<int>() cannot cut a large value short. A
    // number written as 50.0 counts as floating point and is refused.
    if (count == e.end() || !count->is_number_integer() || count->get<int64_t>() < 1 ||
        count->get<int64_t>() > INT32_MAX) {
        why = "\"countItem\" is " + (count == e.end() ? std::string("missing") : count->dump()) +
              ", not a whole number from 1";
        return false;
    }
    out.shopItemType = *t;
    out.countItem = count->get<int>();
    out.price = 0;
    return true;
}

}  // namespace

// Gives either a full table or an empty one: the first fault is logged once, and whatever was read
// before it is dropped.
SpinTable ReadSpinTable(const nlohmann::json& doc, const std::string& source) {
    auto refuse = [&](const std::string& why) {
        eng::Debug::LogError("Spin table " + source + ": " + why + "; the wheel does not spin");
        return SpinTable{};
    };
    const size_t n = SpinTable::kSectorCount;
    if (!doc.is_object()) return refuse("not an object");
    auto entries = doc.find("entries");
    if (entries == doc.end() || !entries->is_array() || entries->size() != n)
        return refuse("\"entries\" is not a list of " + std::to_string(n));
    auto weights = doc.find("weights");
    if (weights == doc.end() || !weights->is_array() || weights->size() != n)
        return refuse("\"weights\" is not a list of " + std::to_string(n));

    SpinTable table;
    for (size_t i = 0; i < n; ++i) {
        ConfigItemShopData entry;
        std::string why;
        if (!ReadEntry((*entries)[i], entry, why))
            return refuse("entries[" + std::to_string(i) + "]: " + why);
        table.entries.push_back(entry);
    }
    double total = 0;
    for (size_t i = 0; i < n; ++i) {
        const nlohmann::json& w = (*weights)[i];
        // Anything that is not a number becomes -1 and so meets the same refusal as a negative
        // weight.
        const double v = w.is_number() ? w.get<double>() : -1;
        if (!std::isfinite(v) || v < 0 || v > 1e9)
            return refuse("weights[" + std::to_string(i) + "] is " + w.dump() +
                          ", not a number from 0");
        table.weights.push_back(float(v));
        total += v;
    }
    // Single zeros are allowed and mark sectors that carry no weight, but at least one weight must
    // be positive for the draw to have something to match.
    if (total <= 0) return refuse("every weight is 0");
    return table;
}

SpinTable LoadSpinTable(const std::string& path) {
    auto doc = eng::Resources::LoadJson(path);
    if (!doc) {
        eng::Debug::LogError("Spin table " + path + " cannot be read; the wheel does not spin");
        return {};
    }
    return ReadSpinTable(*doc, path);
}
