// Placement settings files: one JSON object per AdData asset under "Ad/Init/{CHANNEL}/", read
// member by member (field names, enumerations by value name), and the stable placement numbers
// that stand in for the asset object's hash code.
#include "ads/ad_data.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "engine/core/log.h"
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

std::string Member(const char* name) {
    return std::string("member \"") + name + "\"";
}

bool ReadInt32(const nlohmann::json& v, int32_t& out) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int32_t>::max())) return false;
        out = int32_t(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
            return false;
        out = int32_t(i);
        return true;
    }
    return false;
}

/// Reads one plain member into `ad`; returns the fault, empty when it read.
std::string ReadField(const Field& f, const nlohmann::json& v, AdData& ad) {
    if (auto* text = std::get_if<TextField>(&f.ref)) {
        if (!v.is_string()) return Member(f.name) + " must be a text";
        ad.*(*text) = v.get<std::string>();
    } else if (auto* num = std::get_if<IntField>(&f.ref)) {
        if (!ReadInt32(v, ad.*(*num))) return Member(f.name) + " must be a 32-bit integer";
    } else if (auto* flag = std::get_if<BoolField>(&f.ref)) {
        if (!v.is_boolean()) return Member(f.name) + " must be true or false";
        ad.*(*flag) = v.get<bool>();
    }
    return {};
}

/// Reads an enumeration member by value name; returns the fault, empty when it read or is absent.
template <class E, class Parse>
std::string ReadEnum(const nlohmann::json& doc, const char* name, Parse parse, E& out) {
    auto it = doc.find(name);
    if (it == doc.end()) return {};
    if (!it->is_string()) return Member(name) + " must be a value name";
    auto value = parse(it->template get_ref<const std::string&>());
    if (!value)
        return Member(name) + " has the unknown value \"" + it->template get<std::string>() + "\"";
    out = *value;
    return {};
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

std::shared_ptr<AdData> ParseAdData(const nlohmann::json& doc, Channel channel,
                                    const std::string& assetPath, std::string& error) {
    error.clear();
    if (!doc.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto ad = NewAdDataFor(channel);
    ad->assetPath = assetPath;

    error = ReadEnum(doc, "channel", QVRType::ParseChannel, ad->channel);
    if (error.empty()) error = ReadEnum(doc, "adType", QVRType::ParseInitAdType, ad->adType);
    if (error.empty())
        error = ReadEnum(doc, "alignAdType", QVRType::ParseAlignAdType, ad->alignAdType);
    if (!error.empty()) return nullptr;

    // `adId` absent or null is "missing", which the scheduler tells apart from an empty text.
    if (auto it = doc.find("adId"); it != doc.end() && !it->is_null()) {
        if (!it->is_string()) {
            error = Member("adId") + " must be a text or null";
            return nullptr;
        }
        ad->adId = it->get<std::string>();
        ad->hasAdId = true;
    }

    for (const Field& f : kFields) {
        auto it = doc.find(f.name);
        if (it == doc.end()) continue;
        error = ReadField(f, *it, *ad);
        if (!error.empty()) return nullptr;
    }
    return ad;
}

std::vector<std::shared_ptr<AdData>> LoadAdDataAssets(Channel channel) {
    std::vector<std::shared_ptr<AdData>> out;
    if (channel == Channel::NONE) return out;  // a build without advertisements has no folder
    const std::string folder = std::string("Ad/Init/") + QVRType::Name(channel);
    for (const eng::JsonAsset& asset : eng::Resources::LoadAllJson(folder)) {
        std::string error;
        auto ad = asset.json ? ParseAdData(*asset.json, channel, asset.path, error) : nullptr;
        if (!ad) {
            eng::Debug::LogError("Ad placement file \"" + asset.path + ".json\" skipped: " +
                                 (error.empty() ? std::string("no content") : error));
            continue;
        }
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
