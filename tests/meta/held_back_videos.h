// Rewarded videos the ad layer holds back: a channel whose "v" placement swallows its first
// request by its first-time lock (tests/fixtures/ads/held_back), over the simulated SDK, which
// shows the later ones.
#pragma once

#include <string>

#include "meta/ad_channel_overlay.h"

class HeldBackVideos : public AdChannelOverlay {
  public:
    explicit HeldBackVideos(const std::string& name)
        : AdChannelOverlay("held_back", name, SdkMode::Sim, 7) {}
};
