// QVRBridge: outgoing SDK calls by Java method name on the activity, and the SDK's incoming
// messages turned into the bridge's events.
#include "ads/qvr_bridge.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "ads/callback_info.h"
#include "ads/qvr_banner_area.h"
#include "ads/qvr_global.h"
#include "ads/sdk_standin.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/device/device.h"

namespace {

constexpr const char* kFailToastEnglish = "Advertisement request failed";
constexpr const char* kFailToastOther = "广告加载失败";

/// Calls a void SDK method on the activity; nothing happens without one (off Android).
void CallSdk(const char* method, const std::vector<eng::ActivityArg>& args) {
    const auto& ao = eng::Device::activity();
    if (!ao) return;
    ao->Call(method, args);
}

/// The preparation calls: String id, String open id (a missing one as Java null), int param,
/// int limit.
void CallInit(const char* method, const eng::JavaString& adId, const eng::JavaString& openId,
              int32_t param, int32_t limit) {
    CallSdk(method, {eng::StringArg(adId), eng::StringArg(openId), param, limit});
}

/// The placement number as the bridge's calls send it: a decimal int32, nothing around it.
bool IsPlacementNumber(std::string_view text) {
    if (text.empty()) return false;
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

/// Decodes one incoming message. A text that is not a JSON object of text members, or whose
/// `param` does not read as a placement number, is logged and refused: the SDK's messages are
/// outside input and a refused one must change nothing.
std::optional<CallBackInfo> ReadMessage(const char* method, const std::string& text) {
    std::optional<CallBackInfo> info = CallBackInfo::Decode(text);
    if (!info) {
        eng::Debug::LogWarning(std::string("QVRBridge: ") + method +
                               " ignored: the message is not a JSON object of text members");
        return std::nullopt;
    }
    if (!IsPlacementNumber(info->param)) {
        eng::Debug::LogWarning(std::string("QVRBridge: ") + method +
                               " ignored: the placement number does not read");
        return std::nullopt;
    }
    return info;
}

/// The number of a message ReadMessage accepted.
int32_t PlacementNumber(const CallBackInfo& info) {
    int32_t value = 0;
    std::from_chars(info.param.data(), info.param.data() + info.param.size(), value);
    return value;
}

bool IsRewardFamily(const std::string& type) {
    return type == "40" || type == "140";
}

}  // namespace

void QVRBridge::ResetStatics() {
    isLoad = false;
    QVRBannerArea::ResetStatics();
    SetQuitPrompt({});
}

void QVRBridge::Awake() {
    gameObject()->SetName("SDKManager");
    if (isLoad) {
        eng::Destroy(gameObject());
        return;
    }
    // The Android activity (`ao`, reached through the engine's player class `ac`) is
    // eng::Device::activity(), read at every call so that a new runtime never sees a stale one.
    isLoad = true;
    eng::DontDestroyOnLoad(gameObject());

    RegisterMessage("onAdReady", [this](const std::string& t) { onAdReady(t); });
    RegisterMessage("onAdShow", [this](const std::string& t) { onAdShow(t); });
    RegisterMessage("onAdComplete", [this](const std::string& t) { onAdComplete(t); });
    RegisterMessage("onAdClose", [this](const std::string& t) { onAdClose(t); });
    RegisterMessage("onAdFailed", [this](const std::string& t) { onAdFailed(t); });
    RegisterMessage("onAdClick", [this](const std::string&) { onAdClick(); });
}

// ---- outgoing calls ----

void QVRBridge::InitBanner(const eng::JavaString& adId, const eng::JavaString& openId,
                           int32_t param, int32_t limit) {
    CallInit("initBanner", adId, openId, param, limit);
}

void QVRBridge::ShowBanner(int32_t param) {
    CallSdk("showBanner", {param});
}

void QVRBridge::CloseBanner(int32_t param) {
    CallSdk("closeBanner", {param});
}

void QVRBridge::InitInterstitialAd(const eng::JavaString& adId, const eng::JavaString& openId,
                                   int32_t param, int32_t limit) {
    CallInit("initInterstitialAd", adId, openId, param, limit);
}

void QVRBridge::ShowInterstitialAd(int32_t param) {
    CallSdk("showInterstitialAd", {param});
}

void QVRBridge::InitRewardVideo(const eng::JavaString& adId, const eng::JavaString& openId,
                                int32_t param, int32_t limit) {
    CallInit("initRewardVideo", adId, openId, param, limit);
}

void QVRBridge::ShowRewardVideo(int32_t param) {
    // Set before the call: the SDK may answer a failure at once.
    isRequestReward = true;
    CallSdk("showRewardVideo", {param});
}

void QVRBridge::InitNativeBanner(const eng::JavaString& adId, const eng::JavaString& openId,
                                 int32_t param, int32_t limit) {
    CallInit("initNativeBanner", adId, openId, param, limit);
}

void QVRBridge::ShowNativeBanner(int32_t param) {
    CallSdk("showNativeBanner", {param});
}

void QVRBridge::CloseNativeBanner(int32_t param) {
    CallSdk("closeNativeBanner", {param});
}

void QVRBridge::InitNativePatch(const eng::JavaString& adId, const eng::JavaString& openId,
                                int32_t param, int32_t limit) {
    CallInit("initNativePatch", adId, openId, param, limit);
}

void QVRBridge::ShowNativePatch(int32_t param) {
    CallSdk("showNativePatch", {param});
}

void QVRBridge::CloseNativePatch(int32_t param) {
    CallSdk("closeNativePatch", {param});
}

void QVRBridge::InitNativeInterstitialAd(const eng::JavaString& adId, const eng::JavaString& openId,
                                         int32_t param, int32_t limit) {
    CallInit("initNativeInterstitialAd", adId, openId, param, limit);
}

void QVRBridge::ShowNativeInterstitialAd(int32_t param) {
    CallSdk("showNativeInterstitialAd", {param});
}

void QVRBridge::CloseNativeInterstitialAd(int32_t param) {
    CallSdk("closeNativeInterstitialAd", {param});
}

void QVRBridge::InitSpecAd(const eng::JavaString& adId, const eng::JavaString& openId,
                           int32_t param, int32_t limit) {
    CallInit("initSpecAd", adId, openId, param, limit);
}

void QVRBridge::ShowSpecAd(int32_t param) {
    CallSdk("showSpecAd", {param});
}

void QVRBridge::InitFallsBanner(int32_t param, int32_t limit) {
    QVRBridge::param setting = getWaterFallSetting(1);
    CallInit("initWaterFallBannerAd", setting.adid, setting.openid, param, limit);
}

void QVRBridge::InitFallsInterstitial(int32_t param, int32_t limit) {
    QVRBridge::param setting = getWaterFallSetting(2);
    CallInit("initWaterFallInterstitialAd", setting.adid, setting.openid, param, limit);
}

void QVRBridge::InitFallsRewardVideo(int32_t param, int32_t limit) {
    QVRBridge::param setting = getWaterFallSetting(4);
    CallInit("initWaterFallRewardAd", setting.adid, setting.openid, param, limit);
}

void QVRBridge::ShowFallsBanner(int32_t param) {
    CallSdk("showWaterFallBannerAd", {param});
}

void QVRBridge::CloseFallsBanner(int32_t param) {
    eng::Debug::Log("关闭banner");
    CallSdk("closeWaterFallBannerAd", {param});
}

void QVRBridge::ShowFallsInterstitial(int32_t param) {
    CallSdk("showWaterFallInterstitialAd", {param});
}

void QVRBridge::ShowFallsRewardVideo(int32_t param) {
    // Unlike ShowRewardVideo this leaves isRequestReward alone.
    CallSdk("showWaterFallRewardAd", {param});
}

void QVRBridge::InitFullVideo(const eng::JavaString& adId, const eng::JavaString& openId,
                              int32_t param, int32_t limit) {
    CallInit("initFullVideo", adId, openId, param, limit);
}

void QVRBridge::ShowFullVideo(int32_t param) {
    CallSdk("showFullVideo", {param});
}

void QVRBridge::OnQuitGame() {
    CallSdk("onQuitGame", {});
    // Off a phone the native side is the desktop's stand-in, present or not: it asks through
    // the game whether to quit (where the program can end itself).
    AnswerQuitGame();
}

void QVRBridge::MoreGame() {
    CallSdk("jump", {3});
}

QVRBridge::param QVRBridge::getWaterFallSetting(int32_t type) {
    param result;
    const auto& ao = eng::Device::activity();
    if (!ao) return result;
    // Two calls, in this order: which 0 gives the ad unit id, which 1 the open id.
    result.adid = ao->CallString("getWaterFallSetting", {0, type});
    result.openid = ao->CallString("getWaterFallSetting", {1, type});
    return result;
}

// ---- incoming messages ----

void QVRBridge::onAdReady(const std::string& json) {
    std::optional<CallBackInfo> info = ReadMessage("onAdReady", json);
    if (!info) return;
    if (info->type == "40") IsRewardAdAvaliable.Invoke(info->param);
}

void QVRBridge::onAdShow(const std::string& json) {
    std::optional<CallBackInfo> info = ReadMessage("onAdShow", json);
    if (!info) return;
    if (info->type == "20") errorLoadBannerCount = 0;
    // Banners and native banners: the game lays itself out around the one on screen.
    if (info->type == "20" || info->type == "60") QVRBannerArea::SdkShown(PlacementNumber(*info));
}

void QVRBridge::onAdComplete(const std::string& json) {
    std::optional<CallBackInfo> info = ReadMessage("onAdComplete", json);
    if (!info) return;
    if (!IsRewardFamily(info->type)) return;
    isComplete = true;
    isRequestReward = false;
    RewardCompleteCallBack.Invoke(info->param);
}

void QVRBridge::onAdClose(const std::string& json) {
    std::optional<CallBackInfo> info = ReadMessage("onAdClose", json);
    if (!info) return;
    const std::string& type = info->type;
    if (type == "60") {
        // The SDK reports a native banner close right after a completed video; that one is
        // not a real close and is swallowed once.
        if (isComplete) {
            isComplete = false;
            return;
        }
        QVRBannerArea::Closed();
        NativeBannerCloseCallBack.Invoke(info->param);
    } else if (type == "20") {
        QVRBannerArea::Closed();  // no event of its own
    } else if (type == "80") {
        NativePatchCloseCallBack.Invoke(info->param);
    } else if (type == "61") {
        NativeInterstitialCloseCallBack.Invoke(info->param);
    } else if (type == "30") {
        InterstitialCloseCallBack.Invoke(info->param);
    }
}

void QVRBridge::onAdFailed(const std::string& json) {
    std::optional<CallBackInfo> info = ReadMessage("onAdFailed", json);
    if (!info) return;
    const std::string& type = info->type;
    if (IsRewardFamily(type)) {
        // Only a video the player asked for is reported; isRequestReward stays as it is, so
        // each further failure report toasts and fails again.
        if (!isRequestReward) return;
        const bool english = eng::Device::systemLanguage() == eng::SystemLanguage::English;
        ShowToast.Invoke(english ? kFailToastEnglish : kFailToastOther);
        RewardFailCallBack.Invoke(info->param);
    } else if (type == "60") {
        NativeBannerCloseCallBack.Invoke(info->param);
    } else if (type == "80") {
        NativePatchCloseCallBack.Invoke(info->param);
    } else if (type == "61") {
        NativeInterstitialCloseCallBack.Invoke(info->param);
    } else if (type == "30") {
        InterstitialCloseCallBack.Invoke(info->param);
    } else if (type == "20") {
        // The count is tested now and raised only after the retry's wait, so one report starts
        // one retry and two retries in a row without a banner shown end the retrying.
        if (errorLoadBannerCount <= 1) StartRoutine(ErrorShowBanner());
    }
}

void QVRBridge::onAdClick() {}

eng::Routine QVRBridge::ErrorShowBanner() {
    co_await eng::WaitForSecondsRealtime(1.0);  // seconds of real time
    QVRGlobal::StartAds().CallAds("sb", {}, {});
    errorLoadBannerCount += 1;
    eng::Debug::Log("Banner广告加载错误---ErrorLodeCount----" +
                    std::to_string(errorLoadBannerCount));
}
