// The desktop stand-in for the native ad SDK: installing it, its recorded calls, and the
// simulated SDK's answers.
#include "ads/sdk_standin.h"

#include <cmath>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "ads/qvr_banner_area.h"
#include "ads/qvr_test_ads.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/runtime.h"

namespace {

/// The JSON form of the SDK's callback record.
std::string CallbackJson(const std::string& type, int param) {
    // The placement number travels as decimal text, so 7 is sent as "7"; `msg` stays empty.
    nlohmann::json j = {{"type", type}, {"param", std::to_string(param)}, {"msg", ""}};
    return j.dump();
}

void SendAnswer(const std::string& method, const std::string& type, int param) {
    eng::SendMessage("SDKManager", method, CallbackJson(type, param));
}

/// Sends an answer after `seconds` of real time, from the simulator object's timers.
void AnswerLater(double seconds, std::string method, std::string type, int param) {
    // The timer fires after this function has returned, so the closure owns its strings: they are
    // moved in from by-value parameters instead of being held by reference.
    QVRTestAds::Ensure()->After(seconds, [method = std::move(method), type = std::move(type),
                                          param] { SendAnswer(method, type, param); });
}

/// The int argument at `index`, or none (logged) when the call does not carry one there.
std::optional<int> IntArg(const std::string& method, const std::vector<eng::ActivityArg>& args,
                          size_t index) {
    // The bounds test must come before the indexing. A missing argument and one of another type
    // both fall through to the warning, because `get_if` gives null on a type mismatch.
    if (index < args.size())
        if (const int* v = std::get_if<int>(&args[index])) return *v;
    eng::Debug::LogWarning("SDK stand-in: " + method + " without a placement number; ignored");
    return std::nullopt;
}

/// Nobody can close an ad on the headless platform.
bool Headless() {
    // No current runtime counts as headless too, so an interstitial shown then still gets an
    // auto-close time.
    eng::Runtime* rt = eng::Runtime::Current();
    return !rt || std::string_view(rt->platform().Name()) == "headless";
}

}  // namespace

// The match is exact and case-sensitive: "Sim" gives none. Keep the names in step with
// `SdkModeName`.
std::optional<SdkMode> ParseSdkMode(std::string_view name) {
    if (name == "none") return SdkMode::None;
    if (name == "record") return SdkMode::Record;
    if (name == "sim") return SdkMode::Sim;
    return std::nullopt;
}

const char* SdkModeName(SdkMode mode) {
    switch (mode) {
        case SdkMode::None:
            return "none";
        case SdkMode::Record:
            return "record";
        case SdkMode::Sim:
            return "sim";
    }
    return "none";
}

// Replaces whatever activity was installed before. `failShare` and `seed` matter only for `Sim`;
// the other modes ignore them.
void InstallSdkStandIn(SdkMode mode, double failShare, uint64_t seed) {
    switch (mode) {
        case SdkMode::None:
            eng::Device::SetActivity(nullptr);
            return;
        case SdkMode::Record:
            eng::Device::SetActivity(std::make_shared<eng::RecordingActivity>());
            return;
        case SdkMode::Sim:
            eng::Device::SetActivity(std::make_shared<SdkSimActivity>(failShare, seed));
            return;
    }
}

namespace {
std::function<void()>& QuitPrompt() {
    static std::function<void()> prompt;
    return prompt;
}
}  // namespace

void SetQuitPrompt(std::function<void()> prompt) {
    QuitPrompt() = std::move(prompt);
}

bool AnswerQuitGame() {
    // A copy: the prompt may set another prompt while it runs.
    std::function<void()> prompt = QuitPrompt();
    if (!prompt) return false;
    prompt();
    return true;
}

bool SdkStandInRecords() {
    // True for the simulator as well as for plain recording, since `SdkSimActivity` derives from
    // `RecordingActivity`. With no activity the cast of a null pointer gives null, hence false.
    return dynamic_cast<eng::RecordingActivity*>(eng::Device::activity().get()) != nullptr;
}

