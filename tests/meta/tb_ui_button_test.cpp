// TBUIButton: press guards, the block-all switch, event timing, the click sound, the press
// animations, deactivation and the clock of its waits.
#include <vector>

#include "tb_ui_test_util.h"

using namespace tbui_test;

namespace {
/// Counts a button's events and notes the frame of each.
struct Events {
    int starts = 0, completes = 0;
    uint64_t startFrame = 0;
    // No real time is negative, so -1 means not completed yet.
    double completeTime = -1;
    // The handlers hold `this`, so the counter must stay in place for as long as the button can be
    // pressed.
    void Attach(TBUIButton* b) {
        b->OnPointerClickCallBack_Start.Add([this] {
            ++starts;
            startFrame = eng::Time::frameCount();
        });
        b->OnPointerClickCallBack_Completed.Add([this] {
            ++completes;
            completeTime = eng::Time::realtimeAsDouble();
        });
    }
};
}  // namespace

class TBUIButtonTest : public TBUITest {};

TEST_F(TBUIButtonTest, StartHandlersAndTheClickRunAtThePressCompletedAfterTheAnimation) {
    TBUIButton* a = MakeButton("btnA", -200, 0.3f);
    Events ev;
    uint64_t clickFrame = 0;
    a->OnPointerClickCallBack_Start.Add([&] {
        // Added after the click sound: it has played already, in this same frame.
        if (Clicks() == 1) clickFrame = eng::Time::frameCount();
    });
    ev.Attach(a);
    runner.Frames(1);
    Tap(a->gameObject());
    const double pressTime = Now();  // the click happens in the tap's second frame
    EXPECT_EQ(ev.starts, 1);
    // clickFrame stays 0 unless the sound was already recorded when its handler ran, so equality
    // proves that the sound and the start handlers share a frame.
    EXPECT_EQ(ev.startFrame, clickFrame);
    EXPECT_EQ(ev.completes, 0);
    runner.Seconds(0.25);
    EXPECT_EQ(ev.completes, 0);
    // 0.25 + 0.1 = 0.35 s, just past the 0.3 s animation.
    runner.Seconds(0.1);
    EXPECT_EQ(ev.completes, 1);
    EXPECT_NEAR(ev.completeTime - pressTime, 0.3, 2 * kFrame);
}

TEST_F(TBUIButtonTest, ASecondPressDuringTheAnimationFollowsTheGuards) {
    struct Case {
        bool allowMultiple, blockAll;
        // 2 only when repeated clicks are allowed and the block is off, since the block also holds
        // back the button that set it.
        int startsAfterSecondPress;
    } cases[] = {{false, false, 1}, {true, false, 2}, {true, true, 1}, {false, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "multiple " << c.allowMultiple << " block " << c.blockAll);
        TBUIButton* a = MakeButton("btnA", -200, 0.5f);
        a->AllowMultipleClicks = c.allowMultiple;
        a->BlockAllButtonClicks = c.blockAll;
        Events ev;
        ev.Attach(a);
        runner.Frames(1);
        Clicks();  // forget the previous case's
        Tap(a->gameObject());
        // The block does not show here: with both flags set the button stays interactable, yet its
        // second press is refused.
        EXPECT_EQ(a->Interactable(), c.allowMultiple);
        Tap(a->gameObject());
        EXPECT_EQ(ev.starts, c.startsAfterSecondPress);
        EXPECT_EQ(Clicks(), c.startsAfterSecondPress);
        // Counted from the second tap, this outlasts the 0.5 s animation of whichever press was
        // taken last.
        runner.Seconds(0.55);
        EXPECT_TRUE(a->Interactable());
        EXPECT_TRUE(SettingTBUIButton::isClickAvaiable);
        Tap(a->gameObject());
        EXPECT_EQ(ev.starts, c.startsAfterSecondPress + 1);
        // Lets the third press finish, so that its block does not reach into the next case.
        runner.Seconds(0.6);
        eng::DestroyImmediate(a->gameObject());
    }
}

