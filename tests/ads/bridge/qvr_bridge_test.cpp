// The bridge: its start-up, every outgoing SDK call, every incoming message and the state that
// links them (pending reward, completed reward, banner retries).
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "ads/bridge/bridge_fixture.h"
#include "ads/sdk_standin.h"
#include "engine/core/time.h"

namespace {

using Call = eng::RecordingActivity::CallRecord;

// ---- start-up ----

using BridgeStartup = BridgeFixture;

TEST_F(BridgeStartup, RenamesItselfKeepsAcrossLoadsAndReceivesMessages) {
    QVRBridge* b = MakeBridge();
    EXPECT_EQ(b->gameObject()->name(), "SDKManager");
    EXPECT_TRUE(QVRBridge::isLoad);
    EXPECT_EQ(b->gameObject()->scene(), eng::SceneManager::DontDestroyScene());
    Deliver("onAdReady", Json("40", "12"));
    EXPECT_EQ(raised, (std::vector<Raised>{{"IsRewardAdAvaliable", "12"}}));
}

TEST_F(BridgeStartup, ASecondBridgeDestroysItselfAndTheFirstKeepsAnswering) {
    QVRBridge* first = MakeBridge();
    // The Ref turns false once its object is destroyed, which lets the test watch the second
    // bridge go without holding a dangling pointer.
    eng::Ref<eng::GameObject> second = eng::GameObject::Create("QVRAdBridge");
    second->AddComponent<QVRBridge>();
    EXPECT_EQ(second->name(), "SDKManager");  // renamed before it sees the bridge is loaded
    // The second bridge only asks for its destruction while it is being added; the object still
    // has a name on the line above and is gone after one frame.
    runner.Frames(1);
    EXPECT_FALSE(second);
    ASSERT_NE(eng::GameObject::Find("SDKManager"), nullptr);
    EXPECT_EQ(eng::GameObject::Find("SDKManager"), first->gameObject());
    Deliver("onAdReady", Json("40", "3"));
    EXPECT_EQ(raised, (std::vector<Raised>{{"IsRewardAdAvaliable", "3"}}));
}

// ---- outgoing calls ----

using BridgeCalls = BridgeFixture;

// One bridge method with the exact record it has to leave: the Java method name and the arguments
// in order, with their types. The label in `what` only serves the failure trace.
struct OutgoingCase {
    const char* what;
    std::function<void(QVRBridge&)> call;
    Call expected;
};

TEST_F(BridgeCalls, EveryCallUsesItsJavaMethodAndArgumentOrder) {
    // Neighbouring arguments differ wherever a swap could go unnoticed, such as 11 for the number
    // and 2 for the one after it. Some Java names do not follow the bridge's: ShowFallsBanner
    // calls showWaterFallBannerAd, and MoreGame calls jump with a fixed 3. The smallest int is
    // written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    const OutgoingCase cases[] = {
        {"InitBanner",
         [](QVRBridge& b) { b.InitBanner("id", "open", 11, 2); },
         {"initBanner", {"id", "open", 11, 2}}},
        {"ShowBanner", [](QVRBridge& b) { b.ShowBanner(11); }, {"showBanner", {11}}},
        {"CloseBanner", [](QVRBridge& b) { b.CloseBanner(11); }, {"closeBanner", {11}}},
        {"InitInterstitialAd",
         [](QVRBridge& b) { b.InitInterstitialAd("i", "o", 12, 3); },
         {"initInterstitialAd", {"i", "o", 12, 3}}},
        {"ShowInterstitialAd",
         [](QVRBridge& b) { b.ShowInterstitialAd(12); },
         {"showInterstitialAd", {12}}},
        {"InitRewardVideo",
         [](QVRBridge& b) { b.InitRewardVideo("r", "o", 13, 4); },
         {"initRewardVideo", {"r", "o", 13, 4}}},
        {"ShowRewardVideo", [](QVRBridge& b) { b.ShowRewardVideo(13); }, {"showRewardVideo", {13}}},
        {"InitNativeBanner",
         [](QVRBridge& b) { b.InitNativeBanner("NativeBannerA_1", "o", 14, 1); },
         {"initNativeBanner", {"NativeBannerA_1", "o", 14, 1}}},
        {"ShowNativeBanner",
         [](QVRBridge& b) { b.ShowNativeBanner(14); },
         {"showNativeBanner", {14}}},
        {"CloseNativeBanner",
         [](QVRBridge& b) { b.CloseNativeBanner(14); },
         {"closeNativeBanner", {14}}},
        {"InitNativePatch",
         [](QVRBridge& b) { b.InitNativePatch("p", "o", 15, 0); },
         {"initNativePatch", {"p", "o", 15, 0}}},
        {"ShowNativePatch", [](QVRBridge& b) { b.ShowNativePatch(15); }, {"showNativePatch", {15}}},
        {"CloseNativePatch",
         [](QVRBridge& b) { b.CloseNativePatch(15); },
         {"closeNativePatch", {15}}},
        {"InitNativeInterstitialAd",
         [](QVRBridge& b) { b.InitNativeInterstitialAd("n", "o", 16, 5); },
         {"initNativeInterstitialAd", {"n", "o", 16, 5}}},
        {"ShowNativeInterstitialAd",
         [](QVRBridge& b) { b.ShowNativeInterstitialAd(16); },
         {"showNativeInterstitialAd", {16}}},
        {"CloseNativeInterstitialAd",
         [](QVRBridge& b) { b.CloseNativeInterstitialAd(16); },
         {"closeNativeInterstitialAd", {16}}},
        {"InitSpecAd",
         [](QVRBridge& b) { b.InitSpecAd("s", "o", 17, 6); },
         {"initSpecAd", {"s", "o", 17, 6}}},
        {"ShowSpecAd", [](QVRBridge& b) { b.ShowSpecAd(17); }, {"showSpecAd", {17}}},
        {"ShowFallsBanner",
         [](QVRBridge& b) { b.ShowFallsBanner(18); },
         {"showWaterFallBannerAd", {18}}},
        {"CloseFallsBanner",
         [](QVRBridge& b) { b.CloseFallsBanner(18); },
         {"closeWaterFallBannerAd", {18}}},
        {"ShowFallsInterstitial",
         [](QVRBridge& b) { b.ShowFallsInterstitial(19); },
         {"showWaterFallInterstitialAd", {19}}},
        {"ShowFallsRewardVideo",
         [](QVRBridge& b) { b.ShowFallsRewardVideo(20); },
         {"showWaterFallRewardAd", {20}}},
        {"InitFullVideo",
         [](QVRBridge& b) { b.InitFullVideo("f", "o", 21, 7); },
         {"initFullVideo", {"f", "o", 21, 7}}},
        {"ShowFullVideo", [](QVRBridge& b) { b.ShowFullVideo(21); }, {"showFullVideo", {21}}},
        {"OnQuitGame", [](QVRBridge& b) { b.OnQuitGame(); }, {"onQuitGame", {}}},
        {"MoreGame", [](QVRBridge& b) { b.MoreGame(); }, {"jump", {3}}},
        {"negative number",
         [](QVRBridge& b) { b.ShowBanner(-2147483647 - 1); },
         {"showBanner", {-2147483647 - 1}}},
        // A missing text is a Java null, not an empty String; an empty text stays empty.
        {"missing id",
         [](QVRBridge& b) { b.InitBanner(std::nullopt, "open", 11, 2); },
         {"initBanner", {nullptr, "open", 11, 2}}},
        {"missing open id",
         [](QVRBridge& b) { b.InitRewardVideo("r", std::nullopt, 13, 4); },
         {"initRewardVideo", {"r", nullptr, 13, 4}}},
        {"both missing",
         [](QVRBridge& b) { b.InitSpecAd(std::nullopt, std::nullopt, 17, 6); },
         {"initSpecAd", {nullptr, nullptr, 17, 6}}},
        {"empty id",
         [](QVRBridge& b) { b.InitInterstitialAd("", "", 12, 3); },
         {"initInterstitialAd", {"", "", 12, 3}}},
    };
    auto activity = Record();
    QVRBridge* b = MakeBridge();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.call(*b);
        // TakeCalls also empties the record, so each case is compared with its own call alone, and
        // an extra call would fail it just as a missing one would.
        EXPECT_EQ(activity->TakeCalls(), std::vector<Call>{c.expected});
    }
}

