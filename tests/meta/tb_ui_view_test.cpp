// TBUIView: show and hide timing, states, events, and views without animations.
#include <vector>

#include "tb_ui_test_util.h"

using namespace tbui_test;

namespace {
// Move 0.3 s after 0.2 s of delay: total 0.5 s, start delay 0.2 s.
const char* kShow =
    R"({"type":"Show","move":{"enabled":true,"from":[0,-300,0],"to":[0,0,0],"duration":0.3,"delay":0.2}})";
// It has no delay and a total of 0.5 s. It animates the scale while the show animates the
// position, so a show after this hide has to bring the scale back by some means other than its own
// move.
const char* kHide =
    R"({"type":"Hide","scale":{"enabled":true,"from":[1,1,1],"to":[0,0,1],"duration":0.5}})";

/// Records when each event of a view was raised (real seconds) and whether it was active.
struct Recorder {
    // Lists instead of counters: the size tells how often an event came and the entries tell when.
    std::vector<double> showStart, showDone, hideStart, hideDone;
    std::vector<bool> activeAtHideDone;
    // The handlers capture this recorder and the view, so the recorder must stay in place for as
    // long as the view can raise events.
    void Attach(TBUIView* v) {
        v->ShowBehavior.onCallback_Start.Add([this] { showStart.push_back(Now()); });
        v->ShowBehavior.onCallback_Completed.Add([this] { showDone.push_back(Now()); });
        v->HideBehavior.onCallback_Start.Add([this] { hideStart.push_back(Now()); });
        v->HideBehavior.onCallback_Completed.Add([this, v] {
            hideDone.push_back(Now());
            // Read inside the handler because the view deactivates itself right afterwards; a
            // check after the frame would see only false.
            activeAtHideDone.push_back(v->gameObject()->activeSelf());
        });
    }
    static double Now() { return eng::Time::realtimeAsDouble(); }
};
}  // namespace

class TBUIViewTest : public TBUITest {};

TEST_F(TBUIViewTest, ShowRaisesStartAfterTheDelayAndCompletesATenthAfterTheEnd) {
    TBUIView* v = View("popup", kShow, kHide);
    // Starts from an inactive object, so that ShowView has to activate it.
    v->gameObject()->SetActive(false);
    Recorder rec;
    rec.Attach(v);
    const double t0 = Now();
    v->ShowView();
    EXPECT_TRUE(v->gameObject()->activeSelf());
    EXPECT_TRUE(v->IsShowing());
    // The element holds the move's from value during the delay.
    EXPECT_FLOAT_EQ(v->rectTransform()->anchoredPosition.y, -300);

    // The move ends at 0.5 s and the completed event is due at 0.6 s, so 0.58 s falls in the gap
    // between them, where the view still counts as showing.
    runner.Seconds(0.58);
    EXPECT_TRUE(v->IsShowing());
    EXPECT_TRUE(rec.showDone.empty());
    runner.Seconds(0.1);
    ASSERT_EQ(rec.showStart.size(), 1u);
    ASSERT_EQ(rec.showDone.size(), 1u);
    EXPECT_NEAR(rec.showStart[0] - t0, 0.2, 2 * kFrame);
    // 0.2 s of delay, 0.3 s of move and the extra 0.1 s make 0.6 s.
    EXPECT_NEAR(rec.showDone[0] - t0, 0.6, 2 * kFrame);
    EXPECT_TRUE(v->IsVisible());
    EXPECT_FLOAT_EQ(v->rectTransform()->anchoredPosition.y, 0);
    EXPECT_TRUE(rec.hideDone.empty());
}

TEST_F(TBUIViewTest, HideCompletesAtTheEndWhileActiveThenDeactivates) {
    TBUIView* v = View("popup", kShow, kHide);
    Recorder rec;
    rec.Attach(v);
    const double t0 = Now();
    v->HideView();
    EXPECT_TRUE(v->IsHiding());
    runner.Seconds(0.45);
    EXPECT_TRUE(v->gameObject()->activeSelf());
    runner.Seconds(0.1);
    ASSERT_EQ(rec.hideDone.size(), 1u);
    // The hide gets no extra tenth: it completes at its bare 0.5 s.
    EXPECT_NEAR(rec.hideDone[0] - t0, 0.5, 2 * kFrame);
    // A single true entry checks two things at once: the event came once, and the object was still
    // active then.
    EXPECT_EQ(rec.activeAtHideDone, std::vector<bool>{true});
    EXPECT_FALSE(v->gameObject()->activeSelf());
    EXPECT_TRUE(v->IsHidden());
    ASSERT_EQ(rec.hideStart.size(), 1u);  // a delay of 0: raised on the first frame

    // Shown again, it plays its entrance once more.
    v->ShowView();
    // 0.7 s covers the 0.6 s a full show takes until its completed event.
    runner.Seconds(0.7);
    EXPECT_EQ(rec.showDone.size(), 1u);
    EXPECT_TRUE(v->IsVisible());
}

