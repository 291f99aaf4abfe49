// Reading the coin shop's table.
#include "meta/item_shop_table.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.h"
#include "engine/resources/json_reader.h"
#include "engine/resources/resources.h"

namespace {

// Turns the shop's JSON into a ShopTable, reporting what is wrong and keeping the entries that
// read. LoadShopTable fetches the document and passes it to ReadShopTable, which checks the outer
// shape and sends each list through ReadList and ReadEntry. Kind names must match exactly,
// including case; any other text gives nullopt, which ReadName reports as a fault.
std::optional<ShopTableEntry::Kind> ParseKind(const std::string& s) {
    using K = ShopTableEntry::Kind;
    if (s == "FreeCoin") return K::FreeCoin;
    if (s == "VideoCoin") return K::VideoCoin;
    if (s == "Item") return K::Item;
    if (s == "LookVideo") return K::LookVideo;
    return std::nullopt;
}

/// A kind name read from `v` through `parse`; a fault (`names` listing the accepted ones) when it
/// is missing, not a text or not a known name.
template <class Parse>
auto ReadName(const eng::JsonReader& v, Parse parse, const char* names)
    -> decltype(parse(std::string())) {
    std::string text;
    // A missing or non-text value returns before Expected, which is kept for a text that is not a
    // known name.
    if (!v.Require() || !v.Read(text)) return std::nullopt;
    auto parsed = parse(text);
    if (!parsed) v.Expected(names);
    return parsed;
}

/// One entry, or nothing after the first fault (reported with the entry's key path).
std::optional<ShopTableEntry> ReadEntry(const eng::JsonReader& e) {
    if (!e.ExpectObject()) return std::nullopt;
    ShopTableEntry out;
    auto kind = ReadName(e["entry"], ParseKind, "FreeCoin, VideoCoin, Item or LookVideo");
    if (!kind) return std::nullopt;
    out.kind = *kind;
    auto type =
        ReadName(e["shopItemType"], Config::ParseShopItem, "COIN, UNDO, SUGGEST or SHUFFLE");
    if (!type) return std::nullopt;
    out.data.shopItemType = *type;
    // The lower bounds differ: a countItem of 0 rejects the entry, while a price of 0 below is
    // accepted.
    if (!e["countItem"].Require() || !e["countItem"].Read(out.data.countItem, 1, INT32_MAX))
        return std::nullopt;
    // A price on any other kind is a fault rather than ignored, so a FreeCoin entry with a price
    // is left out.
    if (out.kind == ShopTableEntry::Kind::Item) {
        if (!e["price"].Require() || !e["price"].Read(out.data.price, 0, INT32_MAX))
            return std::nullopt;
    } else if (e["price"].exists()) {
        e["price"].Fault("only applies to an Item entry");
        return std::nullopt;
    }
    return out;
}

void ReadList(const eng::JsonReader& list, std::vector<ShopTableEntry>& out) {
    // Order is kept and reading goes on after a bad entry: if the second of three fails, out
    // receives the first and third.
    for (size_t i = 0; i < list.size(); ++i)
        if (auto entry = ReadEntry(list[i].Noting("the entry is left out"))) out.push_back(*entry);
}

}  // namespace

ShopTable ReadShopTable(const nlohmann::json& json, const std::string& source) {
    ShopTable table;
    const eng::JsonReader doc(json, "Shop table " + source);
    // Without a valid "entries" list the function returns before "loadMore" is read, so that list
    // is dropped too.
    if (!doc.IsObject() || !doc["entries"].IsArray()) {
        doc.Fault("not an object with an \"entries\" list; the shop shows no entries");
        return table;
    }
    ReadList(doc["entries"], table.entries);
    // This list is optional: leaving it out is no fault, and a wrong type costs only this list,
    // not the entries already read.
    if (doc["loadMore"].exists()) {
        if (doc["loadMore"].IsArray())
            ReadList(doc["loadMore"], table.loadMore);
        else
            doc["loadMore"].Fault("not a list; no further entries");
    }
    return table;
}

ShopTable LoadShopTable(const std::string& path) {
    auto doc = eng::Resources::LoadJson(path);
    if (!doc) {
        // Resources has said why (missing, or where the parse failed).
        eng::Resources::LogErrorOnce("Shop table " + path +
                                     " cannot be read; the shop shows no entries");
        return {};
    }
    return ReadShopTable(*doc, path);
}
