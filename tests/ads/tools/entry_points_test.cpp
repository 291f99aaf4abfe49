// The game-facing entry points and the start-up hook that creates the layer.
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "tools_fixture.h"

namespace {

// Exercises the static calls the game makes through QVRGlobal, and the hook in QVRInit that builds
// the layer behind them. On channel NONE a request succeeds at once, inside the call itself,
// whereas before the layer exists the same calls return without running any callback. The
// remaining tests follow a toast down to its text object and check that start-up yields one
// scheduler, or a logged error when its template is empty.
TEST_F(ToolsFixture, CallAdsOnChannelNoneRunsTheSuccessCallbackBeforeItReturns) {
    ASSERT_NE(StartLayer(QVRType::Channel::NONE), nullptr);
    int success = 0, failure = 0;
    QVRResolve& chained = QVRGlobal::StartAds().CallAds(
        "v", [&] { ++success; }, [&] { ++failure; });
    EXPECT_EQ(success, 1);
    chained.CallAds("ins", [&] { ++success; });  // calls chain on the same request object
    EXPECT_EQ(success, 2);
    // Further frames must not deliver either success a second time.
    runner.Frames(5);
    EXPECT_EQ(success, 2);
    EXPECT_EQ(failure, 0);
    EXPECT_EQ(QVRGlobal::GetChannel(), QVRType::Channel::NONE);
}

TEST_F(ToolsFixture, EntryPointsBeforeTheLayerExistsDoNothing) {
    int success = 0;
    // The request object is usable even with no scheduler behind it, so a chain of calls needs no
    // null check by the caller.
    QVRGlobal::StartAds().CallAds("v", [&] { ++success; }).CallRefreshBanner("sb", true);
    QVRGlobal::MoreGame();
    QVRGlobal::ShowToast("hello");
    EXPECT_EQ(success, 0);
    EXPECT_FALSE(QVRGlobal::IsRewardAdAvaliable("v"));
    EXPECT_EQ(QVRGlobal::GetChannel(), QVRType::Channel::NONE);
}

TEST_F(ToolsFixture, ShowToastGoesThroughTheSchedulerToTheToolsObject) {
    ASSERT_NE(StartLayer(QVRType::Channel::NONE), nullptr);
    QVRTools* tools = QVRTools::Get();
    ASSERT_NE(tools, nullptr);
    const int before = tools->transform()->childCount();
    QVRGlobal::ShowToast("Advertisement request failed");
    // The toast is added as the last child, so its index equals the earlier count: with 0 children
    // before, it is child 0.
    ASSERT_EQ(tools->transform()->childCount(), before + 1);
    auto* text = tools->transform()->GetChild(before)->gameObject()->GetComponent<eng::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Advertisement request failed");
    EXPECT_EQ(text->fontSize, 70);
}

TEST_F(ToolsFixture, StartUpHookCreatesTheLayerOnceAfterTheFirstScene) {
    eng::SceneManager::Register("First", [] {});
    QVRInit::Install();
    // Installing the hook creates nothing by itself; the layer appears when the first scene is
    // booted.
    EXPECT_EQ(QVRAdManager::QVRVelkAdManager::Get(), nullptr);
    runner.Boot("First");
    auto* scheduler = QVRAdManager::QVRVelkAdManager::Get();
    ASSERT_NE(scheduler, nullptr);
    EXPECT_TRUE(QVRInit::isInit);
    EXPECT_EQ(scheduler->gameObject()->name(), "QVRVelkAdMananger");
    EXPECT_NE(eng::GameObject::Find("QVRTools"), nullptr);
    EXPECT_NE(eng::GameObject::Find("SDKManager"), nullptr);
    EXPECT_EQ(QVRGlobal::GetChannel(), QVRType::Channel::NONE) << "the shipped settings";

    QVRInit::AdManageInit();  // a second call changes nothing
    runner.Frames(1);
    EXPECT_EQ(QVRAdManager::QVRVelkAdManager::Get(), scheduler);
    int schedulers = 0;
    // Get() returning the same pointer would not reveal a stray second object, so the roots kept
    // across scene loads are counted by name.
    for (eng::GameObject* root : eng::SceneManager::DontDestroyScene()->GetRootGameObjects())
        schedulers += root->name() == "QVRVelkAdMananger" ? 1 : 0;
    EXPECT_EQ(schedulers, 1);
}

TEST_F(ToolsFixture, MissingSchedulerTemplateIsLoggedNotFatal) {
    // Replaces the template registered by the fixture with an empty one. The fixture registers the
    // real templates again for the next test.
    eng::Resources::RegisterTemplate("QVRVelkAdMananger", {});
    QVRInit::AdManageInit();
    EXPECT_EQ(QVRAdManager::QVRVelkAdManager::Get(), nullptr);
    EXPECT_FALSE(Lines(eng::LogLevel::Error).empty());
}

}  // namespace
