// QVRBtn: per-show requests, click actions of UI buttons, collider presses, and buttons of other
// channels.
#include <string>
#include <variant>

#include "ads/qvr_btn.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "tools_fixture.h"

namespace {

// Drives QVRBtn with simulated touches and reads the effect from the calls a recording activity
// collects, or from the notice objects on the tools canvas. A typical test installs the recorder,
// starts the layer on a channel, builds a button, runs frames so that start-up work is done,
// empties the recorder and then taps. The recorder must be installed before the layer starts. The
// two builders give the two ways of being pressed: a UI button on a canvas and a collider in front
// of a camera. Their canvas and camera are made on first use and shared by later buttons of the
// same test.
class QVRBtnTest : public ToolsFixture {
  protected:
    // A UI button covering the middle of the screen (a 300×300 unit square at the centre).
    QVRBtn* MakeUiButton(BtnType type, QVRType::Channel channel = QVRType::Channel::NONE,
                         const std::string& key = {}, bool isActive = true) {
        if (!canvas) {
            canvas = eng::GameObject::CreateUI("Canvas");
            canvas->AddComponent<eng::Canvas>();
            canvas->AddComponent<eng::CanvasScaler>();
        }
        // Holds back Awake until the scope closes on return, so the button starts with its type,
        // channel, key and isActive already set. Without it AddComponent would wake the button
        // while it still had its default values.
        eng::BuildScope scope;
        eng::GameObject* go = eng::GameObject::CreateUI("btn", canvas->transform());
        go->rectTransform()->sizeDelta = {300, 300};
        go->AddComponent<eng::Image>();
        auto* b = go->AddComponent<QVRBtn>();
        b->btnType = type;
        b->channel = channel;
        b->key = key;
        b->isActive = isActive;
        return b;
    }

    // A scene object with a 2×2 collider at the world origin, seen by a main camera.
    QVRBtn* MakeColliderButton(BtnType type, QVRType::Channel channel = QVRType::Channel::NONE) {
        if (!camera) {
            camera = eng::GameObject::Create("Main Camera");
            camera->SetTag("MainCamera");
            // The camera stands 10 units in front of the colliders' plane at z 0, so an object
            // with a smaller z is nearer to it.
            camera->transform()->SetPosition({0, 0, -10});
            camera->AddComponent<eng::Camera>();
        }
        eng::BuildScope scope;
        eng::GameObject* go = eng::GameObject::Create("collider btn");
        go->AddComponent<eng::BoxCollider2D>()->size = {2, 2};
        auto* b = go->AddComponent<QVRBtn>();
        b->btnType = type;
        // Has to be set while the build scope is open, as the button would otherwise wake up with
        // its default use type.
        b->useType = UseType::COLLISION;
        b->channel = channel;
        return b;
    }

