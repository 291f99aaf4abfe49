// Value names of the advertising layer's enumerations, as placement files and the command line
// spell them, and their parsers.
#include "ads/qvr_type.h"

#include <array>
#include <utility>

namespace QVRType {

namespace {

// Each enumeration has one table of value and name pairs, and both directions of the conversion
// scan it, so a name that is written out can be read back. N must equal the number of rows: a
// shorter list still compiles but leaves trailing pairs with a null name, which ParseIn would then
// compare as text.
template <class E, size_t N>
using NameTable = std::array<std::pair<E, const char*>, N>;

// A new channel needs a row here and a larger N. Without the row it prints as an empty name and
// cannot be parsed. The stored spelling includes the prefix, so "P_4399" is accepted and "4399" is
// not.
constexpr NameTable<Channel, 8> kChannels{{
    {Channel::NONE, "NONE"},
    {Channel::OPPO, "OPPO"},
    {Channel::VIVO, "VIVO"},
    {Channel::XIAOMI, "XIAOMI"},
    {Channel::HUAWEI, "HUAWEI"},
    {Channel::TOPON, "TOPON"},
    {Channel::P_233, "P_233"},
    {Channel::P_4399, "P_4399"},
}};

// Row order has no effect on the result, since lookups compare the value and do not use it as an
// index.
constexpr NameTable<InitAdType, 14> kInitAdTypes{{
    {InitAdType::initBanner, "initBanner"},
    {InitAdType::initInterstitialAd, "initInterstitialAd"},
    {InitAdType::initNativeBanner, "initNativeBanner"},
    {InitAdType::initNativeInterstitialAd, "initNativeInterstitialAd"},
    {InitAdType::initRewardVideo, "initRewardVideo"},
    {InitAdType::initNativePatch, "initNativePatch"},
    {InitAdType::initNativeInterstitialTemplate, "initNativeInterstitialTemplate"},
    {InitAdType::initNativeBannerTemplate, "initNativeBannerTemplate"},
    {InitAdType::initIcon, "initIcon"},
    {InitAdType::initFullVideo, "initFullVideo"},
    {InitAdType::initInterstitialVideoAd, "initInterstitialVideoAd"},
    {InitAdType::initFallsBanner, "initFallsBanner"},
    {InitAdType::initFallsInterstitial, "initFallsInterstitial"},
    {InitAdType::initFallsRewardVideo, "initFallsRewardVideo"},
}};

// Some names begin with another whole name, such as "showNativeBanner" and
// "showNativeBannerTemplate". They stay distinct because ParseIn compares the full text.
constexpr NameTable<ShowAdType, 20> kShowAdTypes{{
    {ShowAdType::showBanner, "showBanner"},
    {ShowAdType::closeBanner, "closeBanner"},
    {ShowAdType::showNativeBanner, "showNativeBanner"},
    {ShowAdType::showNativeBannerTemplate, "showNativeBannerTemplate"},
    {ShowAdType::closeNativeBanner, "closeNativeBanner"},
    {ShowAdType::closeNativeBannerTemplate, "closeNativeBannerTemplate"},
    {ShowAdType::showInterstitialAd, "showInterstitialAd"},
    {ShowAdType::showRewardVideo, "showRewardVideo"},
    {ShowAdType::showNativeInterstitialAd, "showNativeInterstitialAd"},
    {ShowAdType::showInterstitialVideoAd, "showInterstitialVideoAd"},
    {ShowAdType::showSplashAd, "showSplashAd"},
    {ShowAdType::showNativePatch, "showNativePatch"},
    {ShowAdType::closeNativePatch, "closeNativePatch"},
    {ShowAdType::showNativeInterstitialTemplate, "showNativeInterstitialTemplate"},
    {ShowAdType::showIcon, "showIcon"},
    {ShowAdType::showFullVideo, "showFullVideo"},
    {ShowAdType::showFallsBanner, "showFallsBanner"},
    {ShowAdType::closeFallsBanner, "closeFallsBanner"},
    {ShowAdType::showFallsInterstitial, "showFallsInterstitial"},
    {ShowAdType::showFallsRewardVideo, "showFallsRewardVideo"},
}};

constexpr NameTable<AlignAdType, 6> kAlignAdTypes{{
    {AlignAdType::TOP_LEFT, "TOP_LEFT"},
    {AlignAdType::TOP_RIGHT, "TOP_RIGHT"},
    {AlignAdType::TOP_CENTER, "TOP_CENTER"},
    {AlignAdType::BOTTOM_LEFT, "BOTTOM_LEFT"},
    {AlignAdType::BOTTOM_RIGHT, "BOTTOM_RIGHT"},
    {AlignAdType::BOTTOM_CENTER, "BOTTOM_CENTER"},
}};

// The returned pointer refers to a string literal, so it stays valid for the whole run and the
// caller must not free it.
template <class E, size_t N>
const char* NameIn(const NameTable<E, N>& table, E v) {
    for (const auto& [value, name] : table)
        if (value == v) return name;
    return "";  // a value outside the enumeration (only reachable through a cast)
}

// The match is exact: "VIVO" gives Channel::VIVO, while "vivo" or "VIVO " with a trailing space
// gives no value.
template <class E, size_t N>
std::optional<E> ParseIn(const NameTable<E, N>& table, std::string_view text) {
    for (const auto& [value, name] : table)
        if (text == name) return value;
    return std::nullopt;
}

}  // namespace

// Callers may append the result to a std::string directly, as InitAdParam does, because NameIn
// falls back to an empty string and not to null.
const char* Name(Channel v) {
    return NameIn(kChannels, v);
}
const char* Name(InitAdType v) {
    return NameIn(kInitAdTypes, v);
}
const char* Name(ShowAdType v) {
    return NameIn(kShowAdTypes, v);
}
const char* Name(AlignAdType v) {
    return NameIn(kAlignAdTypes, v);
}

// Test whether the optional is filled, not whether its value is nonzero: "NONE" parses
// successfully to a channel whose value is 0.
std::optional<Channel> ParseChannel(std::string_view name) {
    return ParseIn(kChannels, name);
}
std::optional<InitAdType> ParseInitAdType(std::string_view name) {
    return ParseIn(kInitAdTypes, name);
}
std::optional<ShowAdType> ParseShowAdType(std::string_view name) {
    return ParseIn(kShowAdTypes, name);
}
std::optional<AlignAdType> ParseAlignAdType(std::string_view name) {
    return ParseIn(kAlignAdTypes, name);
}

}  // namespace QVRType
