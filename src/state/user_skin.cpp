// UserSkin: the lists, their operations, and the stored ownership and use.
#include "state/user_skin.h"

#include <algorithm>
#include <climits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/json_reader.h"

namespace {

/// The members naming each list in the asset and in the stored state, in SkinType order.
struct ListNames {
    // Member name in the settings asset, used by LoadFromJson.
    const char* asset;
    // Member name in the "skins" preference. Renaming one makes ApplyStored skip what players have
    // already saved for that list.
    const char* stored;
};
// Indexed by the number of the SkinType, so the rows must keep the enum's order: kNames[2] is
// CARD.
constexpr ListNames kNames[] = {{"mainBgskinDataList", "mainBg"},
                                {"gameBgskinDataList", "gameBg"},
                                {"gameCardskinDataList", "card"}};

// Takes the table as an argument because LoadFromJson and ApplyStored run before Instance() has
// set its pointer; going through GetList there would start loading again without end.
std::vector<SkinData>& ListOf(UserSkin& table, SkinType type) {
    switch (type) {
        case SkinType::MAIN_BG:
            return table.mainBgskinDataList;
        case SkinType::GAME_BG:
            return table.gameBgskinDataList;
        default:
            return table.gameCardskinDataList;
    }
}

// The pointer leads into the list itself and holds only until the list is changed in size. Where
// ids repeat, the first entry answers.
const SkinData* FirstWithId(const std::vector<SkinData>& list, int skinId) {
    for (const SkinData& d : list)
        if (d.skinId == skinId) return &d;
    return nullptr;
}

bool IsInt(const nlohmann::json& v) {
    return v.is_number_integer() && v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
}

/// One entry of the asset: {"skinId": n, "isLock": b, "use": b, "price": n}; a missing member
/// keeps its default. False (nothing read, the fault reported) when the entry is not such an
/// object.
bool ReadSkinData(const eng::JsonReader& v, SkinData& out) {
    if (!v.ExpectObject()) return false;
    // The count is compared before and after, so faults from earlier entries do not condemn this
    // one. Members are read into a copy, leaving `out` untouched on failure.
    const int faults = v.faults();
    SkinData d = out;
    if (v["skinId"].Require()) v["skinId"].Read(d.skinId);
    v["isLock"].Read(d.isLock);
    v["use"].Read(d.use);
    v["price"].Read(d.price, 0);
    if (v.faults() != faults) return false;
    out = d;
    return true;
}

}  // namespace

// Called by Instance() only when the asset exists. A document that is not an object returns before
// ApplyStored, so the lists stay empty and the stored state is not consulted.
void UserSkin::LoadFromJson(const nlohmann::json& json) {
    const eng::JsonReader doc(json, std::string("UserSkin ") + ResourcePath());
    if (!doc.IsObject()) {
        doc.Fault("not an object; no skins");
        return;
    }
    for (int t = 0; t < 3; ++t) {
        std::vector<SkinData>& list = ListOf(*this, SkinType(t));
        list.clear();
        const eng::JsonReader entries = doc[kNames[t].asset];
        // A missing or malformed list is left empty and the other kinds are still read.
        if (!entries.exists()) continue;
        if (!entries.IsArray()) {
            entries.Expected("a list; no skins of the kind");
            continue;
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            // A new record for each entry, so omitted members take the struct's defaults and not
            // the previous skin's values: {"skinId": 3} becomes a locked skin, not in use, at
            // price 0.
            SkinData d;
            if (ReadSkinData(entries[i].Noting("the entry is left out"), d)) list.push_back(d);
        }
    }
    // Has to follow the loop: stored ids only change entries already in the lists.
    ApplyStored();
}

