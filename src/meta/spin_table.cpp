// Reading the lucky wheel's table.
#include "meta/spin_table.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/resources/json_reader.h"
#include "engine/resources/resources.h"

namespace {

// Writes to out only after the type and the count have both passed, so a refused entry leaves the
// caller's record untouched.
bool ReadEntry(const eng::JsonReader& e, ConfigItemShopData& out) {
    if (!e.ExpectObject()) return false;
    std::string name;
    const eng::JsonReader type = e["shopItemType"];
    if (!type.Require() || !type.Read(name)) return false;
    std::optional<Config::SHOPITEM> t = Config::ParseShopItem(name);
    if (!t) {
        type.Expected("COIN, UNDO, SUGGEST or SHUFFLE");
        return false;
    }
    int count = 0;
    if (!e["countItem"].Require() || !e["countItem"].Read(count, 1, INT32_MAX)) return false;
    out.shopItemType = *t;
    out.countItem = count;
    // Table entries carry no price, so the field gets a fixed 0.
    out.price = 0;
    return true;
}

}  // namespace

SpinTable ReadSpinTable(const nlohmann::json& json, const std::string& source) {
    // The table is whole or nothing: the first fault refuses it.
    const eng::JsonReader doc =
        eng::JsonReader(json, "Spin table " + source).Noting("the wheel does not spin");
    const size_t n = SpinTable::kSectorCount;
    if (!doc.ExpectObject()) return {};
    // Both lengths are checked before any element is read, which keeps the index loops below in
    // range; a list of 7 or 9 is refused just like a missing one.
    for (const char* list : {"entries", "weights"}) {
        if (!doc[list].IsArray() || doc[list].size() != n) {
            doc[list].Expected("a list of " + std::to_string(n));
            return {};
        }
    }
    SpinTable table;
    for (size_t i = 0; i < n; ++i) {
        ConfigItemShopData entry;
        if (!ReadEntry(doc["entries"][i], entry)) return {};
        table.entries.push_back(entry);
    }
    // Summed from the doubles as read, before they are narrowed to float.
    double total = 0;
    for (size_t i = 0; i < n; ++i) {
        double v = 0;
        if (!doc["weights"][i].Read(v, 0, 1e9)) return {};
        table.weights.push_back(float(v));
        total += v;
    }
    // No weight is below 0, so the sum is 0 only when all of them are: seven zeros and one 5 pass,
    // eight zeros are refused.
    if (total <= 0) {
        doc["weights"].Fault("every weight is 0");
        return {};
    }
    return table;
}

SpinTable LoadSpinTable(const std::string& path) {
    auto doc = eng::Resources::LoadJson(path);
    // Without a document the reader is never entered; the caller gets an empty table, for which
    // IsComplete() is false.
    if (!doc) {
        eng::Resources::LogErrorOnce("Spin table " + path +
                                     " cannot be read; the wheel does not spin");
        return {};
    }
    return ReadSpinTable(*doc, path);
}
