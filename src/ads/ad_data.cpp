// Placement settings files: one JSON object per AdData asset under "Ad/Init/{CHANNEL}/", read
// member by member (field names, enumerations by value name), and the stable placement numbers
// that stand in for the asset object's hash code.
#include "ads/ad_data.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "engine/core/log.h"
#include "engine/resources/json_reader.h"
#include "engine/resources/resources.h"

using QVRType::Channel;

namespace {

// ParseAdData depends on nothing but the JSON reader and the enumeration parsers, so that the
// fuzz target can link it alone.

using TextField = std::string AdData::*;
using IntField = int32_t AdData::*;
using BoolField = bool AdData::*;
using FieldRef = std::variant<TextField, IntField, BoolField>;

struct Field {
    const char* name;
    FieldRef ref;
};

// Every plain member of the file, by field name; `channel`, `adType`, `alignAdType` and `adId`
// are read apart (enumerations, and the "missing" state of the ad unit id).
const Field kFields[] = {
    {"showKey", &AdData::showKey},
    {"closeKey", &AdData::closeKey},
    {"openId", &AdData::openId},
    {"param", &AdData::param},
    {"limit", &AdData::limit},
    {"style", &AdData::style},
    {"testAdId", &AdData::testAdId},
    {"isFirst", &AdData::isFirst},
    {"isInterval", &AdData::isInterval},
    {"interval", &AdData::interval},
    {"stopInterval", &AdData::stopInterval},
    {"isPause", &AdData::isPause},
    {"isCD", &AdData::isCD},
    {"CDTime", &AdData::CDTime},
    {"stopCDTime", &AdData::stopCDTime},
    {"isDealyTime", &AdData::isDealyTime},
    {"delayTime", &AdData::delayTime},
    {"isRefresh", &AdData::isRefresh},
    {"refreshTime", &AdData::refreshTime},
    {"isRemoveKey", &AdData::isRemoveKey},
    {"removeKey", &AdData::removeKey},
    {"isBannerRefreshForScene", &AdData::isBannerRefreshForScene},
    {"sceneName", &AdData::sceneName},
    {"height", &AdData::height},
    {"width", &AdData::width},
    {"top", &AdData::top},
    {"left", &AdData::left},
    {"bottom", &AdData::bottom},
    {"right", &AdData::right},
};

// Any text a document can hold: the reader's length bound is the document's own size limit.
constexpr size_t kAnyText = size_t(eng::kMaxJsonBytes);

/// Reads one plain member into `ad`; false (the reader has logged it) when it is there and does
/// not read. A member left out keeps the new-asset value.
bool ReadField(const Field& f, const eng::JsonReader& v, AdData& ad) {
    if (!v.exists()) return true;
    if (auto* text = std::get_if<TextField>(&f.ref)) return v.Read(ad.*(*text), kAnyText);
    if (auto* num = std::get_if<IntField>(&f.ref)) return v.Read(ad.*(*num));
    return v.Read(ad.*std::get<BoolField>(f.ref));
}

/// Reads an enumeration member by value name; false (logged) when it is there and does not read.
template <class E, class Parse>
bool ReadEnum(const eng::JsonReader& v, const char* type, Parse parse, E& out) {
    if (!v.exists()) return true;
    std::string name;
    const bool isText = v.value().is_string();
    if (isText) name = v.value().template get_ref<const std::string&>();
    auto value = isText ? parse(name) : std::nullopt;
    if (!value) {
        v.Expected(std::string("a value name of ") + type);
        return false;
    }
    out = *value;
    return true;
}

/// Where a refused file failed, for the caller's `error`: the reader has logged the full line.
std::string FaultAt(const eng::JsonReader& v) {
    return v.file() + ": " + (v.path().empty() ? std::string("the document") : v.path()) +
           ": got " + eng::JsonPreview(v.value());
}

// Placement numbers handed out in this run: by asset path (a path asked twice keeps its number)
// and the set of numbers taken, so that two paths never share one.
struct NumberState {
    std::unordered_map<std::string, int32_t> byPath;
    std::unordered_set<int32_t> taken;
};

NumberState& Numbers() {
    static NumberState state;
    return state;
}

constexpr int32_t kMaxParam = std::numeric_limits<int32_t>::max();

/// FNV-1a over the path, folded into 1 … 2^31 − 1.
int32_t HashPath(const std::string& path) {
    uint32_t h = 2166136261u;
    for (unsigned char c : path) {
        h ^= c;
        h *= 16777619u;
    }
    const int32_t v = int32_t(h & uint32_t(kMaxParam));
    return v == 0 ? 1 : v;
}

}  // namespace