std::vector<nlohmann::json> TakeSdkCalls() {
    std::vector<nlohmann::json> out;
    auto* rec = dynamic_cast<eng::RecordingActivity*>(eng::Device::activity().get());
    // An empty result therefore means either that nothing was recorded or that the installed
    // activity does not record.
    if (!rec) return out;
    for (const auto& call : rec->TakeCalls()) out.push_back(eng::ActivityCallToJson(call));
    return out;
}

// ---- the simulated SDK ----

SdkSimActivity::SdkSimActivity(double failShare, uint64_t seed) : random_(seed) {
    // Tested before the range, because NaN compares false with both bounds and would slip through
    // the clamp. Infinity also ends up as 0 here, not as 1.
    if (!std::isfinite(failShare)) {
        eng::Debug::LogWarning("SDK stand-in: the fail share is not a number; using 0");
        failShare = 0;
    } else if (failShare < 0 || failShare > 1) {
        eng::Debug::LogWarning("SDK stand-in: the fail share lies outside 0..1; clamped");
        failShare = failShare < 0 ? 0 : 1;
    }
    failShare_ = failShare;
}

// Each call uses up one number of the seeded sequence, so adding, dropping or reordering calls
// changes which later shows fail. The draw stays below 1 and the comparison is strict: a share of
// 0 fails no show, a share of 1 fails every one.
bool SdkSimActivity::RollFailure() {
    // 53 random bits as a real in [0, 1): the same sequence on every standard library.
    const double draw = static_cast<double>(random_() >> 11) * 0x1.0p-53;
    return draw < failShare_;
}

void SdkSimActivity::Call(const std::string& method, const std::vector<eng::ActivityArg>& args) {
    // Recording comes first, so a call is kept even when `IntArg` then rejects its arguments.
    RecordingActivity::Call(method, args);

    if (method == "initRewardVideo") {
        // The preparation call carries its placement number third, unlike the show calls, which
        // carry it first. Readiness is answered without a failure roll.
        if (auto p = IntArg(method, args, 2))
            AnswerLater(kReadyDelaySeconds, "onAdReady", "40", *p);
    } else if (method == "showRewardVideo" || method == "showWaterFallRewardAd") {
        // The type string is echoed in the answer and tells the two families apart:
        // `showWaterFallRewardAd` with 3 is answered with type "140" and param "3".
        if (auto p = IntArg(method, args, 0))
            ShowFullScreen("Rewarded video", method == "showRewardVideo" ? "40" : "140", *p, true,
                           true);
    } else if (method == "showInterstitialAd" || method == "showNativeInterstitialAd") {
        if (auto p = IntArg(method, args, 0))
            ShowFullScreen("Interstitial", method == "showInterstitialAd" ? "30" : "61", *p, false,
                           true);
    } else if (method == "showWaterFallInterstitialAd") {
        // The SDK has no family code for a waterfall interstitial's close: shown, not answered.
        if (auto p = IntArg(method, args, 0)) ShowFullScreen("Interstitial", "", *p, false, false);
    } else if (method == "closeNativeInterstitialAd") {
        // `Get` rather than `Ensure`: a close request should not create the simulator object. The
        // type test keeps this call from ending a rewarded video or an interstitial of type "30".
        QVRTestAds* ads = QVRTestAds::Get();
        if (ads && ads->fullScreenUp() && ads->fullScreenType() == "61") ads->CloseFullScreenAd();
    } else if (method == "showBanner" || method == "showWaterFallBannerAd") {
        if (auto p = IntArg(method, args, 0)) ShowPlacement("Banner ad", "20", *p, false);
    } else if (method == "showNativeBanner") {
        if (auto p = IntArg(method, args, 0)) ShowPlacement("Native banner ad", "60", *p, false);
    } else if (method == "showNativePatch") {
        if (auto p = IntArg(method, args, 0)) ShowPlacement("Native patch ad", "80", *p, true);
    } else if (method == "closeBanner" || method == "closeNativeBanner" ||
               method == "closeWaterFallBannerAd") {
        // The three banner families share one strip, so any of these calls hides it, whichever
        // family put it up; the placement number is not looked at.
        if (QVRTestAds* ads = QVRTestAds::Get()) ads->HideBannerStrip();
    } else if (method == "closeNativePatch") {
        if (QVRTestAds* ads = QVRTestAds::Get()) ads->HidePatch();
    }
    // Every other call (the other preparations, icons, full videos, "jump") is only recorded;
    // the bridge hands "onQuitGame" to AnswerQuitGame whichever stand-in is installed.
}

