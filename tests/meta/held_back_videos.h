// Rewarded videos the ad layer holds back: a channel whose "v" placement swallows its first
// request by its first-time lock (tests/fixtures/ads/held_back laid over the play fixtures in a
// scratch folder), over the simulated SDK, which shows the later ones. Make one before the game
// boots; it removes its folder when it goes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "ads/qvr_velk_ad_manager.h"
#include "ads/sdk_standin.h"
#include "engine/resources/resources.h"

class HeldBackVideos {
  public:
    explicit HeldBackVideos(const std::string& name) {
        namespace fs = std::filesystem;
        overlay_ = fs::temp_directory_path() /
                   ("fruitstack_held_back_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(overlay_);
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(FRUITSTACK_TEST_FIXTURES "/flow", overlay_, options);
        fs::copy(FRUITSTACK_TEST_FIXTURES "/ads/held_back", overlay_, options);
        eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS, overlay_);
        QVRAdManager::QVRVelkAdManager::channelOverride = QVRType::Channel::OPPO;
        InstallSdkStandIn(SdkMode::Sim, 0.0, 7);
    }
    ~HeldBackVideos() {
        std::error_code ec;
        std::filesystem::remove_all(overlay_, ec);
    }
    HeldBackVideos(const HeldBackVideos&) = delete;
    HeldBackVideos& operator=(const HeldBackVideos&) = delete;

  private:
    std::filesystem::path overlay_;
};