    // The middle of the fixture's default 1080×1920 screen, which lies inside both the UI square
    // and the collider at the world origin.
    const eng::Vec2 centre{540, 960};
    eng::GameObject* canvas = nullptr;
    eng::GameObject* camera = nullptr;
};

TEST_F(QVRBtnTest, AccompanyingBannerIsRequestedOncePerEnable) {
    auto sdk = Record();
    ASSERT_NE(StartLayer(QVRType::Channel::HUAWEI), nullptr);  // "sb" is a plain banner there
    runner.Frames(2);
    // Drops the calls made while the layer started, so the counts below begin at zero.
    sdk->TakeCalls();

    QVRBtn* b = MakeUiButton(BtnType::ACCOMPANYING, QVRType::Channel::NONE, "sb");
    runner.Frames(2);  // the scheduler sends the request a frame later
    EXPECT_EQ(CallsOf(*sdk, "showBanner"), 1);
    runner.Frames(10);
    EXPECT_EQ(CallsOf(*sdk, "showBanner"), 1);
    runner.Tap(centre);
    EXPECT_EQ(CallsOf(*sdk, "showBanner"), 1) << "an accompanying button does nothing on click";

    // Switching the object off and on enables the button anew, which makes one more request. The
    // recorder was not emptied in between, so the expected count is the running total, 2.
    b->gameObject()->SetActive(false);
    b->gameObject()->SetActive(true);
    runner.Frames(2);
    EXPECT_EQ(CallsOf(*sdk, "showBanner"), 2);
}

TEST_F(QVRBtnTest, AdClickRequestsTheKeyThenTheSecondKeyAfterSuccess) {
    auto sdk = Record();
    ASSERT_NE(StartLayer(QVRType::Channel::HUAWEI), nullptr);
    QVRBtn* b = MakeUiButton(BtnType::AD_CLICK_EVENT, QVRType::Channel::NONE, "v");
    b->callBack = "sb";
    runner.Frames(2);
    ASSERT_NE(b->GetComponent<eng::Button>(), nullptr)
        << "a UI button gets a Button when it has none";
    sdk->TakeCalls();

    runner.Tap(centre);
    runner.Frames(1);
    ASSERT_EQ(CallsOf(*sdk, "showRewardVideo"), 1);
    EXPECT_EQ(CallsOf(*sdk, "showBanner"), 0) << "the second key waits for the first one's success";
    // Reads the number the SDK was given for this request. It is taken from the last recorded
    // call, so nothing else may be sent between the tap and this line.
    const int param = std::get<int>(sdk->calls().back().args.at(0));

    // Plays the SDK's answer. The param sent back must be the one from the request, since it ties
    // the answer to the waiting button; for a param of 7 the text holds "param":"7", a string and
    // not a number.
    eng::SendMessage("SDKManager", "onAdComplete",
                     R"({"type":"40","param":")" + std::to_string(param) + R"(","msg":""})");
    // Leaves room for the message to be delivered between frames and for the scheduler to send the
    // follow-up request a frame later.
    runner.Frames(3);
    EXPECT_EQ(CallsOf(*sdk, "showBanner"), 1);
}

TEST_F(QVRBtnTest, PrivacyAndAgeButtonsOpenTheNoticesOnClick) {
    ASSERT_NE(MakeTools(), nullptr);
    QVRBtn* privacy = MakeUiButton(BtnType::PRIVACY);
    runner.Frames(1);
    runner.Tap(centre);
    runner.Frames(1);  // the message arrives between frames
    ASSERT_TRUE(QVRTools::Get()->privacyPolicyObj);
    EXPECT_FALSE(QVRTools::Get()->AgeAppropriateTipsObj);

    // The type is changed after the click was bound, and the same binding now opens the other
    // notice: the button looks at btnType when it is clicked. Invoking onClick directly skips the
    // screen hit test, so the notice already open on top cannot get in the way.
    privacy->btnType = BtnType::AGE;
    privacy->gameObject()->GetComponent<eng::Button>()->onClick.Invoke();
    runner.Frames(1);
    EXPECT_TRUE(QVRTools::Get()->AgeAppropriateTipsObj);
}

TEST_F(QVRBtnTest, MoreGameOpensTheSdkPage) {
    auto sdk = Record();
    ASSERT_NE(StartLayer(QVRType::Channel::NONE), nullptr);
    MakeUiButton(BtnType::MORE_GAME);
    runner.Frames(1);
    sdk->TakeCalls();
    runner.Tap(centre);
    ASSERT_EQ(CallsOf(*sdk, "jump"), 1);
    // Compares the whole argument list, so an extra argument fails as well as a different value.
    EXPECT_EQ(sdk->calls().back().args, std::vector<eng::ActivityArg>{3});
}

// The parameter is the button's isActive, which decides whether a button meant for another channel
// stays visible.
class ForeignChannelBtn : public QVRBtnTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ForeignChannelBtn, IsInertAndShownByIsActive) {
    auto sdk = Record();
    ASSERT_NE(StartLayer(QVRType::Channel::HUAWEI), nullptr);
    runner.Frames(2);
    sdk->TakeCalls();
    // The layer runs on HUAWEI while both buttons name OPPO, so neither may act. One would send
    // its request on being enabled and the other on a click, which covers both kinds of trigger.
    QVRBtn* accompanying =
        MakeUiButton(BtnType::ACCOMPANYING, QVRType::Channel::OPPO, "sb", GetParam());
    QVRBtn* more = MakeUiButton(BtnType::MORE_GAME, QVRType::Channel::OPPO, {}, GetParam());
    runner.Frames(2);
    EXPECT_EQ(accompanying->gameObject()->activeSelf(), GetParam());
    EXPECT_EQ(more->gameObject()->activeSelf(), GetParam());
    EXPECT_EQ(more->GetComponent<eng::Button>(), nullptr) << "no click is bound";
    runner.Tap(centre);
    runner.Frames(2);
    EXPECT_TRUE(sdk->calls().empty());
}

INSTANTIATE_TEST_SUITE_P(IsActive, ForeignChannelBtn, ::testing::Bool());

TEST_F(QVRBtnTest, ColliderButtonRunsOnAPressOnItsOwnCollider) {
    auto sdk = Record();
    ASSERT_NE(StartLayer(QVRType::Channel::NONE), nullptr);
    MakeColliderButton(BtnType::MORE_GAME);
    runner.Frames(1);
    sdk->TakeCalls();

    // The press is held for a frame before its release, so the button gets a full frame in which
    // it could wrongly react.
    runner.Press({100, 100});  // beside the collider
    runner.Frames(1);
    runner.Release({100, 100});
    runner.Frames(1);
    EXPECT_EQ(CallsOf(*sdk, "jump"), 0);

    runner.Press(centre);
    runner.Frames(1);
    EXPECT_EQ(CallsOf(*sdk, "jump"), 1) << "the press itself runs the action";
    runner.Frames(3);  // holding is not a new press
    runner.Release(centre);
    runner.Frames(1);
    EXPECT_EQ(CallsOf(*sdk, "jump"), 1);
}

TEST_F(QVRBtnTest, ColliderButtonCoveredByAnotherColliderDoesNothing) {
    auto sdk = Record();
    ASSERT_NE(StartLayer(QVRType::Channel::NONE), nullptr);
    MakeColliderButton(BtnType::MORE_GAME);
    eng::GameObject* cover = eng::GameObject::Create("cover");
    // With the camera at z -10 the cover is 9 units away and the button 10. At 4×4 it also hides
    // the whole 2×2 button, so a press at the centre meets the cover first.
    cover->transform()->SetPosition({0, 0, -1});  // nearer the camera: top-most
    cover->AddComponent<eng::BoxCollider2D>()->size = {4, 4};
    runner.Frames(1);
    sdk->TakeCalls();
    runner.Tap(centre);
    EXPECT_EQ(CallsOf(*sdk, "jump"), 0);
}

TEST_F(QVRBtnTest, ColliderButtonOfAnotherChannelStillReactsToPresses) {
    auto sdk = Record();
    ASSERT_NE(StartLayer(QVRType::Channel::NONE), nullptr);
    // Unlike a UI button, which stays inert on a foreign channel, a collider button marked VIVO
    // still acts while the layer runs on NONE.
    MakeColliderButton(BtnType::MORE_GAME, QVRType::Channel::VIVO);
    runner.Frames(1);
    sdk->TakeCalls();
    runner.Tap(centre);
    EXPECT_EQ(CallsOf(*sdk, "jump"), 1);
}

}  // namespace
