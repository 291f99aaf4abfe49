// A fresh engine with the real assets and the advertising layer's templates registered; helpers
// to make the tools canvas alone or the whole layer on a chosen channel.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_data.h"
#include "ads/qvr_bridge.h"
#include "ads/qvr_global.h"
#include "ads/qvr_tools.h"
#include "ads/qvr_velk_ad_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/device/android_activity.h"
#include "engine/device/device.h"
#include "engine/headless_runner.h"
#include "engine/resources/resources.h"
#include "scenes/ad_templates.h"

/// Forgets the advertising layer's process-wide state (a new run).
inline void ResetAdLayerStatics() {
    QVRAdManager::QVRVelkAdManager::ResetStatics();
    QVRAdManager::QVRVelkAdManager::channelOverride.reset();
    QVRInit::isInit = false;
    QVRBridge::isLoad = false;
    ResetAdDataNumbers();
}

class ToolsFixture : public ::testing::Test {
  protected:
    explicit ToolsFixture(int width = 1080, int height = 1920, double frameSeconds = 1.0 / 60.0)
        : runner(width, height, frameSeconds) {
        ResetAdLayerStatics();
        eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS);
        RegisterAdTemplates();
        eng::Debug::SetCapture(true);
        eng::Debug::TakeCaptured();
    }
    ~ToolsFixture() override {
        eng::Debug::SetCapture(false);
        ResetAdLayerStatics();
    }

    /// The tools canvas alone, as the scheduler would make it.
    static QVRTools* MakeTools() {
        eng::GameObject* go = eng::Resources::LoadTemplate("QVRTools").Instantiate();
        return go ? go->GetComponent<QVRTools>() : nullptr;
    }

    /// The whole layer (scheduler, bridge, tools) on `channel`, as the start-up hook makes it.
    static QVRAdManager::QVRVelkAdManager* StartLayer(QVRType::Channel channel) {
        QVRAdManager::QVRVelkAdManager::channelOverride = channel;
        QVRInit::AdManageInit();
        return QVRAdManager::QVRVelkAdManager::Get();
    }

    /// Installs a recording activity, as the device has before the layer starts.
    static std::shared_ptr<eng::RecordingActivity> Record() {
        auto a = std::make_shared<eng::RecordingActivity>();
        eng::Device::SetActivity(a);
        return a;
    }

    static int CallsOf(const eng::RecordingActivity& a, const std::string& method) {
        int n = 0;
        for (const auto& c : a.calls()) n += c.method == method ? 1 : 0;
        return n;
    }

    /// Captured lines of a level.
    static std::vector<std::string> Lines(eng::LogLevel level) {
        std::vector<std::string> out;
        for (auto& l : eng::Debug::TakeCaptured())
            if (l.level == level) out.push_back(l.text);
        return out;
    }

    eng::HeadlessRunner runner;  // first: a fresh engine for every test
};
