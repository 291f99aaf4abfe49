// Banner switching, the timed banner re-show, per-scene banners, the back key, toasts and the
// scheduler's log switch.
#include "scheduler_fixture.h"

namespace schedtest {
namespace {

/// Stands in for the desktop ad simulator: counts the message that closes its banner.
class SimulatorProbe : public eng::Component {
  public:
    // Starts at zero with each new probe, so a test can tell one close from none or from two.
    int closes = 0;
    void Awake() override {
        RegisterMessage("CloseNativeBanner", [this](const std::string&) { ++closes; });
    }
};

class BannersTest : public SchedulerTest {
  protected:
    // Writes a single OPPO placement before starting, because the scheduler reads its assets at
    // start-up. The show key is "sb", the unit id "b" and the number 7, so Args{7} in the
    // expectations below identifies this banner. The interval is the re-show period in seconds.
    QVRVelkAdManager* StartWithBanner(InitAdType kind, bool isRefresh, float interval = 30) {
        Place(Channel::OPPO, "sb", Placement(kind, "sb", "b", 7));
        return Start(Channel::OPPO, isRefresh, interval);
    }
};

TEST_F(BannersTest, WithoutRefreshOrWithoutARecordOnlyThePairIsStored) {
    struct Case {
        bool isRefresh;
        const char* key;
        bool show;
    };
    // The first two rows have a record but no refresh switch; the last two have the switch, but
    // key "x" has no record. Either gap is enough to keep the SDK from being called.
    const Case cases[] = {
        {false, "sb", true}, {false, "sb", false}, {true, "x", true}, {true, "x", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.isRefresh ? " refresh" : " no refresh"));
        // Each case needs its own engine and scheduler, because a second scheduler in the same run
        // destroys itself.
        ResetLayer();
        eng::HeadlessRunner fresh;
        eng::Resources::SetRoots(root);
        RegisterLayerTemplates();
        activity = std::make_shared<eng::RecordingActivity>();
        eng::Device::SetActivity(activity);
        eng::SceneManager::Register("Boot", [] {});
        fresh.Boot("Boot");
        // Placement files are on disk and outlast the engine, so the previous case's folder goes
        // before StartWithBanner writes the next one.
        fs::remove_all(root / "Ad");
        QVRVelkAdManager* m = StartWithBanner(InitAdType::initBanner, c.isRefresh, 1);
        // Drops the initBanner preparation call, so the empty check at the end sees nothing but
        // what the switch and the timer caused.
        activity->TakeCalls();

        QVRGlobal::StartAds().CallRefreshBanner(c.key, c.show);
        // With a period of 1 second, three seconds give the re-show timer several chances to fire.
        fresh.Seconds(3);  // the timed re-show has nothing to show either
        EXPECT_EQ(m->ShowBannerAble(), (std::pair<std::string, bool>{c.key, c.show}));
        EXPECT_FALSE(m->bannerParam);
        EXPECT_TRUE(activity->calls().empty());
    }
}

TEST_F(BannersTest, SwitchingOnClosesTheCurrentBannerAndShowsTheKeysBanner) {
    QVRVelkAdManager* m = StartWithBanner(InitAdType::initBanner, true);
    activity->TakeCalls();

    // No frames run in this test, so the recorded calls come from SetShowBannerAble itself and not
    // from the timer.
    m->SetShowBannerAble({"sb", true});  // at once: no delay routine
    EXPECT_EQ(activity->TakeCalls(), (std::vector<Call>{{"showBanner", Args{7}}}));
    ASSERT_TRUE(m->bannerParam);
    EXPECT_EQ(m->bannerParam->key, "sb");

    m->SetShowBannerAble({"sb", false});
    EXPECT_EQ(activity->TakeCalls(), (std::vector<Call>{{"closeBanner", Args{7}}}));
    EXPECT_TRUE(m->bannerParam);  // stays set

    // Since bannerParam survived the switch-off, switching on sends another close for number 7
    // before the show, even though that banner was already closed.
    m->SetShowBannerAble({"sb", true});
    EXPECT_EQ(activity->TakeCalls(),
              (std::vector<Call>{{"closeBanner", Args{7}}, {"showBanner", Args{7}}}));
}

TEST_F(BannersTest, TheCurrentBannerIsClosedByTheCallOfItsKind) {
    struct Case {
        InitAdType kind;
        const char* closeMethod;
    };
    // Pairs each placement kind with the Java method expected when the banner is switched off. The
    // method changes with the kind, while the argument remains the placement's number.
    const Case cases[] = {
        {InitAdType::initBanner, "closeBanner"},
        {InitAdType::initNativeBanner, "closeNativeBanner"},
        {InitAdType::initFallsBanner, "closeWaterFallBannerAd"},
        {InitAdType::initNativeBannerTemplate, "closeBanner"},  // "any other" operation
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QVRType::Name(c.kind));
        ResetLayer();
        eng::HeadlessRunner fresh;
        fs::remove_all(root / "Ad");
        eng::Resources::SetRoots(root);
        RegisterLayerTemplates();
        activity = std::make_shared<eng::RecordingActivity>();
        eng::Device::SetActivity(activity);
        eng::SceneManager::Register("Boot", [] {});
        fresh.Boot("Boot");
        QVRVelkAdManager* m = StartWithBanner(c.kind, true);
        m->SetShowBannerAble({"sb", true});
        // Discards the preparation call and the show call, leaving the close as the single call to
        // compare.
        activity->TakeCalls();
        m->SetShowBannerAble({"sb", false});
        EXPECT_EQ(activity->TakeCalls(), (std::vector<Call>{{c.closeMethod, Args{7}}}));
    }
}

