// Reading the coin shop's table.
#include "meta/item_shop_table.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace {

// Turns a JSON document into the shop's two entry lists, checking each entry on the way.
// LoadShopTable fetches the document and hands it to ReadShopTable, which sends each list through
// ReadList; ReadEntry then validates one element with ParseKind and ReadInt. The reason for a
// refusal travels back up in `why` and ReadList logs it, so a bad entry costs only itself.
std::optional<ShopTableEntry::Kind> ParseKind(const std::string& s) {
    using K = ShopTableEntry::Kind;
    if (s == "FreeCoin") return K::FreeCoin;
    if (s == "VideoCoin") return K::VideoCoin;
    if (s == "Item") return K::Item;
    if (s == "LookVideo") return K::LookVideo;
    return std::nullopt;
}

// On failure `out` is left untouched and `why` is filled, so `why` means something only when the
// result is false.
bool ReadInt(const nlohmann::json& e, const char* key, int minimum, int& out, std::string& why) {
    auto it = e.find(key);
    if (it == e.end()) {
        why = std::string("no \"") + key + "\"";
        return false;
    }
    // The range is checked in 64 bits before the value is narrowed to int, so 2147483648 is
    // refused instead of wrapping. A number written as 50.0 is a float to the JSON library and is
    // refused too.
    if (!it->is_number_integer() || it->get<int64_t>() < minimum ||
        it->get<int64_t>() > INT32_MAX) {
        why = std::string("\"") + key + "\" is " + it->dump() + ", not a whole number from " +
              std::to_string(minimum);
        return false;
    }
    out = it->get<int>();
    return true;
}

std::optional<ShopTableEntry> ReadEntry(const nlohmann::json& e, std::string& why) {
    if (!e.is_object()) {
        why = "not an object";
        return std::nullopt;
    }
    ShopTableEntry out;
    auto kind = e.find("entry");
    std::optional<ShopTableEntry::Kind> k;
    if (kind != e.end() && kind->is_string()) k = ParseKind(kind->get<std::string>());
    // An empty `k` covers a missing key, a value that is not a string and an unknown name alike.
    // The message tests for the missing key first, because the end iterator must not be
    // dereferenced.
    if (!k) {
        why = "\"entry\" is " + (kind == e.end() ? std::string("missing") : kind->dump()) +
              ", not FreeCoin, VideoCoin, Item or LookVideo";
        return std::nullopt;
    }
    out.kind = *k;
    auto type = e.find("shopItemType");
    std::optional<Config::SHOPITEM> t;
    if (type != e.end() && type->is_string()) t = Config::ParseShopItem(type->get<std::string>());
    if (!t) {
        why = "\"shopItemType\" is " + (type == e.end() ? std::string("missing") : type->dump()) +
              ", not COIN, UNDO, SUGGEST or SHUFFLE";
        return std::nullopt;
    }
    out.data.shopItemType = *t;
    if (!ReadInt(e, "countItem", 1, out.data.countItem, why)) return std::nullopt;
    if (out.kind == ShopTableEntry::Kind::Item) {
        if (!ReadInt(e, "price", 0, out.data.price, why)) return std::nullopt;
    } else if (e.contains("price")) {
        // A stray price rejects the whole entry instead of being ignored, so a misplaced one shows
        // up in the log.
        why = "\"price\" only applies to an Item entry";
        return std::nullopt;
    }
    return out;
}

void ReadList(const nlohmann::json& doc, const char* key, const std::string& source,
              std::vector<ShopTableEntry>& out) {
    const nlohmann::json& list = doc.at(key);
    // The index logged is the place in the JSON list, which differs from the place in `out` once
    // an entry has been left out.
    for (size_t i = 0; i < list.size(); ++i) {
        std::string why;
        if (auto entry = ReadEntry(list[i], why))
            out.push_back(*entry);
        else
            eng::Debug::LogError("Shop table " + source + ": " + key + "[" + std::to_string(i) +
                                 "] left out: " + why);
    }
}

}  // namespace

ShopTable ReadShopTable(const nlohmann::json& doc, const std::string& source) {
    ShopTable table;
    // The order of the tests matters: at() throws on a non-object or an absent key, so both are
    // ruled out first.
    if (!doc.is_object() || !doc.contains("entries") || !doc.at("entries").is_array()) {
        eng::Debug::LogError("Shop table " + source +
                             ": not an object with an \"entries\" list; the shop shows no entries");
        return table;
    }
    ReadList(doc, "entries", source, table.entries);
    if (doc.contains("loadMore")) {
        if (doc.at("loadMore").is_array())
            ReadList(doc, "loadMore", source, table.loadMore);
        else
            eng::Debug::LogError("Shop table " + source +
                                 ": \"loadMore\" is not a list; no further entries");
    }
    return table;
}

ShopTable LoadShopTable(const std::string& path) {
    auto doc = eng::Resources::LoadJson(path);
    if (!doc) {
        // Resources has said why (missing, or where the parse failed).
        eng::Debug::LogError("Shop table " + path + " cannot be read; the shop shows no entries");
        return {};
    }
    return ReadShopTable(*doc, path);
}
