// Placement settings: the `AdData` asset of one placement, its channel-bound kinds, and the
// loader that reads a channel's assets from "Ad/Init/{CHANNEL}/".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ads/qvr_type.h"

/// The settings asset of one placement; defaults are those of a new asset.
class AdData {
  public:
    virtual ~AdData() = default;

    QVRType::Channel channel = QVRType::Channel::NONE;
    QVRType::InitAdType adType = QVRType::InitAdType::initNativeBanner;
    std::string showKey;
    std::string closeKey;
    std::string openId;
    int32_t param = 0;
    int32_t limit = -1;
    std::string style;
    /// The channel's ad unit id; "missing" (no text at all) is told apart from empty.
    std::string adId;
    bool hasAdId = false;
    std::string testAdId;
    bool isFirst = true;
    bool isInterval = false;
    int32_t interval = 0;
    bool stopInterval = false;
    bool isPause = false;
    bool isCD = false;
    int32_t CDTime = 0;  // seconds of real time
    bool stopCDTime = false;
    bool isDealyTime = false;
    int32_t delayTime = 0;  // seconds of game time
    bool isRefresh = false;
    int32_t refreshTime = 0;  // seconds of real time
    bool isRemoveKey = false;
    std::string removeKey;
    bool isBannerRefreshForScene = false;
    std::string sceneName;
    std::string height;
    std::string width;
    QVRType::AlignAdType alignAdType = QVRType::AlignAdType::TOP_LEFT;
    std::string top;
    std::string left;
    std::string bottom;
    std::string right;

    /// The resource path the asset was loaded from ("Ad/Init/OPPO/reward").
    std::string assetPath;

    /// The load step of a channel-bound asset: sets `channel` and, when `param` is 0, a
    /// positive number unique among the run's assets and stable from run to run.
    virtual void OnLoaded(int32_t stableNumber) { (void)stableNumber; }
};

/// A channel-bound asset kind: on load it takes its channel and fills a zero `param`.
template <QVRType::Channel C>
class ChannelAdData : public AdData {
  public:
    void OnLoaded(int32_t stableNumber) override {
        channel = C;
        if (param == 0) param = stableNumber;
    }
};

using OPPOData = ChannelAdData<QVRType::Channel::OPPO>;
using VIVOData = ChannelAdData<QVRType::Channel::VIVO>;
using XMData = ChannelAdData<QVRType::Channel::XIAOMI>;
using HWData = ChannelAdData<QVRType::Channel::HUAWEI>;
using TOPONData = ChannelAdData<QVRType::Channel::TOPON>;
using P_233Data = ChannelAdData<QVRType::Channel::P_233>;
using P_4399Data = ChannelAdData<QVRType::Channel::P_4399>;

/// A new asset of the kind bound to `channel` (a plain AdData for NONE).
std::shared_ptr<AdData> NewAdDataFor(QVRType::Channel channel);

/// Reads one placement file. Members carry the field names; enumerations by value name; a
/// missing member keeps the new-asset value. Returns null (with `error` set) for a file that is
/// not a JSON object or has a member of the wrong type or an unknown enumeration name.
std::shared_ptr<AdData> ParseAdData(const nlohmann::json& doc, QVRType::Channel channel,
                                    const std::string& assetPath, std::string& error);

/// Every placement asset of the channel, in the resource loader's order (file name order);
/// unreadable or ill-typed files are skipped with a log line. Zero params become stable
/// numbers derived from the asset path, unique among every asset loaded in this run.
std::vector<std::shared_ptr<AdData>> LoadAdDataAssets(QVRType::Channel channel);

/// The stable placement number of an asset path: positive, from a hash of the path.
int32_t StableParamForPath(const std::string& assetPath);
/// Forgets the numbers handed out in this run (a new runtime).
void ResetAdDataNumbers();
