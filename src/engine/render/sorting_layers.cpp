// Sorting layer table: names bottom first, with a once-per-name warning for unknown names.
#include "engine/render/sorting_layers.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/log.h"

namespace eng {
namespace {

// Holds one process-wide table of layer names and resolves a name to its position by linear
// search. Set and Reset replace the names, forget earlier warnings and raise the version, which
// tells holders of a cached index to look it up again. Both leave "Default" in the table, so Index
// has a valid fallback.
constexpr const char* kDefault = "Default";

struct LayerTable {
    std::vector<std::string> names{kDefault};
    std::unordered_set<std::string> warned;
    // Starts at 1 so that 0 can mark a cached index as stale.
    uint64_t version = 1;
};

LayerTable& T() {
    static LayerTable t;
    return t;
}

int Find(const std::vector<std::string>& names, std::string_view name) {
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : int(it - names.begin());
}

}  // namespace

void SortingLayers::Set(const std::vector<std::string>& names) {
    LayerTable& t = T();
    std::vector<std::string> table;
    table.reserve(names.size() + 1);
    for (const std::string& n : names) {
        if (n.empty()) {
            Debug::LogWarning("SortingLayers::Set: an empty layer name was skipped");
            continue;
        }
        if (Find(table, n) >= 0) {
            Debug::LogWarning("SortingLayers::Set: layer '" + n +
                              "' is listed twice; kept the first");
            continue;
        }
        table.push_back(n);
    }
    // Adding it at the front shifts the others up: {"Back", "Front"} becomes Default 0, Back 1,
    // Front 2.
    if (Find(table, kDefault) < 0) table.insert(table.begin(), kDefault);
    t.names = std::move(table);
    t.warned.clear();
    ++t.version;
}

int SortingLayers::Index(std::string_view name) {
    LayerTable& t = T();
    int i = Find(t.names, name);
    if (i >= 0) return i;
    std::string key(name);
    // insert reports true just for a new name, which limits the warning to once until the table is
    // replaced.
    if (t.warned.insert(key).second)
        Debug::LogWarning("SortingLayers: unknown sorting layer '" + key + "'; drawn as Default");
    // Searched rather than assumed to be 0, since Set accepts "Default" at any position.
    return Find(t.names, kDefault);
}

bool SortingLayers::Has(std::string_view name) {
    return Find(T().names, name) >= 0;
}

const std::vector<std::string>& SortingLayers::Names() {
    return T().names;
}

uint64_t SortingLayers::Version() {
    return T().version;
}

void SortingLayers::Reset() {
    LayerTable& t = T();
    t.names = {kDefault};
    t.warned.clear();
    ++t.version;
}

}  // namespace eng
