// QVRBannerArea: what the advertising layer knows about the banner on screen, for the game's
// layout. The scheduler and the bridge feed it (a banner placement's height hint at
// preparation, the close requests, the SDK's show and close answers); the game reads
// "a banner of H pixels covers the bottom of the screen" or "no banner" and keeps its buttons
// out from under it. Nothing here talks to the SDK.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"

class QVRBannerArea {
  public:
    /// The SDK's standard banner: 50 dp tall, the whole width of the screen, along its bottom.
    static constexpr float kStandardHeightDp = 50;
    /// A dp is measured on a phone 360 dp across: the screen's shorter side ÷ 360 pixels.
    static constexpr float kScreenShortSideDp = 360;
    /// The tallest height hint taken from a placement; beyond it the hint is refused.
    static constexpr float kMaxHeightDp = 250;

    // ---- What the game reads ------------------------------------------------------------------

    /// A banner is on screen: the SDK has reported it shown and it has not been closed since.
    /// A failed show changes nothing: none was up, or a failed refresh left the one that is.
    static bool shown();
    /// Its height in screen pixels (its placement's hint, or the standard height, on the
    /// current screen); 0 when no banner is on screen.
    static float heightPixels();
    /// Raised when a banner comes up (its height in pixels) or goes (0). A refresh of the
    /// banner that is up raises nothing.
    static eng::Event<float>& changed();

    /// `dp` in pixels of the current screen.
    static float DpToPixels(float dp);
    /// Height in pixels of the placement `param`: its hint, else the standard height.
    static float PlacementHeightPixels(int32_t param);

    // ---- Fed by the layer ---------------------------------------------------------------------

    /// Reads a banner placement's `height` hint (dp, a plain decimal number; empty: the
    /// standard height). A hint that does not read, is not finite or lies outside
    /// (0, kMaxHeightDp] is logged with `assetPath` and the standard height is used.
    static void SetPlacementHeight(int32_t param, std::string_view hint,
                                   const std::string& assetPath);
    /// The SDK reports the banner `param` on screen (onAdShow of a banner family).
    static void SdkShown(int32_t param);
    /// The banner is gone: the layer asked the SDK to close it, or the SDK reported it closed.
    static void Closed();

    /// Forgets everything (a new runtime); handlers of `changed` are dropped too.
    static void ResetStatics();

  private:
    struct State {
        std::optional<int32_t> shownParam;
        std::map<int32_t, float> heightDp;  // placements with a hint that read
    };
    static State& S();
    static void Raise();
};