std::shared_ptr<AdData> NewAdDataFor(Channel channel) {
    switch (channel) {
        case Channel::OPPO:
            return std::make_shared<OPPOData>();
        case Channel::VIVO:
            return std::make_shared<VIVOData>();
        case Channel::XIAOMI:
            return std::make_shared<XMData>();
        case Channel::HUAWEI:
            return std::make_shared<HWData>();
        case Channel::TOPON:
            return std::make_shared<TOPONData>();
        case Channel::P_233:
            return std::make_shared<P_233Data>();
        case Channel::P_4399:
            return std::make_shared<P_4399Data>();
        case Channel::NONE:
            break;
    }
    return std::make_shared<AdData>();
}

std::shared_ptr<AdData> ParseAdData(const nlohmann::json& json, Channel channel,
                                    const std::string& assetPath, std::string& error) {
    // The file is whole or nothing: its first fault skips the placement.
    error.clear();
    const eng::JsonReader doc =
        eng::JsonReader(json, assetPath + ".json").Noting("the placement is skipped");
    if (!doc.ExpectObject()) {
        error = FaultAt(doc);
        return nullptr;
    }
    auto ad = NewAdDataFor(channel);
    ad->assetPath = assetPath;
    auto refuse = [&](const eng::JsonReader& at) {
        error = FaultAt(at);
        return nullptr;
    };

    if (!ReadEnum(doc["channel"], "Channel", QVRType::ParseChannel, ad->channel))
        return refuse(doc["channel"]);
    if (!ReadEnum(doc["adType"], "InitAdType", QVRType::ParseInitAdType, ad->adType))
        return refuse(doc["adType"]);
    if (!ReadEnum(doc["alignAdType"], "AlignAdType", QVRType::ParseAlignAdType, ad->alignAdType))
        return refuse(doc["alignAdType"]);

    // `adId` absent or null is "missing", which the scheduler tells apart from an empty text.
    if (const eng::JsonReader id = doc["adId"]; id.exists() && !id.value().is_null()) {
        if (!id.Read(ad->adId, kAnyText)) return refuse(id);
        ad->hasAdId = true;
    }

    for (const Field& f : kFields)
        if (!ReadField(f, doc[f.name], *ad)) return refuse(doc[f.name]);
    return ad;
}

std::vector<std::shared_ptr<AdData>> LoadAdDataAssets(Channel channel) {
    std::vector<std::shared_ptr<AdData>> out;
    if (channel == Channel::NONE) return out;  // a build without advertisements has no folder
    const std::string folder = std::string("Ad/Init/") + QVRType::Name(channel);
    for (const eng::JsonAsset& asset : eng::Resources::LoadAllJson(folder)) {
        if (!asset.json) {
            eng::Debug::LogError("Ad placement file \"" + asset.path +
                                 ".json\" skipped: no content");
            continue;
        }
        std::string error;  // the reader has logged the fault with the file and the key
        auto ad = ParseAdData(*asset.json, channel, asset.path, error);
        if (!ad) continue;
        ad->OnLoaded(ad->param == 0 ? StableParamForPath(asset.path) : ad->param);
        out.push_back(std::move(ad));
    }
    return out;
}

int32_t StableParamForPath(const std::string& assetPath) {
    NumberState& s = Numbers();
    if (auto it = s.byPath.find(assetPath); it != s.byPath.end()) return it->second;
    // A deterministic probe past numbers already taken, so the result depends only on the
    // paths and the order in which they were loaded (file name order).
    int32_t v = HashPath(assetPath);
    while (s.taken.count(v) != 0) v = v == kMaxParam ? 1 : v + 1;
    s.taken.insert(v);
    s.byPath.emplace(assetPath, v);
    return v;
}

void ResetAdDataNumbers() {
    Numbers() = NumberState{};
}
