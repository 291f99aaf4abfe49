// Interstitials the ad layer shows on every request: a channel whose "ins" placement has no
// first-time lock, no interval, no cooldown and no pause (tests/fixtures/ads/every_interstitial
// laid over the play fixtures in a scratch folder), over the recording SDK stand-in, so each
// request of the game reaches the SDK as one "showInterstitialAd" call. Make one before the
// game boots; it removes its folder when it goes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "ads/qvr_velk_ad_manager.h"
#include "ads/sdk_standin.h"
#include "engine/resources/resources.h"

class EveryInterstitial {
  public:
    explicit EveryInterstitial(const std::string& name) {
        namespace fs = std::filesystem;
        overlay_ = fs::temp_directory_path() /
                   ("fruitstack_every_interstitial_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(overlay_);
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(FRUITSTACK_TEST_FIXTURES "/flow", overlay_, options);
        fs::copy(FRUITSTACK_TEST_FIXTURES "/ads/every_interstitial", overlay_, options);
        eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS, overlay_);
        QVRAdManager::QVRVelkAdManager::channelOverride = QVRType::Channel::OPPO;
        InstallSdkStandIn(SdkMode::Record);
    }
    ~EveryInterstitial() {
        std::error_code ec;
        std::filesystem::remove_all(overlay_, ec);
    }
    EveryInterstitial(const EveryInterstitial&) = delete;
    EveryInterstitial& operator=(const EveryInterstitial&) = delete;

    /// Interstitials the SDK was asked to show since the last call.
    static int Shown() {
        int n = 0;
        for (const nlohmann::json& call : TakeSdkCalls())
            n += call["method"] == "showInterstitialAd";
        return n;
    }

  private:
    std::filesystem::path overlay_;
};
