// The scheduler's start-up and preparation: the objects it makes, the SDK preparation call of
// every placement kind with its prepared id, the sharing rule, and the records built from the
// assets and found by key.
#include "scheduler_fixture.h"

namespace schedtest {
namespace {

using QVRType::ShowAdType;

class PreparationTest : public SchedulerTest {};

TEST_F(PreparationTest, StartUpMakesTheBridgeAndToolsAndSurvivesSceneLoads) {
    // Start brings the scheduler through its start-up, so the bridge and the tools object can be
    // checked at once without running a frame.
    QVRVelkAdManager* m = Start(Channel::OPPO);
    EXPECT_EQ(QVRVelkAdManager::Get(), m);
    EXPECT_TRUE(m->isLoad);
    ASSERT_TRUE(m->bridge());
    EXPECT_EQ(m->bridge()->gameObject()->name(), "SDKManager");
    ASSERT_TRUE(m->qvrToolsObj);
    EXPECT_TRUE(m->qvrToolsObj->GetComponent<QVRTools>());
    // This line carries the scheduler's own prefix, which is written while isLog is on, so
    // Start(channel) runs with the log switched on.
    EXPECT_TRUE(HasLineContaining(TakeLogs(), "qvr:::current channel:OPPO"));

    eng::SceneManager::LoadScene("Menu");
    // The frames let the scene change finish. The same pointer from Get afterwards shows that the
    // scheduler was neither destroyed nor replaced.
    runner.Frames(2);
    EXPECT_EQ(QVRVelkAdManager::Get(), m);
}

TEST_F(PreparationTest, ASecondSchedulerDestroysItselfAndPreparesNothing) {
    Place(Channel::OPPO, "v", Placement(InitAdType::initRewardVideo, "v", "rv", 5));
    QVRVelkAdManager* first = Start(Channel::OPPO);
    // Clears the first scheduler's preparation call. Without this the empty check below could not
    // tell whether the second one had prepared the same asset.
    activity->TakeCalls();
    // Held as a Ref because the object is about to be destroyed: the Ref then tests false, whereas
    // a raw pointer would dangle.
    eng::Ref<QVRVelkAdManager> second = Start(Channel::OPPO);
    // The second scheduler's removal is checked after a frame has run, not straight after Start.
    runner.Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(QVRVelkAdManager::Get(), first);
    EXPECT_TRUE(activity->calls().empty());
}

TEST_F(PreparationTest, WithoutABridgeTemplateTheSchedulerLogsAndRequestsDoNothing) {
    // Registers the template with nothing in it, so the scheduler finds no bridge on what it
    // builds. This has to come before Start, when the bridge is made.
    eng::Resources::RegisterTemplate("QVRAdBridge", {});
    Place(Channel::OPPO, "v", Placement(InitAdType::initRewardVideo, "v", "rv", 5));
    QVRVelkAdManager* m = Start(Channel::OPPO);
    EXPECT_FALSE(m->bridge());
    EXPECT_TRUE(HasLineContaining(TakeLogs(), "QVRAdBridge"));
    int ok = 0;
    // The success callback must not run, as no ad was shown. The failure callback is left empty,
    // which the scheduler has to accept.
    m->ShowAD("v", [&] { ++ok; }, {});
    // With a bridge this key would send onQuitGame, so it checks a second way to the SDK besides
    // ShowAD.
    runner.PressKey(eng::Key::Escape);
    runner.Frames(2);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(activity->calls().empty());
    ASSERT_TRUE(m->SearchAdParam("v"));  // records are built all the same
}

TEST_F(PreparationTest, TheCommandLineChannelReplacesTheSettingsChannel) {
    Place(Channel::VIVO, "v", Placement(InitAdType::initRewardVideo, "v", "rv", 5));
    // The override is static and read during start-up, so it has to be set before Start. The
    // settings still say OPPO, but the placement exists under VIVO alone; the one initRewardVideo
    // call therefore proves that the folder follows the override too.
    QVRVelkAdManager::channelOverride = Channel::VIVO;
    QVRVelkAdManager* m = Start(Channel::OPPO);
    EXPECT_EQ(m->channel, Channel::VIVO);
    EXPECT_EQ(Count("initRewardVideo"), 1u);
}

// One row: the placement kind and channel, and the Java method and first argument they should lead
// to.
struct PrepareCase {
    InitAdType kind;
    Channel channel;
    const char* method;
    const char* preparedId;
};

TEST_F(PreparationTest, EachKindIsPreparedWithItsCallAndPreparedId) {
    // The raw unit id is "123" and the style "A". Native kinds put a prefix with the style before
    // the id, as in "NativeBannerA_123". Template kinds use "templet_", except on P_4399, where
    // the id stays plain. The video interstitial shares initInterstitialAd with the plain one and
    // is told apart by "video_".
    const PrepareCase cases[] = {
        {InitAdType::initBanner, Channel::OPPO, "initBanner", "123"},
        {InitAdType::initInterstitialAd, Channel::OPPO, "initInterstitialAd", "123"},
        {InitAdType::initNativeBanner, Channel::OPPO, "initNativeBanner", "NativeBannerA_123"},
        {InitAdType::initNativeInterstitialAd, Channel::OPPO, "initNativeInterstitialAd",
         "NativeStyleA_123"},
        {InitAdType::initRewardVideo, Channel::OPPO, "initRewardVideo", "123"},
        {InitAdType::initNativePatch, Channel::OPPO, "initNativePatch", "NativePatchA_123"},
        {InitAdType::initNativeInterstitialTemplate, Channel::OPPO, "initNativeInterstitialAd",
         "templet_123"},
        {InitAdType::initNativeBannerTemplate, Channel::OPPO, "initNativeBanner", "templet_123"},
        {InitAdType::initNativeInterstitialTemplate, Channel::P_4399, "initNativeInterstitialAd",
         "123"},
        {InitAdType::initNativeBannerTemplate, Channel::P_4399, "initNativeBanner", "123"},
        {InitAdType::initIcon, Channel::OPPO, "initSpecAd", "123"},
        {InitAdType::initInterstitialVideoAd, Channel::OPPO, "initInterstitialAd", "video_123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(QVRType::Name(c.kind)) + " on " + QVRType::Name(c.channel));
        ResetLayer();
        eng::HeadlessRunner fresh;  // a new engine and an empty asset folder per case
        // Removes the whole root, not just one channel's folder, because the channel changes
        // between cases and the file name "p" does not.
        fs::remove_all(root);
        eng::Resources::SetRoots(root);
        RegisterLayerTemplates();
        activity = std::make_shared<eng::RecordingActivity>();
        eng::Device::SetActivity(activity);
        eng::SceneManager::Register("Boot", [] {});
        fresh.Boot("Boot");

        json p = Placement(c.kind, "k", "123", 9);
        // The style is set for all kinds, although it shows up just in the three native ids, so
        // the other rows also prove that it is ignored there.
        p["style"] = "A";
        p["openId"] = "app";
        p["limit"] = 4;
        Place(c.channel, "p", p);
        Start(c.channel);
        // Asserts a single call before it is indexed. This also rules out a second preparation for
        // the same asset.
        ASSERT_EQ(activity->calls().size(), 1u);
        // The arguments are the prepared id, the app id, the placement's number and its limit, in
        // that order.
        EXPECT_EQ(activity->calls()[0],
                  (Call{c.method, Args{std::string(c.preparedId), std::string("app"), 9, 4}}));
    }
}

TEST_F(PreparationTest, AFullVideoPlacementGetsNoPreparationCall) {
    Place(Channel::OPPO, "f", Placement(InitAdType::initFullVideo, "f", "123", 9));
    QVRVelkAdManager* m = Start(Channel::OPPO);
    EXPECT_TRUE(activity->calls().empty());
    // Leaving out the preparation does not leave out the record, so the key can still be looked
    // up.
    ASSERT_TRUE(m->SearchAdParam("f"));  // its record is still built
}

TEST_F(PreparationTest, WaterfallPlacementsAskTheSdkForTheirIds) {
    struct Case {
        InitAdType kind;
        int settingType;
        const char* method;
    };
    const Case cases[] = {
        {InitAdType::initFallsBanner, 1, "initWaterFallBannerAd"},
        {InitAdType::initFallsInterstitial, 2, "initWaterFallInterstitialAd"},
        {InitAdType::initFallsRewardVideo, 4, "initWaterFallRewardAd"},
    };
    // The recorder gives the same answer to each getWaterFallSetting request, which is why both
    // ids in the expected calls are equal.
    activity->SetStringResult("getWaterFallSetting", "sdk-id");
    int n = 0;
    for (const auto& c : cases) {
        // n gives the files p0, p1 and p2, which load in that order with the numbers 10, 11 and
        // 12. The unit id is left empty because these kinds get their ids from the SDK.
        json p = Placement(c.kind, "k" + std::to_string(n), "", 10 + n);
        p["limit"] = 2;
        Place(Channel::OPPO, "p" + std::to_string(n), p);
        ++n;
    }
    Start(Channel::OPPO);
    // Each placement first asks for its setting with 0 and then with 1, passing its setting type
    // second: 1, 2 or 4. Both answers must be there before the init call, which takes them in
    // place of the unit id and app id.
    const std::vector<Call> expected = {
        {"getWaterFallSetting", Args{0, 1}},
        {"getWaterFallSetting", Args{1, 1}},
        {"initWaterFallBannerAd", Args{std::string("sdk-id"), std::string("sdk-id"), 10, 2}},
        {"getWaterFallSetting", Args{0, 2}},
        {"getWaterFallSetting", Args{1, 2}},
        {"initWaterFallInterstitialAd", Args{std::string("sdk-id"), std::string("sdk-id"), 11, 2}},
        {"getWaterFallSetting", Args{0, 4}},
        {"getWaterFallSetting", Args{1, 4}},
        {"initWaterFallRewardAd", Args{std::string("sdk-id"), std::string("sdk-id"), 12, 2}},
    };
    EXPECT_EQ(activity->calls(), expected);
}

TEST_F(PreparationTest, TheSameUnitKindAndAppIdIsPreparedOnceAndSharesItsNumber) {
    // Two assets share a preparation when unit id, kind and app id all agree. b matches a in all
    // three, c differs in the app id and d in the kind, so four assets lead to three preparations.
    json a = Placement(InitAdType::initRewardVideo, "v", "rv", 11);
    json b = Placement(InitAdType::initRewardVideo, "v2", "rv", 22);  // shares with a
    json c = Placement(InitAdType::initRewardVideo, "v3", "rv", 33);  // another app id
    c["openId"] = "other";
    json d = Placement(InitAdType::initInterstitialAd, "i", "rv", 44);  // another kind
    Place(Channel::OPPO, "a", a);
    Place(Channel::OPPO, "b", b);
    Place(Channel::OPPO, "c", c);
    Place(Channel::OPPO, "d", d);
    QVRVelkAdManager* m = Start(Channel::OPPO);

    EXPECT_EQ(Count("initRewardVideo"), 2u);  // a and c
    EXPECT_EQ(Count("initInterstitialAd"), 1u);
    EXPECT_EQ(m->SearchAdParam("v")->param, 11);
    // b asked for 22 but was not prepared under that number. Its record must carry 11, the number
    // the SDK knows, or showing "v2" would name an ad that was never prepared.
    EXPECT_EQ(m->SearchAdParam("v2")->param, 11);
    EXPECT_EQ(m->SearchAdParam("v3")->param, 33);
    // Index 1 is b, as assets keep their file name order.
    EXPECT_EQ(m->adParam[1]->param, 11);  // the asset itself took the number
    // The pool keeps the last preparation of the unit id, whatever its kind.
    ASSERT_TRUE(m->adInitPool.find("rv"));
    // The pool is keyed by unit id alone, so a, c and d use the same entry "rv" in turn. d comes
    // last and leaves 44 there.
    EXPECT_EQ(m->adInitPool.find("rv")->param, 44);
}

TEST_F(PreparationTest, AnAssetWithoutAdIdIsLoggedAndStillPreparedAndBuilt) {
    json p = Placement(InitAdType::initBanner, "sb", "", 5);
    // Erasing the member makes the id missing; an empty text would count as an id that was given.
    p.erase("adId");
    Place(Channel::OPPO, "sb", p);
    QVRVelkAdManager* m = Start(Channel::OPPO);
    EXPECT_EQ(CountLine(TakeLogs(), "qvr:::error adid is null"), 1u);
    // The missing id is reported but does not stop the asset, so both the SDK call and the record
    // must still be there.
    EXPECT_EQ(Count("initBanner"), 1u);
    EXPECT_TRUE(m->SearchAdParam("sb"));
}

// ---- Records -----------------------------------------------------------------------------------

TEST_F(PreparationTest, RecordsAreBuiltCloseFirstWithTheAssetsRuleValues) {
    // Gives the rules values unlike the defaults where those are known, such as isFirst false, so
    // a rule not copied to a record is noticed.
    json p = Placement(InitAdType::initNativeBanner, "sb", "1", 7);
    p["closeKey"] = "cb";
    p["isFirst"] = false;
    p["isInterval"] = true;
    p["interval"] = 3;
    p["isCD"] = true;
    p["CDTime"] = 30;
    p["isDealyTime"] = true;
    p["delayTime"] = 2;
    Place(Channel::OPPO, "p", p);
    QVRVelkAdManager* m = Start(Channel::OPPO);

    // One asset with both keys gives two records. Their order matters to lookups, which return the
    // first match.
    ASSERT_EQ(m->showAdList.size(), 2u);
    const QVRShowAD& close = *m->showAdList[0];
    const QVRShowAD& show = *m->showAdList[1];
    EXPECT_EQ(close.key, "cb");
    EXPECT_TRUE(close.isClose);
    EXPECT_EQ(close.showAdType, ShowAdType::closeNativeBanner);
    EXPECT_EQ(show.key, "sb");
    EXPECT_FALSE(show.isClose);
    EXPECT_EQ(show.showAdType, ShowAdType::showNativeBanner);
    // Both records carry the asset's number and rule values; they differ in key, direction and
    // operation.
    for (const QVRShowAD* r : {&close, &show}) {
        EXPECT_EQ(r->param, 7);
        EXPECT_FALSE(r->isFirst);
        EXPECT_TRUE(r->isInterval);
        EXPECT_EQ(r->interval, 3);
        EXPECT_EQ(r->CDTime, 30);
        EXPECT_EQ(r->delayTime, 2);
    }
}

TEST_F(PreparationTest, AnAssetWithBothKeysEmptyIsPreparedButHasNoRecord) {
    Place(Channel::OPPO, "p", Placement(InitAdType::initBanner, "", "1", 7));
    // Preparation depends on the asset and not on its keys, so the SDK call is still made. An
    // empty key gives no record, and looking up "" finds nothing.
    QVRVelkAdManager* m = Start(Channel::OPPO);
    EXPECT_EQ(Count("initBanner"), 1u);
    EXPECT_TRUE(m->showAdList.empty());
    EXPECT_FALSE(m->SearchAdParam(""));
}

TEST_F(PreparationTest, ARefreshingAssetsCloseRecordStopsItsShowKeysRefresh) {
    // The file says not to remove a key and names "elsewhere". Because isRefresh is on, the close
    // record must override both and point at "sb", so that closing the banner ends its refresh.
    json p = Placement(InitAdType::initBanner, "sb", "1", 7);
    p["closeKey"] = "cb";
    p["isRefresh"] = true;
    p["isRemoveKey"] = false;
    p["removeKey"] = "elsewhere";
    Place(Channel::OPPO, "p", p);
    json q = Placement(InitAdType::initBanner, "sb2", "2", 8);  // not refreshing: kept as set
    q["closeKey"] = "cb2";
    q["isRemoveKey"] = true;
    q["removeKey"] = "elsewhere";
    Place(Channel::OPPO, "q", q);
    QVRVelkAdManager* m = Start(Channel::OPPO);

    auto close = m->SearchAdParam("cb");
    EXPECT_TRUE(close->isRemoveKey);
    EXPECT_EQ(close->removeKey, "sb");
    auto show = m->SearchAdParam("sb");
    // The override is limited to the close record. The show record keeps the file's values, or
    // showing the banner would stop its own refresh.
    EXPECT_FALSE(show->isRemoveKey);
    EXPECT_EQ(show->removeKey, "elsewhere");
    EXPECT_EQ(m->SearchAdParam("cb2")->removeKey, "elsewhere");
}

TEST_F(PreparationTest, APerSceneBannerIsFoundThroughTheSceneListAndItsKey) {
    json p = Placement(InitAdType::initBanner, "menuBanner", "1", 7);
    p["isBannerRefreshForScene"] = true;
    p["sceneName"] = "Menu";
    Place(Channel::OPPO, "p", p);
    Place(Channel::OPPO, "q", Placement(InitAdType::initBanner, "sb", "2", 8));
    QVRVelkAdManager* m = Start(Channel::OPPO);

    // q has no scene setting, so the scene list holds p's record alone.
    ASSERT_EQ(m->sceneBanners.size(), 1u);
    EXPECT_EQ(m->sceneBanners[0]->key, "menuBanner");
    // Compares pointers, not contents: a change made through one list is seen through the other.
    // Index 0 is right because file p loads before q.
    EXPECT_EQ(m->sceneBanners[0], m->showAdList[0]);  // one record in both lists
    auto found = m->SearchAdParam("menuBanner");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->sceneName, "Menu");
}

TEST_F(PreparationTest, LookupIsExactTakesTheFirstBuiltAndReturnsAFreshCopy) {
    // Both files use the key "sb". a is built before b, so the lookup must give number 7 and not
    // 8.
    Place(Channel::OPPO, "a", Placement(InitAdType::initBanner, "sb", "1", 7));
    Place(Channel::OPPO, "b", Placement(InitAdType::initNativeBanner, "sb", "2", 8));
    QVRVelkAdManager* m = Start(Channel::OPPO);

    auto first = m->SearchAdParam("sb");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->param, 7);
    EXPECT_FALSE(m->SearchAdParam("SB"));
    EXPECT_FALSE(m->SearchAdParam("s"));

    // Changes the returned record to show that these edits do not reach the scheduler's own list.
    first->refreshTime = 99;
    first->isFirst = false;
    auto again = m->SearchAdParam("sb");
    // A second lookup gives another object with the stored values, refreshTime 0 and isFirst true.
    // A caller that wants to change the scheduler's record cannot do so through SearchAdParam.
    EXPECT_NE(again, first);
    EXPECT_EQ(again->refreshTime, 0);
    EXPECT_TRUE(again->isFirst);
}

}  // namespace
}  // namespace schedtest
