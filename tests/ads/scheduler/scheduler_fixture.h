// Shared fixture of the scheduler tests: a fresh engine with the layer's statics reset, placement
// files written into a scratch asset folder, small "QVRAdBridge" and "QVRTools" templates, a
// recording Android activity and the captured log.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/ad_data.h"
#include "ads/qvr_bridge.h"
#include "ads/qvr_global.h"
#include "ads/qvr_tools.h"
#include "ads/qvr_velk_ad_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/headless_runner.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/text.h"

namespace schedtest {

namespace fs = std::filesystem;
using json = nlohmann::json;
using QVRAdManager::QVRVelkAdManager;
using QVRType::Channel;
using QVRType::InitAdType;
using Call = eng::RecordingActivity::CallRecord;
using Args = std::vector<eng::ActivityArg>;

/// The JSON text of an SDK callback message.
inline std::string Msg(const std::string& type, const std::string& param) {
    return json{{"type", type}, {"param", param}, {"msg", ""}}.dump();
}

/// A placement file's content: kind, show key, ad unit id and number, the rest by default.
inline json Placement(InitAdType adType, const std::string& showKey, const std::string& adId,
                      int param) {
    return json{
        {"adType", QVRType::Name(adType)}, {"showKey", showKey}, {"adId", adId}, {"param", param}};
}

class SchedulerTest : public ::testing::Test {
  protected:
    eng::HeadlessRunner runner;  // constructed first: a fresh engine
    fs::path root;
    std::shared_ptr<eng::RecordingActivity> activity = std::make_shared<eng::RecordingActivity>();

    void SetUp() override {
        ResetLayer();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("fruitstack_sched_" + std::to_string(::getpid()) + "_" +
                                            info->test_suite_name() + "_" + info->name());
        fs::remove_all(root);
        fs::create_directories(root);
        eng::Resources::SetRoots(root);
        RegisterLayerTemplates();
        eng::Device::SetActivity(activity);
        eng::Debug::SetCapture(true);
        eng::Debug::SetCaptureWhileDisabled(true);
        eng::SceneManager::Register("Boot", [] {});
        eng::SceneManager::Register("Menu", [] {});
        eng::SceneManager::Register("Play", [] {});
        runner.Boot("Boot");
    }

    void TearDown() override {
        eng::Debug::SetCapture(false);
        eng::Debug::SetCaptureWhileDisabled(false);
        ResetLayer();
        QVRVelkAdManager::channelOverride.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    static void ResetLayer() {
        QVRVelkAdManager::ResetStatics();
        QVRBridge::ResetStatics();
        QVRInit::isInit = false;
        ResetAdDataNumbers();
    }

    /// The bridge template: an object carrying a QVRBridge. The tools template: a canvas with
    /// QVRTools whose toast is a text element.
    static void RegisterLayerTemplates() {
        eng::Resources::RegisterTemplate("QVRAdBridge", [](eng::Transform* parent) {
            eng::GameObject* go = eng::GameObject::Create("QVRAdBridge", parent);
            go->AddComponent<QVRBridge>();
            return go;
        });
        eng::Resources::RegisterTemplate("QVRTools", [](eng::Transform* parent) {
            eng::GameObject* go = eng::GameObject::CreateUI("QVRTools", parent);
            go->AddComponent<eng::Canvas>();
            go->AddComponent<eng::CanvasScaler>();
            auto* tools = go->AddComponent<QVRTools>();
            tools->Toast = eng::Template([](eng::Transform* p) {
                eng::GameObject* toast = eng::GameObject::CreateUI("Toast", p);
                toast->AddComponent<eng::Text>();
                return toast;
            });
            return go;
        });
    }

    /// Writes one placement file of `channel` ("Ad/Init/{CHANNEL}/{name}.json").
    void Place(Channel channel, const std::string& name, const json& content) {
        const fs::path dir = root / "Ad" / "Init" / QVRType::Name(channel);
        fs::create_directories(dir);
        std::ofstream(dir / (name + ".json")) << content.dump(2);
    }

    /// Creates the scheduler as its template would: settings first, then its start-up.
    QVRVelkAdManager* Start(Channel channel, bool isRefresh = false, float bannerInterval = 30) {
        QVRVelkAdEditor editor;
        editor.channel = channel;
        editor.isRefresh = isRefresh;
        editor.setBannerIntervalTime = bannerInterval;
        editor.isLog = true;
        return StartWith(editor);
    }

    QVRVelkAdManager* StartWith(const QVRVelkAdEditor& editor) {
        QVRVelkAdManager* m = nullptr;
        {
            eng::BuildScope scope;
            eng::GameObject* go = eng::GameObject::Create("QVRVelkAdMananger");
            m = go->AddComponent<QVRVelkAdManager>();
            m->adEditor = editor;
        }
        return m;
    }

    /// The recorded activity calls of one Java method, in order.
    std::vector<Call> Calls(const std::string& method) const {
        std::vector<Call> out;
        for (const Call& c : activity->calls())
            if (c.method == method) out.push_back(c);
        return out;
    }
    size_t Count(const std::string& method) const { return Calls(method).size(); }
    std::vector<std::string> Methods() const {
        std::vector<std::string> out;
        for (const Call& c : activity->calls()) out.push_back(c.method);
        return out;
    }

    /// The captured log texts since the last call.
    static std::vector<std::string> TakeLogs() {
        std::vector<std::string> out;
        for (auto& line : eng::Debug::TakeCaptured()) out.push_back(line.text);
        return out;
    }
    static size_t CountLine(const std::vector<std::string>& lines, const std::string& text) {
        return size_t(std::count(lines.begin(), lines.end(), text));
    }
    static bool HasLineContaining(const std::vector<std::string>& lines, const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    /// Delivers one SDK message to the bridge (between frames, as the engine does).
    void Sdk(const std::string& method, const std::string& type, const std::string& param) {
        eng::SendMessage("SDKManager", method, Msg(type, param));
        runner.Frames(1);
    }
};

}  // namespace schedtest