TEST_F(TBUIButtonTest, APressBlocksEveryOtherButtonForItsAnimation) {
    TBUIButton* a = MakeButton("btnA", -200, 0.4f);
    TBUIButton* b = MakeButton("btnB", 200, 0.4f);
    Events evA, evB;
    evA.Attach(a);
    evB.Attach(b);
    runner.Frames(1);
    Tap(a->gameObject());
    EXPECT_EQ(Clicks(), 1);
    EXPECT_FALSE(SettingTBUIButton::isClickAvaiable);
    Tap(b->gameObject());
    EXPECT_EQ(evB.starts, 0);
    EXPECT_EQ(Clicks(), 0);
    runner.Seconds(0.5);
    // The refused press was dropped, not queued: nothing of it completes later.
    EXPECT_EQ(evB.completes, 0);
    EXPECT_TRUE(SettingTBUIButton::isClickAvaiable);
    Tap(b->gameObject());
    EXPECT_EQ(evB.starts, 1);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(TBUIButtonTest, TheBlockEndsOnTimeEvenIfItsButtonGoesAway) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        TBUIButton* a = MakeButton("btnA", -200, 0.4f);
        TBUIButton* b = MakeButton("btnB", 200, 0.4f);
        runner.Frames(1);
        Tap(a->gameObject());
        if (destroy)
            eng::Destroy(a->gameObject());
        else
            a->gameObject()->SetActive(false);
        runner.Seconds(0.2);
        // 0.2 s into a 0.4 s block. Losing the button must not lift it early, and the next check,
        // at 0.5 s, shows that it does not stay on either.
        EXPECT_FALSE(SettingTBUIButton::isClickAvaiable);
        runner.Seconds(0.3);
        EXPECT_TRUE(SettingTBUIButton::isClickAvaiable);
        Events evB;
        evB.Attach(b);
        Tap(b->gameObject());
        EXPECT_EQ(evB.starts, 1);
        // Waits out the 0.4 s block of b's own press, or the next round would start with clicks
        // blocked.
        runner.Seconds(0.5);
        eng::DestroyImmediate(b->gameObject());
        // In the destroyed round the pointer is already dead and must not be used again.
        if (!destroy) eng::DestroyImmediate(a->gameObject());
    }
}

TEST_F(TBUIButtonTest, WithSoundOffAPressIsSilentButStillWorks) {
    TBUIButton* a = MakeButton("btnA", -200);
    Events ev;
    ev.Attach(a);
    // Not restored here: the fixture resets Config around each test.
    Config::SetSound(false);
    runner.Frames(1);
    Tap(a->gameObject());
    EXPECT_EQ(ev.starts, 1);
    EXPECT_EQ(Clicks(), 0);
    runner.Seconds(0.4);
    EXPECT_EQ(ev.completes, 1);
}