/// Answers getWaterFallSetting by its arguments, so that adid and openid can be told apart;
/// with `nullOpenId` the open id comes back as a Java null.
class WaterfallSettings : public eng::RecordingActivity {
  public:
    // Set this before the bridge asks; it affects only questions whose first argument is 1, so the
    // ad id still comes back as a text.
    bool nullOpenId = false;
    eng::JavaString CallString(const std::string& method,
                               const std::vector<eng::ActivityArg>& args) override {
        // The base method is called for its record only and its answer is dropped. Without this
        // line the settings questions would be missing from TakeCalls.
        RecordingActivity::CallString(method, args);
        if (nullOpenId && std::get<int>(args[0]) == 1) return std::nullopt;
        // The first argument picks the text and the second is the type, so {0, 4} is answered with
        // "adid-4" and {1, 4} with "openid-4". Both have to be ints, since std::get throws on any
        // other kind.
        return (std::get<int>(args[0]) == 0 ? "adid-" : "openid-") +
               std::to_string(std::get<int>(args[1]));
    }
};

TEST_F(BridgeCalls, WaterfallPreparationsReadTheirTextsFromTheSettings) {
    struct Case {
        const char* method;
        // The type the bridge asks the settings for. It is fixed by the kind of ad, 1 for banner,
        // 2 for interstitial and 4 for rewarded video, and is not taken from the caller's
        // arguments.
        int type;
        std::function<void(QVRBridge&)> call;
    };
    const Case cases[] = {
        {"initWaterFallBannerAd", 1, [](QVRBridge& b) { b.InitFallsBanner(31, 2); }},
        {"initWaterFallInterstitialAd", 2, [](QVRBridge& b) { b.InitFallsInterstitial(31, 2); }},
        {"initWaterFallRewardAd", 4, [](QVRBridge& b) { b.InitFallsRewardVideo(31, 2); }},
    };
    auto activity = std::make_shared<WaterfallSettings>();
    eng::Device::SetActivity(activity);
    QVRBridge* b = MakeBridge();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        c.call(*b);
        const std::string t = std::to_string(c.type);
        // Both questions have to come before the preparation, which carries their answers. For the
        // banner that gives "adid-1" and "openid-1", followed by the caller's 31 and 2 unchanged.
        EXPECT_EQ(activity->TakeCalls(), (std::vector<Call>{
                                             {"getWaterFallSetting", {0, c.type}},
                                             {"getWaterFallSetting", {1, c.type}},
                                             {c.method, {"adid-" + t, "openid-" + t, 31, 2}},
                                         }));
    }
}

