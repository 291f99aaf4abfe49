// A fresh engine with one bridge on it, every bridge event recorded, and a spy on the bridge's
// object that sees each message the SDK sends to "SDKManager".
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/qvr_bridge.h"
#include "ads/qvr_global.h"
#include "ads/qvr_velk_ad_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/headless_runner.h"

/// Records every named-method message reaching its object.
class MessageSpy : public eng::Component {
  public:
    std::vector<std::pair<std::string, std::string>> received;  // method, text

    void Awake() override {
        for (const char* m :
             {"onAdReady", "onAdShow", "onAdComplete", "onAdClose", "onAdFailed", "onAdClick"})
            RegisterMessage(m, [this, m](const std::string& t) { received.emplace_back(m, t); });
    }
};

/// One raised bridge event: its name and its text argument.
struct Raised {
    std::string event;
    std::string arg;
    bool operator==(const Raised&) const = default;
};

inline void PrintTo(const Raised& r, std::ostream* os) {
    *os << r.event << "(" << r.arg << ")";
}

class BridgeFixture : public ::testing::Test {
  protected:
    BridgeFixture() {
        QVRBridge::ResetStatics();
        QVRAdManager::QVRVelkAdManager::ResetStatics();
        QVRInit::isInit = false;
        eng::Debug::SetCapture(true);
        eng::Debug::TakeCaptured();
    }
    ~BridgeFixture() override {
        eng::Debug::SetCapture(false);
        QVRBridge::ResetStatics();
    }

    /// Installs a recording activity (before the bridge, as on the device).
    std::shared_ptr<eng::RecordingActivity> Record() {
        auto a = std::make_shared<eng::RecordingActivity>();
        eng::Device::SetActivity(a);
        return a;
    }

    /// Makes the bridge as the scheduler's template would: a root object carrying QVRBridge.
    QVRBridge* MakeBridge() {
        eng::GameObject* go = eng::GameObject::Create("QVRAdBridge");
        QVRBridge* b = go->AddComponent<QVRBridge>();
        spy = go->AddComponent<MessageSpy>();
        b->RewardCompleteCallBack.Add([this](const std::string& p) {
            raised.push_back({"RewardComplete", p});
        });
        b->RewardFailCallBack.Add([this](const std::string& p) {
            raised.push_back({"RewardFail", p});
        });
        b->IsRewardAdAvaliable.Add([this](const std::string& p) {
            raised.push_back({"IsRewardAdAvaliable", p});
        });
        b->NativeBannerCloseCallBack.Add([this](const std::string& p) {
            raised.push_back({"NativeBannerClose", p});
        });
        b->NativeInterstitialCloseCallBack.Add([this](const std::string& p) {
            raised.push_back({"NativeInterstitialClose", p});
        });
        b->NativePatchCloseCallBack.Add([this](const std::string& p) {
            raised.push_back({"NativePatchClose", p});
        });
        b->InterstitialCloseCallBack.Add([this](const std::string& p) {
            raised.push_back({"InterstitialClose", p});
        });
        b->ShowToast.Add([this](const std::string& m) { raised.push_back({"ShowToast", m}); });
        return b;
    }

    /// Sends a message as the SDK does and runs the frame that delivers it.
    void Deliver(const std::string& method, const std::string& text) {
        eng::SendMessage("SDKManager", method, text);
        runner.Frames(1);
    }

    static std::string Json(const std::string& type, const std::string& param) {
        return R"({"type":")" + type + R"(","param":")" + param + R"(","msg":""})";
    }

    /// Captured log lines containing `part`.
    static std::vector<std::string> LogLinesWith(const std::string& part) {
        std::vector<std::string> out;
        for (auto& l : eng::Debug::TakeCaptured())
            if (l.text.find(part) != std::string::npos) out.push_back(l.text);
        return out;
    }

    eng::HeadlessRunner runner;  // first member: a fresh engine for every test
    std::vector<Raised> raised;
    MessageSpy* spy = nullptr;
};