TEST_F(BannersTest, OffAndroidTheDesktopSimulatorIsToldToCloseItsBanner) {
    QVRVelkAdManager* m = StartWithBanner(InitAdType::initNativeBanner, true);
    activity->TakeCalls();
    // A null activity stands for running off Android. The fixture still holds the recorder, so the
    // last check can prove that it received nothing.
    eng::Device::SetActivity(nullptr);
    m->SetShowBannerAble({"sb", true});
    m->SetShowBannerAble({"sb", false});  // no simulator: nothing happens
    runner.Frames(1);

    // The probe joins after one close request has already gone out without a receiver. The
    // expected count of 1 therefore also shows that the earlier request is not kept and delivered
    // later.
    auto* probe = eng::GameObject::Create("QVRTestAds")->AddComponent<SimulatorProbe>();
    m->SetShowBannerAble({"sb", false});
    runner.Frames(1);
    EXPECT_EQ(probe->closes, 1);
    EXPECT_TRUE(activity->calls().empty());  // no Java call off Android
}

TEST_F(BannersTest, TheBannerIsShownAgainEveryIntervalWhileSwitchedOn) {
    QVRVelkAdManager* m = StartWithBanner(InitAdType::initBanner, true, 10);
    activity->TakeCalls();
    // Moves 4 seconds into the 10 second period. If switching on did not restart the timer, the
    // next show would come 6 seconds later and break the 9.9 second check.
    runner.Seconds(4);
    m->SetShowBannerAble({"sb", true});  // restarts the re-show timer
    EXPECT_EQ(Count("showBanner"), 1u);
    runner.Seconds(9.9);
    EXPECT_EQ(Count("showBanner"), 1u);
    eng::Time::SetTimeScale(0);  // the period is real time
    // The total since switching on is now 9.9 + 0.2 = 10.1 seconds, just past the period. A timer
    // on scaled time would stand still here, as the scale is 0.
    runner.Seconds(0.2);
    EXPECT_EQ(Count("showBanner"), 2u);
    runner.Seconds(10.1);
    EXPECT_EQ(Count("showBanner"), 3u);

    m->SetShowBannerAble({"sb", false});
    // Long enough for two more periods of 10 seconds, so a timer that ignored the switch would be
    // noticed.
    runner.Seconds(25);
    EXPECT_EQ(Count("showBanner"), 3u);
}