TEST_F(BridgeCalls, ANullWaterfallSettingIsPassedOnAsNull) {
    auto activity = std::make_shared<WaterfallSettings>();
    activity->nullOpenId = true;
    eng::Device::SetActivity(activity);
    QVRBridge* b = MakeBridge();
    EXPECT_EQ(b->getWaterFallSetting(1).openid, std::nullopt);
    // The direct question above left two records. They are dropped here so that the next
    // comparison concerns InitFallsBanner alone.
    activity->TakeCalls();
    b->InitFallsBanner(31, 2);
    // The two settings questions are recorded first, so the preparation is the last entry.
    EXPECT_EQ(activity->TakeCalls().back(),
              (Call{"initWaterFallBannerAd", {"adid-1", nullptr, 31, 2}}));
}

TEST_F(BridgeCalls, GetWaterFallSettingAsksForTheIdThenTheOpenId) {
    auto activity = std::make_shared<WaterfallSettings>();
    eng::Device::SetActivity(activity);
    QVRBridge::param p = MakeBridge()->getWaterFallSetting(4);
    EXPECT_EQ(p.adid, "adid-4");
    EXPECT_EQ(p.openid, "openid-4");
}

TEST_F(BridgeCalls, WithoutAnActivityNothingHappens) {
    eng::Device::SetActivity(nullptr);
    QVRBridge* b = MakeBridge();
    // This one call would normally ask for two settings and then prepare the ad, so it covers both
    // the answering and the plain kind of call without an activity.
    b->InitFallsRewardVideo(1, 1);
    b->ShowRewardVideo(1);
    b->MoreGame();
    QVRBridge::param p = b->getWaterFallSetting(1);
    // A missing activity gives no text at all, unlike a recording one, whose answer is an empty
    // text.
    EXPECT_EQ(p.adid, std::nullopt);  // nothing comes back
    EXPECT_EQ(p.openid, std::nullopt);
    EXPECT_TRUE(b->isRequestReward);  // the bridge's own state still follows the request
}

TEST_F(BridgeCalls, CloseFallsBannerLogsBeforeTheCall) {
    auto activity = Record();
    MakeBridge()->CloseFallsBanner(5);
    EXPECT_EQ(LogLinesWith("关闭banner"), std::vector<std::string>{"关闭banner"});
    EXPECT_EQ(activity->calls().size(), 1u);
}

