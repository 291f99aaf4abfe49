// The advertising layer's enumerations (distribution channel, placement kinds, show operations,
// alignment) and the init pool record, with their value names as data files spell them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QVRType {

enum class Channel : int32_t { NONE = 0, OPPO = 1, VIVO = 2, XIAOMI = 3, HUAWEI = 4, TOPON = 5, P_233 = 6, P_4399 = 7 };

enum class InitAdType : int32_t {
    initBanner = 0,
    initInterstitialAd = 1,
    initNativeBanner = 2,
    initNativeInterstitialAd = 3,
    initRewardVideo = 4,
    initNativePatch = 5,
    initNativeInterstitialTemplate = 6,
    initNativeBannerTemplate = 7,
    initIcon = 8,
    initFullVideo = 9,
    initInterstitialVideoAd = 10,
    initFallsBanner = 11,
    initFallsInterstitial = 12,
    initFallsRewardVideo = 13,
};

enum class ShowAdType : int32_t {
    showBanner = 0,
    closeBanner = 1,
    showNativeBanner = 2,
    showNativeBannerTemplate = 3,
    closeNativeBanner = 4,
    closeNativeBannerTemplate = 5,
    showInterstitialAd = 6,
    showRewardVideo = 7,
    showNativeInterstitialAd = 8,
    showInterstitialVideoAd = 9,
    showSplashAd = 10,
    showNativePatch = 11,
    closeNativePatch = 12,
    showNativeInterstitialTemplate = 13,
    showIcon = 14,
    showFullVideo = 15,
    showFallsBanner = 16,
    closeFallsBanner = 17,
    showFallsInterstitial = 18,
    showFallsRewardVideo = 19,
};

enum class AlignAdType : int32_t { TOP_LEFT = 0, TOP_RIGHT = 1, TOP_CENTER = 2, BOTTOM_LEFT = 3, BOTTOM_RIGHT = 4, BOTTOM_CENTER = 5 };

/// One entry of the scheduler's init pool: the last preparation of an ad unit id.
struct Ads {
    int32_t param = 0;
    InitAdType adType = InitAdType::initBanner;
    std::string openId;
};

/// Value names, exactly as the enumerations spell them ("P_4399", "initRewardVideo").
const char* Name(Channel v);
const char* Name(InitAdType v);
const char* Name(ShowAdType v);
const char* Name(AlignAdType v);
/// Parses a value name; none for an unknown name.
std::optional<Channel> ParseChannel(std::string_view name);
std::optional<InitAdType> ParseInitAdType(std::string_view name);
std::optional<ShowAdType> ParseShowAdType(std::string_view name);
std::optional<AlignAdType> ParseAlignAdType(std::string_view name);

/// Every channel that shows advertisements (all but NONE), in value order.
inline constexpr Channel kAdChannels[] = {Channel::OPPO,   Channel::VIVO,  Channel::XIAOMI, Channel::HUAWEI,
                                          Channel::TOPON,  Channel::P_233, Channel::P_4399};

}  // namespace QVRType