TEST_F(BannersTest, ALoadedSceneSwitchesOnItsBannersAndTheLastOneStaysCurrent) {
    struct SceneBanner {
        const char* key;
        int param;
        const char* scene;
    };
    // The keys double as file names and assets load in file name order, so menuA is handled before
    // menuB.
    for (const SceneBanner& b : {SceneBanner{"menuA", 1, "Menu"}, SceneBanner{"menuB", 2, "Menu"},
                                 SceneBanner{"playC", 3, "Play"}}) {
        json p = Placement(InitAdType::initBanner, b.key, b.key, b.param);
        p["isBannerRefreshForScene"] = true;
        p["sceneName"] = b.scene;
        Place(Channel::OPPO, b.key, p);
    }
    QVRVelkAdManager* m = Start(Channel::OPPO, true);
    activity->TakeCalls();

    eng::SceneManager::LoadScene("Menu");
    runner.Frames(1);
    // menuA is shown as number 1 with no close before it, as no banner was current. menuB then
    // closes 1 and shows 2. playC belongs to another scene and does not appear.
    EXPECT_EQ(activity->TakeCalls(),
              (std::vector<Call>{
                  {"showBanner", Args{1}}, {"closeBanner", Args{1}}, {"showBanner", Args{2}}}));
    ASSERT_TRUE(m->bannerParam);
    EXPECT_EQ(m->bannerParam->key, "menuB");
    EXPECT_EQ(m->ShowBannerAble(), (std::pair<std::string, bool>{"menuB", true}));

    m->isRefresh = false;  // the master switch also governs per-scene banners
    eng::SceneManager::LoadScene("Play");
    runner.Frames(1);
    // Neither is banner 3 shown nor the current banner 2 closed.
    EXPECT_TRUE(activity->calls().empty());
}

TEST_F(BannersTest, TheBackKeyAsksTheSdkToQuit) {
    Start(Channel::OPPO);
    for (eng::Key key : {eng::Key::Escape, eng::Key::Backspace, eng::Key::Space}) {
        // Clears the previous key's call, so the count below belongs to this key alone. Space is
        // the control that must not quit.
        activity->TakeCalls();
        runner.PressKey(key);
        runner.Frames(1);
        EXPECT_EQ(Count("onQuitGame"), key == eng::Key::Space ? 0u : 1u);
    }
}

TEST_F(BannersTest, ToastsWaitForTheToolsObjectAndAreShownAtStartUp) {
    QVRVelkAdManager* m = nullptr;
    {
        // The open scope lets the test reach the component before its start-up has made the tools
        // object. Once the scope closes, qvrToolsObj exists and the queued toast has become a text
        // under it.
        eng::BuildScope scope;
        eng::GameObject* go = eng::GameObject::Create("QVRVelkAdMananger");
        m = go->AddComponent<QVRVelkAdManager>();
        m->adEditor.channel = Channel::OPPO;
        m->ShowToast("early");  // no tools object yet: queued
        EXPECT_EQ(m->msgArr, (std::vector<std::string>{"early"}));
    }
    ASSERT_TRUE(m->qvrToolsObj);
    auto texts = m->qvrToolsObj->GetComponentsInChildren<eng::Text>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "early");
    EXPECT_EQ(texts[0]->fontSize, 70);
    EXPECT_FLOAT_EQ(texts[0]->lineSpacing, 70);

    QVRGlobal::ShowToast("later");  // shown at once
    texts = m->qvrToolsObj->GetComponentsInChildren<eng::Text>();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1]->text, "later");
}

TEST_F(BannersTest, TheLogSwitchDecidesWhetherTheSchedulerWritesLines) {
    QVRVelkAdEditor quiet;
    quiet.channel = Channel::OPPO;
    QVRVelkAdManager* m = StartWith(quiet);
    m->ShowAD("x", {}, {});
    m->ShowLog("hello");
    // Looks for the scheduler's prefix instead of demanding an empty log, so lines from elsewhere
    // do not fail the test.
    for (const auto& line : TakeLogs()) EXPECT_EQ(line.find("qvr:::"), std::string::npos) << line;

    // The switch is read at the time of each call, so it takes effect without a restart.
    m->isLog = true;
    m->ShowLog("hello");
    // The cast picks the integer overload. The floats after it show that a whole value prints
    // without decimals, 1.0f as "1", while 0.25f keeps its fraction.
    m->ShowLog(int32_t(-3));
    m->ShowLog(1.0f);
    m->ShowLog(0.25f);
    EXPECT_EQ(TakeLogs(),
              (std::vector<std::string>{"qvr:::hello", "qvr:::-3", "qvr:::1", "qvr:::0.25"}));
}

TEST_F(BannersTest, MoreGameGoesToTheSdk) {
    Start(Channel::OPPO);
    activity->TakeCalls();
    QVRGlobal::MoreGame();
    // The request carries no data from the caller; the number 3 is fixed on the scheduler's side.
    EXPECT_EQ(activity->TakeCalls(), (std::vector<Call>{{"jump", Args{3}}}));
}

}  // namespace
}  // namespace schedtest
