// A channel with placement settings of a test's own: tests/fixtures/ads/<fixture> laid over the
// play fixtures in a scratch folder, on channel OPPO, over an SDK stand-in. Make one before the
// game boots; it removes its folder when it goes.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "ads/qvr_velk_ad_manager.h"
#include "ads/sdk_standin.h"
#include "engine/resources/resources.h"

class AdChannelOverlay {
  public:
    AdChannelOverlay(const std::string& fixture, const std::string& name, SdkMode mode,
                     uint64_t seed = 0) {
        namespace fs = std::filesystem;
        overlay_ = fs::temp_directory_path() /
                   ("fruitstack_" + fixture + "_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(overlay_);
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(FRUITSTACK_TEST_FIXTURES "/flow", overlay_, options);
        fs::copy(std::string(FRUITSTACK_TEST_FIXTURES "/ads/") + fixture, overlay_, options);
        eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS, overlay_);
        QVRAdManager::QVRVelkAdManager::channelOverride = QVRType::Channel::OPPO;
        InstallSdkStandIn(mode, 0.0, seed);
    }
    ~AdChannelOverlay() {
        std::error_code ec;
        std::filesystem::remove_all(overlay_, ec);
    }
    AdChannelOverlay(const AdChannelOverlay&) = delete;
    AdChannelOverlay& operator=(const AdChannelOverlay&) = delete;

  private:
    std::filesystem::path overlay_;
};