TEST_F(BridgeCalls, OnlyShowRewardVideoMarksARewardRequested) {
    Record();
    QVRBridge* b = MakeBridge();
    // The waterfall show reaches the SDK but leaves the flag off. The flag decides whether a later
    // rewarded failure is reported to the player, so the two shows differ in more than their Java
    // method.
    b->ShowFallsRewardVideo(5);
    EXPECT_FALSE(b->isRequestReward);
    b->ShowRewardVideo(5);
    EXPECT_TRUE(b->isRequestReward);
}

TEST_F(BridgeCalls, OnQuitGameAsksTheDesktopsPromptWhicheverStandInIsInstalled) {
    // The desktop's native side is its stand-in, none included: each back key asks once, and a
    // recording stand-in still sees the SDK's call.
    for (SdkMode mode : {SdkMode::None, SdkMode::Record, SdkMode::Sim}) {
        SCOPED_TRACE(SdkModeName(mode));
        InstallSdkStandIn(mode);
        int asked = 0;
        // The prompt keeps a reference to this round's counter, so it has to be forgotten before
        // the round ends; ResetStatics below does that.
        SetQuitPrompt([&asked] { ++asked; });
        QVRBridge* b = MakeBridge();
        b->OnQuitGame();
        b->OnQuitGame();
        EXPECT_EQ(asked, 2);
        std::vector<std::string> methods;
        for (const auto& c : TakeSdkCalls()) methods.push_back(c["method"]);
        EXPECT_EQ(methods, mode == SdkMode::None ? std::vector<std::string>{}
                                                 : std::vector<std::string>(2, "onQuitGame"));
        // A new runtime forgets the prompt: without one (the browser) the call asks nothing.
        QVRBridge::ResetStatics();
        b->OnQuitGame();
        EXPECT_EQ(asked, 2);
        // The answer is false because the prompt was forgotten, which tells the caller that nobody
        // was asked.
        EXPECT_FALSE(AnswerQuitGame());
        // Destroy takes effect with the next frame, so one frame is run before the next round
        // makes its own bridge.
        eng::Destroy(b->gameObject());
        runner.Frames(1);
    }
    // The last round leaves the simulated SDK installed. Removing it keeps later tests from
    // starting with an activity they did not ask for.
    eng::Device::SetActivity(nullptr);
}

// ---- incoming messages ----

using BridgeMessages = BridgeFixture;

struct IncomingCase {
    const char* method;
    const char* type;
    std::vector<Raised> expected;  // with the param "7"
};

TEST_F(BridgeMessages, EachMessageAndFamilyRaisesItsEvent) {
    // The families are not handled alike by every message: "140" counts as rewarded for
    // onAdComplete but raises nothing for onAdReady. For "60", "80", "61" and "30" a failure
    // raises the same event as a close, so whoever waits for the ad to end is released either way.
    const IncomingCase cases[] = {
        {"onAdReady", "40", {{"IsRewardAdAvaliable", "7"}}},
        {"onAdReady", "20", {}},
        {"onAdReady", "140", {}},
        {"onAdShow", "40", {}},
        {"onAdComplete", "40", {{"RewardComplete", "7"}}},
        {"onAdComplete", "140", {{"RewardComplete", "7"}}},
        {"onAdComplete", "30", {}},
        {"onAdClose", "60", {{"NativeBannerClose", "7"}}},
        {"onAdClose", "80", {{"NativePatchClose", "7"}}},
        {"onAdClose", "61", {{"NativeInterstitialClose", "7"}}},
        {"onAdClose", "30", {{"InterstitialClose", "7"}}},
        {"onAdClose", "40", {}},
        {"onAdClose", "20", {}},
        {"onAdFailed", "60", {{"NativeBannerClose", "7"}}},
        {"onAdFailed", "80", {{"NativePatchClose", "7"}}},
        {"onAdFailed", "61", {{"NativeInterstitialClose", "7"}}},
        {"onAdFailed", "30", {{"InterstitialClose", "7"}}},
        {"onAdFailed", "140", {}},  // no ShowRewardVideo before
        {"onAdFailed", "99", {}},
        {"onAdClick", "40", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.type);
        raised.clear();
        QVRBridge* b = MakeBridge();
        Deliver(c.method, Json(c.type, "7"));
        EXPECT_EQ(raised, c.expected);
        // Only an accepted completion sets the flag. onAdComplete with "30" is a known message
        // with an unsuitable family and leaves it false.
        EXPECT_EQ(b->isComplete, std::string(c.method) == "onAdComplete" && !c.expected.empty());
        // A new bridge per case keeps state from leaking: the flag set by a completion would
        // otherwise swallow the later onAdClose "60" case.
        eng::DestroyImmediate(b->gameObject());
        QVRBridge::ResetStatics();
    }
}

