// The desktop stand-in for the native ad SDK, chosen on the command line (`--sdk none|record|sim`,
// `--sdk-fail P`): no activity at all, an activity that records every call, or one that records
// and also answers like an SDK, with placeholder ads drawn by QVRTestAds.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/device/android_activity.h"

enum class SdkMode { None, Record, Sim };

/// "none", "record" or "sim"; none for anything else.
std::optional<SdkMode> ParseSdkMode(std::string_view name);
const char* SdkModeName(SdkMode mode);

/// Sets the engine's activity for `mode`: none, a RecordingActivity, or an SdkSimActivity whose
/// shows fail with the share `failShare` (0..1; clamped, a non-finite value counts as 0), drawn
/// from its own random source seeded with `seed`. Call it after the runtime has been made: a
/// new runtime clears the activity.
void InstallSdkStandIn(SdkMode mode, double failShare = 0, uint64_t seed = 0);

/// The native side's answer to the bridge's "onQuitGame" where that side is this program's own
/// (the desktop window and headless runs, whichever stand-in is installed, none included): a
/// phone asks whether to quit, and so does `prompt`, which the session sets to the game's own
/// question. Empty (the default; the browser, where a page cannot close itself): the call
/// changes nothing. QVRBridge::ResetStatics clears it.
void SetQuitPrompt(std::function<void()> prompt);
/// Answers an "onQuitGame" call: runs the prompt; false when there is none.
bool AnswerQuitGame();

/// Whether the current activity records its calls (record and sim).
bool SdkStandInRecords();
/// The calls made on the recording activity since the last take, as {"method", "args"}
/// objects (a Java null argument as JSON null), oldest first; empty when nothing records.
std::vector<nlohmann::json> TakeSdkCalls();

/// An activity that records every call like RecordingActivity and answers like the native SDK:
///  - initRewardVideo: onAdReady "40" 1 s later (initWaterFallRewardAd: no report);
///  - showRewardVideo / showWaterFallRewardAd: a full-screen ad with a 5 s countdown, then
///    onAdComplete "40" / "140"; closed early: onAdFailed;
///  - showInterstitialAd / showNativeInterstitialAd: a full-screen ad until closed (by itself
///    after 3 s on the headless platform), then onAdClose "30" / "61";
///    showWaterFallInterstitialAd is shown the same way and not answered;
///  - showBanner / showWaterFallBannerAd, showNativeBanner: shortly after, a strip along the
///    bottom of the screen, the whole width and as tall as the placement's banner height
///    (QVRBannerArea: its hint, else 50 dp), with onAdShow "20" / "20" / "60"; a close call
///    hides it, or cancels a show not yet answered;
///  - showNativePatch: a placeholder at once and onAdShow "80" shortly after; the close call
///    hides it;
///  - a show that fails (the fail share, or a full-screen ad already up) answers onAdFailed
///    with its code shortly after and shows nothing;
///  - getWaterFallSetting(which, type): "waterfall-adid-<type>" (which 0),
///    "waterfall-openid-<type>" (which 1), else "".
/// Answers are messages to "SDKManager" sent between frames, on real-time timers of QVRTestAds.
class SdkSimActivity : public eng::RecordingActivity {
  public:
    static constexpr double kReadyDelaySeconds = 1.0;            // init → ready, real time
    static constexpr double kAnswerDelaySeconds = 0.5;           // show → shown/failed, real time
    static constexpr double kRewardCountdownSeconds = 5.0;       // real time
    static constexpr double kHeadlessInterstitialSeconds = 3.0;  // real time

    SdkSimActivity(double failShare, uint64_t seed);

    void Call(const std::string& method, const std::vector<eng::ActivityArg>& args) override;
    eng::JavaString CallString(const std::string& method,
                               const std::vector<eng::ActivityArg>& args) override;

    double failShare() const { return failShare_; }

  private:
    /// One draw of the fail share: true for a show that is to fail.
    bool RollFailure();
    void ShowFullScreen(const char* label, const std::string& type, int param, bool rewarded,
                        bool answerClose);
    void ShowPlacement(const char* label, const std::string& type, int param, bool patch);

    double failShare_;
    std::mt19937_64 random_;
};
