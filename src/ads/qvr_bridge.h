// QVRBridge: the only place that talks to the native ad SDK. Outgoing calls go by Java method
// name to the Android activity (absent off Android: nothing happens); incoming messages arrive
// as named-method messages to this object, renamed "SDKManager", and become typed events.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/device/android_activity.h"

class QVRBridge : public eng::Component {
  public:
    /// The two texts returned by `getWaterFallSetting` (none: Java null, or no activity).
    struct param {
        eng::JavaString adid;
        eng::JavaString openid;
    };

    static inline bool isLoad = false;  // process-wide: one bridge per run
    /// Forgets the process-wide state (a new runtime): clears `isLoad`, the banner area
    /// (QVRBannerArea) the bridge reports to and the desktop's quit prompt (SetQuitPrompt).
    static void ResetStatics();
    bool isRequestReward = false;
    int32_t errorLoadBannerCount = 0;
    bool isComplete = false;

    // Events; handlers take the placement number as decimal text (ShowToast: the message).
    eng::Event<const std::string&> RewardCompleteCallBack;
    eng::Event<const std::string&> RewardFailCallBack;
    eng::Event<const std::string&> IsRewardAdAvaliable;
    eng::Event<const std::string&> NativeBannerCloseCallBack;
    eng::Event<const std::string&> NativeInterstitialCloseCallBack;
    eng::Event<const std::string&> NativePatchCloseCallBack;
    eng::Event<const std::string&> InterstitialCloseCallBack;
    eng::Event<const std::string&> ShowToast;

    void Awake() override;

    // Outgoing calls (Java method names and argument orders are fixed by the SDK). A text that
    // is missing (none) reaches Java as null.
    void InitBanner(const eng::JavaString& adId, const eng::JavaString& openId, int32_t param,
                    int32_t limit);
    void ShowBanner(int32_t param);
    void CloseBanner(int32_t param);
    void InitInterstitialAd(const eng::JavaString& adId, const eng::JavaString& openId,
                            int32_t param, int32_t limit);
    void ShowInterstitialAd(int32_t param);
    void InitRewardVideo(const eng::JavaString& adId, const eng::JavaString& openId, int32_t param,
                         int32_t limit);
    void ShowRewardVideo(int32_t param);
    void InitNativeBanner(const eng::JavaString& adId, const eng::JavaString& openId, int32_t param,
                          int32_t limit);
    void ShowNativeBanner(int32_t param);
    void CloseNativeBanner(int32_t param);
    void InitNativePatch(const eng::JavaString& adId, const eng::JavaString& openId, int32_t param,
                         int32_t limit);
    void ShowNativePatch(int32_t param);
    void CloseNativePatch(int32_t param);
    void InitNativeInterstitialAd(const eng::JavaString& adId, const eng::JavaString& openId,
                                  int32_t param, int32_t limit);
    void ShowNativeInterstitialAd(int32_t param);
    void CloseNativeInterstitialAd(int32_t param);
    void InitSpecAd(const eng::JavaString& adId, const eng::JavaString& openId, int32_t param,
                    int32_t limit);
    void ShowSpecAd(int32_t param);
    void InitFallsBanner(int32_t param, int32_t limit);
    void InitFallsInterstitial(int32_t param, int32_t limit);
    void InitFallsRewardVideo(int32_t param, int32_t limit);
    void ShowFallsBanner(int32_t param);
    void CloseFallsBanner(int32_t param);
    void ShowFallsInterstitial(int32_t param);
    void ShowFallsRewardVideo(int32_t param);
    void InitFullVideo(const eng::JavaString& adId, const eng::JavaString& openId, int32_t param,
                       int32_t limit);
    void ShowFullVideo(int32_t param);
    /// "onQuitGame" on the activity, then the desktop stand-in's answer (AnswerQuitGame).
    void OnQuitGame();
    void MoreGame();
    param getWaterFallSetting(int32_t type);

    // Incoming messages (also registered as named-method messages in Awake).
    void onAdReady(const std::string& json);
    void onAdShow(const std::string& json);
    void onAdComplete(const std::string& json);
    void onAdClose(const std::string& json);
    void onAdFailed(const std::string& json);
    void onAdClick();

  private:
    eng::Routine ErrorShowBanner();
};
