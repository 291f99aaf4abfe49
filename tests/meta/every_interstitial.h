// Interstitials the ad layer shows on every request: a channel whose "ins" placement has no
// first-time lock, no interval, no cooldown and no pause (tests/fixtures/ads/every_interstitial),
// over the recording SDK stand-in, so each request of the game reaches the SDK as one
// "showInterstitialAd" call.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "meta/ad_channel_overlay.h"

class EveryInterstitial : public AdChannelOverlay {
  public:
    explicit EveryInterstitial(const std::string& name)
        : AdChannelOverlay("every_interstitial", name, SdkMode::Record) {}

    /// Interstitials the SDK was asked to show since the last call.
    static int Shown() {
        int n = 0;
        for (const nlohmann::json& call : TakeSdkCalls())
            n += call["method"] == "showInterstitialAd";
        return n;
    }
};
