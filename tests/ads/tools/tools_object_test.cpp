// The tools canvas: its start-up (one per run, the scaler's match), toasts and the notices it
// makes once and shows again.
#include <cmath>
#include <ostream>

#include "ads/qvr_panel.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tools_fixture.h"

namespace {

// Makes the tools canvas from its template and checks its start-up, its toasts and its two
// notices. Start-up adapts the scaler to the screen, moves the object to the scene kept across
// loads and, if another tools object already holds the place returned by Get(), schedules the
// newcomer for destruction. Toasts are separate children that fade out on real time. Notices are
// made on first request, then hidden and shown again as the same object. Since destruction ends
// with the frame, tests hold such objects in eng::Ref, which turns false once its target is gone.
struct MatchCase {
    int width, height;
    float match;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class ToolsMatch : public ToolsFixture, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(ToolsMatch, MatchIsOneMinus1920OverTheLongerSide) {
    const MatchCase c = GetParam();
    EXPECT_NEAR(QVRTools::CanvasMatchFor(c.width, c.height), c.match, 1e-6);
    // The screen has to be set first, because the canvas reads its size while starting. The same
    // match is then expected from the plain calculation and from the live scaler.
    eng::Screen::Set(c.width, c.height);
    QVRTools* tools = MakeTools();
    ASSERT_NE(tools, nullptr);
    EXPECT_NEAR(tools->GetComponent<eng::CanvasScaler>()->matchWidthOrHeight, c.match, 1e-6);
}

// The longer side alone counts, so 1080×2400 and 2400×1080 agree: 1 - 1920/2400 = 0.2. For
// 1440×3200 it is 1 - 1920/3200 = 0.4, and a longer side of 1920 gives 0.
INSTANTIATE_TEST_SUITE_P(Screens, ToolsMatch,
                         ::testing::Values(MatchCase{1080, 1920, 0.0f}, MatchCase{1080, 2400, 0.2f},
                                           MatchCase{2400, 1080, 0.2f},
                                           MatchCase{1440, 3200, 0.4f}));

TEST_F(ToolsFixture, ToolsCanvasIsNamedKeptAndOnTop) {
    QVRTools* tools = MakeTools();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->gameObject()->name(), "QVRTools");
    EXPECT_EQ(tools->gameObject()->scene(), eng::SceneManager::DontDestroyScene());
    EXPECT_EQ(QVRTools::Get(), tools);
    // A high sorting order draws toasts and notices above the game's own canvases with lower
    // orders.
    EXPECT_GE(tools->GetComponent<eng::Canvas>()->sortingOrder, 1000);
    EXPECT_EQ(tools->GetComponent<eng::CanvasScaler>()->referenceResolution, eng::Vec2(1080, 1920));
}

TEST_F(ToolsFixture, ASecondToolsObjectFinishesStartUpThenGoesAtTheEndOfTheFrame) {
    QVRTools* first = MakeTools();
    QVRTools* second = MakeTools();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Taken while the second object still exists; after the frame the raw pointer would dangle,
    // but the Ref can still be tested.
    eng::Ref<eng::GameObject> secondObj = second->gameObject();
    // Its start-up still ran: renamed and kept across loads, but on its way out.
    EXPECT_EQ(secondObj->name(), "QVRTools");
    EXPECT_EQ(secondObj->scene(), eng::SceneManager::DontDestroyScene());
    EXPECT_TRUE(secondObj->IsDestroyPending());
    // The newcomer must not take over the shared instance even for the rest of this frame, or
    // callers would hold an object about to vanish.
    EXPECT_EQ(QVRTools::Get(), first);

    runner.Frames(1);
    EXPECT_FALSE(secondObj);
    EXPECT_EQ(QVRTools::Get(), first);
}

TEST_F(ToolsFixture, ToastShowsTheTextThenFadesAndGoesAfterAboutTwoRealSeconds) {
    QVRTools* tools = MakeTools();
    ASSERT_NE(tools, nullptr);
    tools->ShowToast("first", 70);
    tools->ShowToast("second", 50);
    ASSERT_EQ(tools->transform()->childCount(), 2) << "several toasts may be up at once";
    eng::Ref<eng::Text> text =
        tools->transform()->GetChild(0)->gameObject()->GetComponent<eng::Text>();
    eng::Ref<eng::Text> text2 =
        tools->transform()->GetChild(1)->gameObject()->GetComponent<eng::Text>();
    ASSERT_TRUE(text && text2);
    EXPECT_EQ(text->text, "first");
    EXPECT_EQ(text->fontSize, 70);
    EXPECT_EQ(text->lineSpacing, 70);
    EXPECT_EQ(text2->text, "second");
    EXPECT_EQ(text2->fontSize, 50);
    EXPECT_FALSE(text->raycastTarget) << "a toast must not swallow touches";

    eng::Time::SetTimeScale(0);  // a paused game still lets the toast go
    // The three steps land at 1.4, 1.8 and 2.2 seconds: still opaque, part way through the fade,
    // and gone. They keep clear of the exact turning points, so frame rounding does not decide the
    // result.
    runner.Seconds(1.4);
    ASSERT_TRUE(text);
    EXPECT_FLOAT_EQ(text->color.a, 1);
    runner.Seconds(0.4);
    ASSERT_TRUE(text);
    EXPECT_LT(text->color.a, 1);
    runner.Seconds(0.4);
    EXPECT_FALSE(text);
    EXPECT_FALSE(text2);
}

TEST_F(ToolsFixture, NoticesAreMadeOnceStretchedAndShownAgain) {
    QVRTools* tools = MakeTools();
    ASSERT_NE(tools, nullptr);
    tools->ShowPrivacyPolicy();
    eng::Ref<eng::GameObject> policy = tools->privacyPolicyObj;
    ASSERT_TRUE(policy);
    EXPECT_EQ(policy->transform()->parent(), tools->transform());
    eng::RectTransform* rt = policy->rectTransform();
    // Anchors at opposite corners with zero offsets make the notice fill the tools canvas at
    // whatever size it has.
    EXPECT_EQ(rt->anchorMin, eng::Vec2(0, 0));
    EXPECT_EQ(rt->anchorMax, eng::Vec2(1, 1));
    EXPECT_EQ(rt->offsetMin(), eng::Vec2(0, 0));
    EXPECT_EQ(rt->offsetMax(), eng::Vec2(0, 0));
    EXPECT_TRUE(policy->activeSelf());
    EXPECT_TRUE(Lines(eng::LogLevel::Error).empty()) << "the notice's settings and pictures load";

    policy->GetComponent<QVRPanel>()->ClosePanel();
    EXPECT_FALSE(policy->activeSelf());
    // Disturbs the scale on purpose, so the check below proves that showing the notice again sets
    // it back to 1.
    policy->transform()->SetLocalScale({0.2f, 0.2f, 1});
    tools->ShowPrivacyPolicy();
    EXPECT_EQ(tools->privacyPolicyObj, policy.get()) << "the same object is reused";
    EXPECT_TRUE(policy->activeSelf());
    EXPECT_EQ(policy->transform()->localScale(), eng::Vec3(1, 1, 1));
    // A second notice made by mistake would appear here as a second child.
    EXPECT_EQ(tools->transform()->childCount(), 1);
}

TEST_F(ToolsFixture, NoticesAreReachedByNamedMessages) {
    QVRTools* tools = MakeTools();
    ASSERT_NE(tools, nullptr);
    // The receiver is found by object name and the method by its text, so renaming either one
    // breaks these calls without a compile error.
    eng::SendMessage("QVRTools", "ShowAgeAppropriateTips");
    eng::SendMessage("QVRTools", "ShowPrivacyPolicy");
    EXPECT_FALSE(tools->AgeAppropriateTipsObj) << "messages are delivered between frames";
    runner.Frames(1);
    ASSERT_TRUE(tools->AgeAppropriateTipsObj);
    ASSERT_TRUE(tools->privacyPolicyObj);
    EXPECT_NE(tools->AgeAppropriateTipsObj->GetComponent<QVRAgeAppropriate>(), nullptr);
    EXPECT_NE(tools->privacyPolicyObj->GetComponent<QVRPrivacyPolicy>(), nullptr);
}

TEST_F(ToolsFixture, ShippedNoticeOnChannelNoneUsesTheDefaultSettings) {
    QVRTools* tools = MakeTools();
    ASSERT_NE(tools, nullptr);
    // No scheduler exists in this test, so the channel reads as NONE, which has no entry in the
    // list, and the notice keeps its default settings.
    tools->ShowPrivacyPolicy();
    auto* policy = tools->privacyPolicyObj->GetComponent<QVRPrivacyPolicy>();
    auto expected = QVRPanelConfig::Load("ads/notices/privacy/default");
    ASSERT_TRUE(expected);
    EXPECT_EQ(policy->content->text, expected->content);
    ASSERT_TRUE(policy->panel->sprite);
    EXPECT_EQ(policy->panel->sprite->path, "ads/ui/panel");
    // The shipped background (800 wide) is grown to 80 % of the 1080-unit portrait canvas.
    EXPECT_NEAR(policy->panel->transform()->localScale().x, 864.0f / 800.0f, 1e-4);
    // In the privacy notice the insets go to the mask view around the text, whereas the age notice
    // applies them to the text itself. The signs follow the same rule: right and top negative,
    // left and bottom positive.
    eng::RectTransform* mask = policy->maskView->rectTransform();
    EXPECT_EQ(mask->offsetMax(), eng::Vec2(-float(expected->right), -float(expected->top)));
    EXPECT_EQ(mask->offsetMin(), eng::Vec2(float(expected->left), float(expected->bottom)));
}

}  // namespace
