// QVRBannerArea: the banner on screen as the layer knows it, and the height hints of the
// banner placements.
#include "ads/qvr_banner_area.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/screen.h"

namespace {

eng::Event<float>& ChangedEvent() {
    static eng::Event<float> event;
    return event;
}

/// A plain decimal number and nothing else ("50", "62.5"); none otherwise. (Digits and one
/// point are checked first: strtod alone would take spaces, signs, "inf" and hex.)
std::optional<float> ReadNumber(std::string_view text) {
    if (text.empty() || text.size() > 32) return std::nullopt;
    int points = 0, digits = 0;
    for (char c : text) {
        if (c == '.')
            ++points;
        else if (c >= '0' && c <= '9')
            ++digits;
        else
            return std::nullopt;
    }
    if (points > 1 || digits == 0) return std::nullopt;
    return float(std::strtod(std::string(text).c_str(), nullptr));
}

}  // namespace

QVRBannerArea::State& QVRBannerArea::S() {
    static State state;
    return state;
}

bool QVRBannerArea::shown() {
    return S().shownParam.has_value();
}

float QVRBannerArea::heightPixels() {
    return S().shownParam ? PlacementHeightPixels(*S().shownParam) : 0;
}

eng::Event<float>& QVRBannerArea::changed() {
    return ChangedEvent();
}

float QVRBannerArea::DpToPixels(float dp) {
    const int shortSide = std::min(eng::Screen::width(), eng::Screen::height());
    return dp * float(std::max(shortSide, 0)) / kScreenShortSideDp;
}

float QVRBannerArea::PlacementHeightPixels(int32_t param) {
    auto it = S().heightDp.find(param);
    return DpToPixels(it != S().heightDp.end() ? it->second : kStandardHeightDp);
}

void QVRBannerArea::SetPlacementHeight(int32_t param, std::string_view hint,
                                       const std::string& assetPath) {
    if (hint.empty()) {
        S().heightDp.erase(param);
        return;
    }
    const std::optional<float> dp = ReadNumber(hint);
    if (!dp || !std::isfinite(*dp) || *dp <= 0 || *dp > kMaxHeightDp) {
        // Only the start of a rejected hint is printed: it is outside input of any length.
        eng::Debug::LogWarning(
            "Ad placement " + assetPath + ": the height \"" + std::string(hint.substr(0, 40)) +
            "\" is not a number of dp in (0, " + std::to_string(int(kMaxHeightDp)) +
            "]; the standard banner height (" + std::to_string(int(kStandardHeightDp)) +
            " dp) is used");
        S().heightDp.erase(param);
        return;
    }
    S().heightDp[param] = *dp;
}

void QVRBannerArea::SdkShown(int32_t param) {
    const bool wasShown = S().shownParam.has_value();
    const float before = heightPixels();
    S().shownParam = param;
    if (!wasShown || heightPixels() != before) Raise();
}

void QVRBannerArea::Closed() {
    if (!S().shownParam) return;
    S().shownParam.reset();
    Raise();
}

void QVRBannerArea::Raise() {
    ChangedEvent().Invoke(heightPixels());
}

void QVRBannerArea::ResetStatics() {
    S() = State{};
    ChangedEvent().RemoveAll();
}