TEST_F(BridgeMessages, TheWholeInt32RangeOfNumbersIsPassedOn) {
    MakeBridge();
    // The largest and smallest int32 values have to arrive digit for digit; one step further out
    // on either side, the message is refused.
    Deliver("onAdClose", Json("30", "2147483647"));
    Deliver("onAdClose", Json("30", "-2147483648"));
    Deliver("onAdClose",
            R"({"param":"0","type":"30","extra":[1,2]})");  // order and extras do not matter
    EXPECT_EQ(raised, (std::vector<Raised>{{"InterstitialClose", "2147483647"},
                                           {"InterstitialClose", "-2147483648"},
                                           {"InterstitialClose", "0"}}));
}

TEST_F(BridgeMessages, ACompletedVideoSwallowsTheNextNativeBannerCloseOnly) {
    QVRBridge* b = MakeBridge();
    Deliver("onAdComplete", Json("40", "5"));
    ASSERT_TRUE(b->isComplete);
    raised.clear();
    // The completion left isComplete set. The first native banner close clears the flag instead of
    // raising its event, so the second one, with the flag down, is reported as usual.
    Deliver("onAdClose", Json("60", "9"));
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(b->isComplete);
    Deliver("onAdClose", Json("60", "9"));
    EXPECT_EQ(raised, (std::vector<Raised>{{"NativeBannerClose", "9"}}));
}

TEST_F(BridgeMessages, ACompletedVideoDoesNotSwallowANativeBannerFailure) {
    MakeBridge();
    Deliver("onAdComplete", Json("40", "5"));
    raised.clear();
    // A failure raises the same NativeBannerClose event as a close but does not look at
    // isComplete, so it gets through even right after a completed video.
    Deliver("onAdFailed", Json("60", "9"));
    EXPECT_EQ(raised, (std::vector<Raised>{{"NativeBannerClose", "9"}}));
}

TEST_F(BridgeMessages, ARewardFailureBeforeAnyRequestDoesNothing) {
    QVRBridge* b = MakeBridge();
    // Without a request the failure is dropped whole: no toast, no RewardFail, and the flag is not
    // switched on by the message.
    Deliver("onAdFailed", Json("40", "5"));
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(b->isRequestReward);
}

TEST_F(BridgeMessages, EveryFailureWhileARewardIsRequestedToastsAndFails) {
    Record();
    QVRBridge* b = MakeBridge();
    b->ShowRewardVideo(5);
    Deliver("onAdFailed", Json("40", "5"));
    // A failure does not end the request, so this second one is reported too. Its number 6 was
    // never requested: the bridge checks only that some request is pending and passes on the
    // number it was given.
    Deliver("onAdFailed", Json("140", "6"));
    EXPECT_EQ(raised, (std::vector<Raised>{{"ShowToast", "Advertisement request failed"},
                                           {"RewardFail", "5"},
                                           {"ShowToast", "Advertisement request failed"},
                                           {"RewardFail", "6"}}));
    // Only a completion clears the flag; a failure leaves it set.
    EXPECT_TRUE(b->isRequestReward);
}

TEST_F(BridgeMessages, TheToastWordingFollowsTheSystemLanguage) {
    const std::pair<eng::SystemLanguage, const char*> cases[] = {
        {eng::SystemLanguage::English, "Advertisement request failed"},
        {eng::SystemLanguage::ChineseSimplified, "广告加载失败"},
        {eng::SystemLanguage::French, "广告加载失败"},
        {eng::SystemLanguage::Unknown, "广告加载失败"},
    };
    QVRBridge* b = MakeBridge();
    // One request serves all four languages, because the flag survives each failure. There is no
    // need for a recording activity here, as the bridge sets its flag without one.
    b->ShowRewardVideo(5);
    for (const auto& [language, toast] : cases) {
        raised.clear();
        // The language is set after the bridge was made and changes between failures, so it has to
        // be read each time a toast is raised, not once at start-up.
        eng::Device::SetSystemLanguage(language);
        Deliver("onAdFailed", Json("40", "5"));
        ASSERT_FALSE(raised.empty());
        // The toast comes before RewardFail, so it is the first event of each failure.
        EXPECT_EQ(raised.front(), (Raised{"ShowToast", toast}));
    }
}