TEST_F(TBUIViewTest, ViewsWithoutAnAnimationSwitchAtOnceWithoutEvents) {
    struct Case {
        const char* name;
        const char* show;
        const char* hide;
        bool activeAfterHide;
    } cases[] = {
        {"no behaviours", "", "", false},
        // The flag is set but the preset is missing: shown at once; the hide does nothing.
        {"behaviours without presets", "none", "none", true},
        {"a preset with no channel", R"({"type":"Show"})", R"({"type":"Hide"})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty string leaves the behaviour switched off, while "none" switches it on without
        // giving it a preset.
        TBUIView* v = View(c.name, c.show, c.hide);
        Recorder rec;
        rec.Attach(v);
        v->gameObject()->SetActive(false);
        v->ShowView();
        EXPECT_TRUE(v->gameObject()->activeSelf());
        EXPECT_TRUE(v->IsVisible());
        v->HideView();
        EXPECT_EQ(v->gameObject()->activeSelf(), c.activeAfterHide);
        // Leaves time for an event that would come late, since nothing may be raised at all.
        runner.Seconds(0.3);
        EXPECT_TRUE(rec.showStart.empty() && rec.showDone.empty());
        EXPECT_TRUE(rec.hideStart.empty() && rec.hideDone.empty());
        // In the first case the object is inactive by now and the state is still visible: a hide
        // without its behaviour switches the object off and leaves the state alone.
        EXPECT_TRUE(v->IsVisible());
    }
}

TEST_F(TBUIViewTest, ShowingAgainWhileShowingDoesNotRestart) {
    TBUIView* v = View("popup", kShow, kHide);
    Recorder rec;
    rec.Attach(v);
    const double t0 = Now();
    v->ShowView();
    // 0.3 s is in the middle of the move, which runs from 0.2 s to 0.5 s.
    runner.Seconds(0.3);
    v->ShowView();
    // The total is now 0.8 s. A restart at 0.3 s would complete only at 0.9 s, so the list would
    // still be empty here.
    runner.Seconds(0.5);
    ASSERT_EQ(rec.showDone.size(), 1u);
    EXPECT_NEAR(rec.showDone[0] - t0, 0.6, 2 * kFrame);
    // A visible view plays the entrance again.
    v->ShowView();
    EXPECT_TRUE(v->IsShowing());
    runner.Seconds(0.7);
    EXPECT_EQ(rec.showDone.size(), 2u);
}

TEST_F(TBUIViewTest, AnimationsRunOnRealTimeWhileTheGameIsPaused) {
    TBUIView* v = View("popup", kShow, kHide);
    Recorder rec;
    rec.Attach(v);
    eng::Time::SetTimeScale(0);
    v->ShowView();
    runner.Seconds(0.7);
    EXPECT_EQ(rec.showDone.size(), 1u);
    v->HideView();
    runner.Seconds(0.6);
    EXPECT_EQ(rec.hideDone.size(), 1u);
    EXPECT_FALSE(v->gameObject()->activeSelf());
    // Put back by hand because TearDown does not touch the time scale.
    eng::Time::SetTimeScale(1);
}

TEST_F(TBUIViewTest, AChannelTheShowDoesNotAnimateIsPutBackToItsStartValue) {
    // A fade-only show, so neither the scale left by the hide nor the position changed below is
    // written by its animation.
    TBUIView* v =
        View("popup", R"({"type":"Show","fade":{"enabled":true,"from":0,"to":1,"duration":0.2}})",
             kHide);
    v->HideView();
    runner.Seconds(0.6);  // the hide left the scale at 0
    ASSERT_FALSE(v->gameObject()->activeSelf());
    // Moves the view off its starting position of 0, to be undone by the show.
    v->rectTransform()->anchoredPosition = {40, 40};
    v->ShowView();
    // Checked before any frame runs: the reset is part of the ShowView call.
    EXPECT_FLOAT_EQ(v->rectTransform()->localScale().x, 1);
    EXPECT_FLOAT_EQ(v->rectTransform()->anchoredPosition.x, 0);
    // The fade takes 0.2 s and the completed step another 0.1 s, so 0.4 s is enough.
    runner.Seconds(0.4);
    EXPECT_TRUE(v->IsVisible());
}

// BindShowHide: the owner hears the end of each show and each hide, and nothing once it is gone.
TEST_F(TBUIViewTest, BindShowHideCallsTheOwnerAtTheEndOfEachAnimationWhileItLives) {
    TBUIView* v = View("popup", kShow, kHide);
    v->gameObject()->SetActive(false);
    int shown = 0, hidden = 0;
    auto* owner = eng::GameObject::Create("owner")->AddComponent<BoundOwner>();
    owner->first = &shown;
    owner->second = &hidden;
    BindShowHide(eng::Ref<TBUIView>(v), owner, &BoundOwner::First, &BoundOwner::Second);
    v->ShowView();
    runner.Seconds(0.45);
    EXPECT_EQ(shown, 0);  // the show takes 0.5 s and completes a tenth after
    runner.Seconds(0.2);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 0);
    v->HideView();
    runner.Seconds(0.6);
    EXPECT_EQ(hidden, 1);

    eng::Destroy(owner->gameObject());
    runner.Frames(1);
    v->ShowView();
    runner.Seconds(0.7);
    v->HideView();
    runner.Seconds(0.6);
    EXPECT_TRUE(v->IsHidden());  // both animations played again, unheard
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
}
