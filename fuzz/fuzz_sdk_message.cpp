// Fuzzes the native SDK's messages: every input is a message text, decoded by CallBackInfo and
// handed to each incoming handler of a live bridge, directly and through the engine's message
// queue. Besides the sanitizers it checks the bridge's promise to its subscribers: an event
// carries a placement number that reads as a decimal int32, a toast one of its two texts.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ads/callback_info.h"
#include "ads/qvr_bridge.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/headless_runner.h"

namespace {

void CheckNumber(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) std::abort();
}

void CheckToast(const std::string& text) {
    if (text != "Advertisement request failed" && text != "广告加载失败") std::abort();
}

/// One engine runtime and one bridge for the whole run. Frames of 0.55 s of real time let a
/// banner retry (1 s) finish within two inputs, so retries never pile up.
struct Harness {
    eng::HeadlessRunner runner{1080, 1920, 0.55};
    QVRBridge* bridge = nullptr;

    Harness() {
        QVRBridge::ResetStatics();
        eng::GameObject* go = eng::GameObject::Create("QVRAdBridge");
        bridge = go->AddComponent<QVRBridge>();
        for (auto* e : {&bridge->RewardCompleteCallBack, &bridge->RewardFailCallBack,
                        &bridge->IsRewardAdAvaliable, &bridge->NativeBannerCloseCallBack,
                        &bridge->NativeInterstitialCloseCallBack, &bridge->NativePatchCloseCallBack,
                        &bridge->InterstitialCloseCallBack})
            e->Add(CheckNumber);
        bridge->ShowToast.Add(CheckToast);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness h;
    const std::string text(reinterpret_cast<const char*>(data), size);

    (void)CallBackInfo::Decode(text);

    // Half of the inputs run with a rewarded video requested, so the failure toast is reached.
    if (size > 0 && (data[0] & 1)) h.bridge->ShowRewardVideo(1);

    h.bridge->onAdReady(text);
    h.bridge->onAdShow(text);
    h.bridge->onAdComplete(text);
    h.bridge->onAdClose(text);
    h.bridge->onAdFailed(text);
    h.bridge->onAdClick();

    for (const char* method :
         {"onAdReady", "onAdShow", "onAdComplete", "onAdClose", "onAdFailed", "onAdClick"})
        eng::SendMessage("SDKManager", method, text);
    h.runner.Frames(1);
    return 0;
}