TEST_F(BridgeMessages, AWaterfallShowAloneDoesNotMakeItsFailureReported) {
    Record();
    QVRBridge* b = MakeBridge();
    b->ShowFallsRewardVideo(8);
    // The same message raises a toast and RewardFail after ShowRewardVideo; here no request is
    // pending, so it is dropped.
    Deliver("onAdFailed", Json("140", "8"));
    EXPECT_TRUE(raised.empty());
}

TEST_F(BridgeMessages, ACompletionEndsTheRequest) {
    Record();
    QVRBridge* b = MakeBridge();
    b->ShowRewardVideo(5);
    // The completion is of the waterfall family although the request came from ShowRewardVideo.
    // Either rewarded code ends the request, and a failure that arrives afterwards is no longer
    // reported.
    Deliver("onAdComplete", Json("140", "5"));
    EXPECT_FALSE(b->isRequestReward);
    raised.clear();
    Deliver("onAdFailed", Json("40", "5"));
    EXPECT_TRUE(raised.empty());
}

// ---- banner retries ----

using BridgeBannerRetry = BridgeFixture;

TEST_F(BridgeBannerRetry, AFailureRetriesOneSecondOfRealTimeLater) {
    QVRBridge* b = MakeBridge();
    eng::Time::SetTimeScale(0);  // the wait is real time: a paused game does not hold it
    Deliver("onAdFailed", Json("20", "4"));
    // The two waits, 0.9 and then 0.2 seconds, enclose the one-second mark. The count and the log
    // line belong to the moment the retry runs, not to the arrival of the failure.
    runner.Seconds(0.9);
    EXPECT_EQ(b->errorLoadBannerCount, 0);
    EXPECT_TRUE(LogLinesWith("Banner广告").empty());
    runner.Seconds(0.2);
    EXPECT_EQ(b->errorLoadBannerCount, 1);
    EXPECT_EQ(LogLinesWith("Banner广告"),
              std::vector<std::string>{"Banner广告加载错误---ErrorLodeCount----1"});
}

TEST_F(BridgeBannerRetry, TwoRetriesInARowThenNoneUntilABannerIsShown) {
    QVRBridge* b = MakeBridge();
    for (int i = 0; i < 3; ++i) {
        Deliver("onAdFailed", Json("20", "4"));
        // A second and a half lets each retry run before the next failure arrives, so each failure
        // meets the updated count: 0, then 1, then 2, and the third starts nothing.
        runner.Seconds(1.5);
    }
    EXPECT_EQ(b->errorLoadBannerCount, 2);
    EXPECT_EQ(LogLinesWith("Banner广告"),
              (std::vector<std::string>{"Banner广告加载错误---ErrorLodeCount----1",
                                        "Banner广告加载错误---ErrorLodeCount----2"}));
    // A shown banner sets the count back to 0, so the next failure is retried again and counted as
    // the first.
    Deliver("onAdShow", Json("20", "4"));
    EXPECT_EQ(b->errorLoadBannerCount, 0);
    Deliver("onAdFailed", Json("20", "4"));
    runner.Seconds(1.5);
    EXPECT_EQ(b->errorLoadBannerCount, 1);
}

TEST_F(BridgeBannerRetry, EachReportBeforeTheWaitEndsStartsItsOwnRetry) {
    QVRBridge* b = MakeBridge();
    Deliver("onAdFailed", Json("20", "4"));
    Deliver("onAdFailed", Json("20", "4"));
    // The limit is checked when a failure arrives, but the count grows only when its wait is over.
    // All three arrive while the count is still 0, so all three retries run and the count reaches
    // 3, beyond the two that failures in a row are allowed.
    Deliver("onAdFailed", Json("20", "4"));
    runner.Seconds(1.5);
    EXPECT_EQ(b->errorLoadBannerCount, 3);
}

TEST_F(BridgeBannerRetry, AnotherFamilysShowDoesNotResetTheCount) {
    QVRBridge* b = MakeBridge();
    // The count is set by hand to the limit, so a reset by the native banner family would be plain
    // to see; only code "20" may clear it.
    b->errorLoadBannerCount = 2;
    Deliver("onAdShow", Json("60", "4"));
    EXPECT_EQ(b->errorLoadBannerCount, 2);
}

}  // namespace