// Works in two passes: the first checks and collects all three lists, the second changes the
// table.
void UserSkin::ApplyStored() {
    if (!eng::Prefs::HasKey(kPrefsKey)) return;
    const std::string text = eng::Prefs::GetString(kPrefsKey);
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // Read the whole value before changing anything, so a damaged one changes nothing.
    struct Stored {
        std::vector<int> owned;
        // Tells an absent "use" from a stored 0, which can be a real skin id.
        bool hasUse = false;
        int use = 0;
    };
    Stored stored[3];
    bool ok = doc.is_object();
    for (int t = 0; ok && t < 3; ++t) {
        auto it = doc.find(kNames[t].stored);
        // A list absent from the stored state is no damage; it keeps its shipped values.
        if (it == doc.end()) continue;
        if (!it->is_object()) {
            ok = false;
            break;
        }
        if (auto owned = it->find("owned"); owned != it->end()) {
            if (!owned->is_array()) {
                ok = false;
                break;
            }
            for (const nlohmann::json& id : *owned) {
                if (!IsInt(id)) {
                    ok = false;
                    // Leaves only the id loop; the cleared `ok` then ends the outer loop and drops
                    // everything collected.
                    break;
                }
                stored[t].owned.push_back(id.get<int>());
            }
        }
        if (auto use = it->find("use"); use != it->end()) {
            if (!IsInt(*use)) {
                ok = false;
                break;
            }
            stored[t].hasUse = true;
            stored[t].use = use->get<int>();
        }
    }
    if (!ok) {
        // Quoted by its start only: a damaged value can be as long as the store holds.
        const nlohmann::json quoted = text.substr(0, eng::kJsonPreviewLength + 1);
        eng::Debug::LogWarning(
            std::string("UserSkin: the stored \"") + kPrefsKey +
            "\" does not read, keeping the shipped skins: " + eng::JsonPreview(quoted));
        return;
    }
    for (int t = 0; t < 3; ++t) {
        std::vector<SkinData>& list = ListOf(*this, SkinType(t));
        // Ownership only grows: a skin the table ships unlocked stays unlocked.
        for (SkinData& d : list)
            if (std::find(stored[t].owned.begin(), stored[t].owned.end(), d.skinId) !=
                stored[t].owned.end())
                d.isLock = false;
        // The stored choice counts only for a skin that is in the list and owned.
        const SkinData* chosen = stored[t].hasUse ? FirstWithId(list, stored[t].use) : nullptr;
        // Tested after the unlocking above, which may just have freed the chosen skin. With skin 0
        // shipped in use and 4 locked, owned [0, 4] and use 4 moves the choice to 4; owned [0] and
        // use 4 leaves it on 0.
        if (chosen && !chosen->isLock)
            for (SkinData& d : list) d.use = d.skinId == stored[t].use;
    }
}

// The first call loads the table. The reference is to the live list: changes made through it are
// not saved until Store, and it dangles after ResetForTests.
std::vector<SkinData>& UserSkin::GetList(SkinType type) {
    return ListOf(Instance(), type);
}

int UserSkin::GetUse(SkinType type) {
    for (const SkinData& d : GetList(type))
        if (d.use && !d.isLock) return d.skinId;
    return 0;
}

// Does not look at the lock, so unlock the skin first: with a locked skin chosen, GetUse returns 0
// and that 0 is what gets stored.
void UserSkin::SetUse(SkinType type, int skinId) {
    std::vector<SkinData>& list = GetList(type);
    if (!FirstWithId(list, skinId)) {
        // Nothing to fall back on, so nothing is changed or stored.
        if (list.empty()) return;
        skinId = list.front().skinId;
    }
    for (SkinData& d : list) d.use = d.skinId == skinId;
    Store();
}

// An unknown id also gives 0, so a price of 0 alone does not show that the skin exists; GetLock
// reports unknown ids as locked.
int UserSkin::GetPrice(SkinType type, int skinId) {
    const SkinData* d = FirstWithId(GetList(type), skinId);
    return d ? d->price : 0;
}

bool UserSkin::GetLock(SkinType type, int skinId) {
    const SkinData* d = FirstWithId(GetList(type), skinId);
    return d ? d->isLock : true;
}

// Only ever unlocks, despite the name, and leaves the skin in use as it was. The state is stored
// even when no entry matches.
void UserSkin::SetLock(SkinType type, int skinId) {
    for (SkinData& d : GetList(type))
        if (d.skinId == skinId) d.isLock = false;
    Store();
}

// Built from the table alone, so skins shipped unlocked are listed as owned, and stored ids that
// the asset no longer has disappear at the next Store. With 0 and 4 unlocked, 4 in use and 7
// locked, a list becomes owned [0, 4], use 4.
std::string UserSkin::SavedState() {
    nlohmann::json doc = nlohmann::json::object();
    for (int t = 0; t < 3; ++t) {
        nlohmann::json owned = nlohmann::json::array();
        for (const SkinData& d : GetList(SkinType(t)))
            if (!d.isLock) owned.push_back(d.skinId);
        doc[kNames[t].stored] = {{"owned", owned}, {"use", GetUse(SkinType(t))}};
    }
    return doc.dump();
}

// Rewrites all three lists even when just one changed.
void UserSkin::Store() {
    eng::Prefs::SetString(kPrefsKey, SavedState());
    eng::Prefs::Save();
}

void UserSkin::ResetForTests() {
    ResetInstance();
}