TEST_F(TBUIButtonTest, ClicksAreIgnoredWhenSwitchedOffOrNotInteractable) {
    struct Case {
        const char* name;
        void (*setup)(TBUIButton*);
    } cases[] = {
        {"UseOnPointerClick off", [](TBUIButton* b) { b->UseOnPointerClick = false; }},
        {"clicks blocked", [](TBUIButton*) { SettingTBUIButton::isClickAvaiable = false; }},
        {"not interactable", [](TBUIButton* b) { b->DisableButton(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBUIButton* a = MakeButton("btnA", -200);
        Events ev;
        ev.Attach(a);
        runner.Frames(1);
        Clicks();  // forget the previous case's
        c.setup(a);
        Tap(a->gameObject());
        runner.Seconds(0.4);
        // Both counters only grow, so a sum of 0 means that neither event was raised.
        EXPECT_EQ(ev.starts + ev.completes, 0);
        EXPECT_EQ(Clicks(), 0);
        // This line and the next undo the second and third setups. UseOnPointerClick is left off
        // on purpose, so the first case still expects no start.
        SettingTBUIButton::isClickAvaiable = true;
        a->EnableButton();
        Tap(a->gameObject());
        // Each setup is a function of its own, so comparing pointers picks out the first case.
        EXPECT_EQ(ev.starts, c.setup == cases[0].setup ? 0 : 1);
        runner.Seconds(0.4);
        eng::DestroyImmediate(a->gameObject());
    }
}

TEST_F(TBUIButtonTest, PointerDownAndUpAreRaisedOnlyWhenAskedFor) {
    TBUIButton* a = MakeButton("btnA", -200);
    int downs = 0, ups = 0;
    a->OnPointerDownCallBack.Add([&] { ++downs; });
    a->OnPointerUpCallBack.Add([&] { ++ups; });
    runner.Frames(1);
    Tap(a->gameObject());
    EXPECT_EQ(downs + ups, 0);
    // Lets the 0.3 s animation of the first tap end, so that the button accepts the next press.
    runner.Seconds(0.4);
    a->UseOnPointerDown = true;
    a->UseOnPointerUp = true;
    const eng::Vec2 p = eng::EventSystem::ScreenCenter(a->gameObject());
    // Press and release are sent apart, unlike in Tap, so that the state between them can be
    // checked.
    runner.Press(p);
    runner.Frames(1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    runner.Release(p + eng::Vec2(500, 0));  // released elsewhere: still the pressed button's
    runner.Frames(1);
    EXPECT_EQ(ups, 1);
}

TEST_F(TBUIButtonTest, DeactivatingDuringThePressRestoresTheButton) {
    TBUIButton* a = MakeButton("btnA", -200, 0.5f);
    // Without the block, the button's own state alone decides whether the later press is taken.
    a->BlockAllButtonClicks = false;
    Events ev;
    ev.Attach(a);
    runner.Frames(1);
    Tap(a->gameObject());
    runner.Seconds(0.1);
    EXPECT_FALSE(a->Interactable());
    EXPECT_NE(a->rectTransform()->localScale().x, 1.0f);  // mid-punch
    a->gameObject()->SetActive(false);
    EXPECT_TRUE(a->Interactable());
    EXPECT_FALSE(a->IsReEnableRunning());
    EXPECT_FLOAT_EQ(a->rectTransform()->localScale().x, 1.0f);
    // A punch still running would move the scale again after it was put back to 1.
    EXPECT_EQ(eng::UIAnimator::RunningCount(a->rectTransform(), eng::UIAnimationType::Punch), 0);
    a->gameObject()->SetActive(true);
    // Runs past the moment, 0.5 s after the press, when the completed event would have come.
    runner.Seconds(0.6);
    // The completed wait was a routine of the object: it ended with the deactivation.
    EXPECT_EQ(ev.completes, 0);
    Tap(a->gameObject());
    EXPECT_EQ(ev.starts, 2);
}

TEST_F(TBUIButtonTest, WaitsFollowThePackagesClock) {
    struct Case {
        bool ignoreTimeScale;
        // With scaled time ignored, the 0.3 s wait ends within the paused 0.5 s; otherwise it
        // stands still until the scale is 1 again.
        int completesWhilePaused;
    } cases[] = {{true, 1}, {false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ignoreTimeScale);
        eng::UIAnimator::ignoreTimeScale = c.ignoreTimeScale;
        TBUIButton* a = MakeButton("btnA", -200, 0.3f);
        Events ev;
        ev.Attach(a);
        runner.Frames(1);
        eng::Time::SetTimeScale(0);
        Tap(a->gameObject());
        runner.Seconds(0.5);
        EXPECT_EQ(ev.completes, c.completesWhilePaused);
        EXPECT_EQ(a->Interactable(), c.completesWhilePaused == 1);
        EXPECT_EQ(SettingTBUIButton::isClickAvaiable, c.completesWhilePaused == 1);
        eng::Time::SetTimeScale(1);
        runner.Seconds(0.5);
        // 1 in both cases: the wait that ended during the pause is not raised a second time.
        EXPECT_EQ(ev.completes, 1);
        EXPECT_TRUE(SettingTBUIButton::isClickAvaiable);
        eng::DestroyImmediate(a->gameObject());
    }
    // The switch is static and the fixture does not reset it, so later tests would inherit the
    // false of the last case.
    eng::UIAnimator::ignoreTimeScale = true;
}

TEST_F(TBUIButtonTest, TotalDurationDependsOnTheAnimationType) {
    using Type = TBUIButtonBehavior::AnimationType;
    // Delay and duration both count: 0.1 + 0.3 = 0.4 s.
    auto punch = Preset(
        R"({"type":"Punch","scale":{"enabled":true,"punch":[0.1,0.1,0],"duration":0.3,"delay":0.1}})");
    struct Case {
        Type type;
        bool preset;
        // 0 for the Animator type even though a preset is set, and 0 for a punch without one.
        float seconds;
    } cases[] = {{Type::Punch, true, 0.4f},
                 {Type::State, true, 0.4f},
                 {Type::Animator, true, 0},
                 {Type::Punch, false, 0}};
    for (const Case& c : cases) {
        TBUIButtonBehavior b;
        b.ButtonAnimationType = c.type;
        if (c.preset) b.uiAnimationData = punch;
        EXPECT_FLOAT_EQ(b.GetTotalDuration(), c.seconds) << int(c.type) << c.preset;
    }
}

TEST_F(TBUIButtonTest, APressWithoutAnimationCompletesOnTheNextFrame) {
    TBUIButton* a = MakeButton("btnA", -200);
    a->OnPointerClick_TBUIButtonBehavior.uiAnimationData = nullptr;
    Events ev;
    ev.Attach(a);
    runner.Frames(1);
    Tap(a->gameObject());
    // Even with nothing to play, completion is not raised within the tap itself; it waits for a
    // later frame.
    EXPECT_EQ(ev.completes, 0);
    runner.Frames(2);
    EXPECT_EQ(ev.completes, 1);
    EXPECT_TRUE(a->Interactable());
}

TEST_F(TBUIButtonTest, AStatePressGoesToItsValueAndBack) {
    TBUIButton* a = MakeButton("btnA", -200);
    a->OnPointerClick_TBUIButtonBehavior.ButtonAnimationType =
        TBUIButtonBehavior::AnimationType::State;
    a->OnPointerClick_TBUIButtonBehavior.uiAnimationData =
        Preset(R"({"type":"State","scale":{"enabled":true,"to":[0.8,0.8,1],"duration":0.4}})");
    runner.Frames(1);
    Tap(a->gameObject());
    runner.Seconds(0.2);
    // The 0.4 s cover the way there and back, so the value is reached about halfway, at 0.2 s. The
    // tolerance allows for a frame that falls beside the turning point.
    EXPECT_NEAR(a->rectTransform()->localScale().x, 0.8f, 0.05f);
    // 0.5 s in all, past the end, so the scale must be exactly 1 again.
    runner.Seconds(0.3);
    EXPECT_FLOAT_EQ(a->rectTransform()->localScale().x, 1.0f);
}

// BindClick: the owner's handler runs once a press's animation has played, and not at all once
// the owner is gone; a missing button binds nothing.
TEST_F(TBUIButtonTest, BindClickCallsTheOwnerAfterThePressWhileTheOwnerLives) {
    TBUIButton* a = MakeButton("btnA", -200, 0.3f);
    int presses = 0, unused = 0;
    auto* owner = eng::GameObject::Create("owner")->AddComponent<BoundOwner>();
    owner->first = &presses;
    owner->second = &unused;
    BindClick(a, owner, &BoundOwner::First);
    // An empty reference must be accepted quietly; its handler has a counter of its own, which has
    // to stay 0.
    BindClick(eng::Ref<TBUIButton>(), owner, &BoundOwner::Second);
    runner.Frames(1);
    Tap(a->gameObject());
    EXPECT_EQ(presses, 0);
    // 0.35 s passes the end of the 0.3 s punch, when the bound handler is due.
    runner.Seconds(0.35);
    EXPECT_EQ(presses, 1);

    eng::Destroy(owner->gameObject());
    // Gives the destruction a frame to take effect before the button is pressed again.
    runner.Frames(1);
    Tap(a->gameObject());
    runner.Seconds(0.35);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(Clicks(), 2);  // the second press was taken: only the binding stayed quiet
    EXPECT_EQ(unused, 0);
}