eng::JavaString SdkSimActivity::CallString(const std::string& method,
                                           const std::vector<eng::ActivityArg>& args) {
    eng::JavaString recorded = RecordingActivity::CallString(method, args);
    if (method != "getWaterFallSetting" || args.size() != 2) return recorded;
    const int* which = std::get_if<int>(&args[0]);
    const int* type = std::get_if<int>(&args[1]);
    if (!which || !type) return recorded;
    // For example, arguments (0, 4) give "waterfall-adid-4" and (1, 4) give "waterfall-openid-4";
    // any other first value returns the base class's result.
    if (*which == 0) return "waterfall-adid-" + std::to_string(*type);
    if (*which == 1) return "waterfall-openid-" + std::to_string(*type);
    return recorded;
}

// The failure roll is evaluated before the check for an ad already up, so a request refused for
// that reason still uses up a random number.
void SdkSimActivity::ShowFullScreen(const char* label, const std::string& type, int param,
                                    bool rewarded, bool answerClose) {
    QVRTestAds* ads = QVRTestAds::Ensure();
    // A failed show, or one while another full-screen ad is up, is answered with a failure.
    if (RollFailure() || ads->fullScreenUp()) {
        if (answerClose) AnswerLater(kAnswerDelaySeconds, "onAdFailed", type, param);
        return;
    }
    QVRTestAds::FullScreenAd ad;
    ad.label = label;
    ad.type = type;
    ad.countdownSeconds = rewarded ? kRewardCountdownSeconds : 0;
    // Only an interstitial on the headless platform gets an auto-close time; a rewarded video gets
    // 0 there as well.
    ad.autoCloseSeconds = !rewarded && Headless() ? kHeadlessInterstitialSeconds : 0;
    // Captures by value because the ad ends long after this call returns, when the `type`
    // reference may dangle. The answer goes out at once when the ad ends, without the delay used
    // for failures.
    ad.onEnd = [type, param, rewarded, answerClose](bool countdownDone) {
        if (!answerClose) return;
        // A rewarded video left before its countdown is done reports a failure, so the reward is
        // not granted. For an interstitial the flag makes no difference.
        if (rewarded)
            SendAnswer(countdownDone ? "onAdComplete" : "onAdFailed", type, param);
        else
            SendAnswer("onAdClose", type, param);
    };
    ads->ShowFullScreen(std::move(ad));
}

void SdkSimActivity::ShowPlacement(const char* label, const std::string& type, int param,
                                   bool patch) {
    QVRTestAds* ads = QVRTestAds::Ensure();
    if (RollFailure()) {
        AnswerLater(kAnswerDelaySeconds, "onAdFailed", type, param);
        return;
    }
    if (patch) {
        ads->ShowPatch(label);
        AnswerLater(kAnswerDelaySeconds, "onAdShow", type, param);
        return;
    }
    // A banner comes up with its answer, as a loaded one does, at its placement's height; a
    // close that comes first cancels it (no strip, no answer).
    const uint64_t closes = ads->bannerCloses();
    ads->After(kAnswerDelaySeconds, [label = std::string(label), type, param, closes] {
        QVRTestAds* now = QVRTestAds::Get();
        if (!now || now->bannerCloses() != closes) return;
        now->ShowBannerStrip(label, QVRBannerArea::PlacementHeightPixels(param));
        SendAnswer("onAdShow", type, param);
    });
}
