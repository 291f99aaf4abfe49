// The attention effects and the custom cursor on the headless engine: the icon's pulse and
// wobble after its button's entrance, the badge's randomly timed punch and pulse, and the
// pointer sprite that replaces the system pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/device/cursor.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "flow/icon_button_effect.h"
#include "flow/icon_notification.h"
#include "flow/mouse_custom.h"
#include "meta/tb_ui_test_util.h"

using namespace tbui_test;

namespace {

/// A scale entrance of 0.3 s: show-completed comes 0.4 s after ShowView.
const char* kShow =
    R"({"type":"Show","scale":{"enabled":true,"from":[0,0,1],"to":[1,1,1],"duration":0.3}})";

/// 1/64 s frames in one second and in one forward pass of the icon's effect (3 s).
constexpr int kSecond = 64;
constexpr int kPass = 3 * kSecond;

struct Pose {
    float scale;
    float rotation;  // degrees
};

class IconButtonEffectTest : public TBUITest {
  protected:
    void SetUp() override {
        TBUITest::SetUp();
        eng::BuildScope scope;
        view = View("btnSpin", kShow, "");
        view->gameObject()->SetActive(false);
        icon = Element("iconEffect");
        icon->transform()->SetParent(view->transform(), false);
        effect = view->gameObject()->AddComponent<IconButtonEffect>();
        effect->view = view;
        effect->iconEffect = icon;
    }
    /// Shows the view and runs frames until its show has completed.
    void ShowAndWaitUntilShown() {
        int done = 0;
        eng::EventToken t = view->ShowBehavior.onCallback_Completed.Add([&] { ++done; });
        view->ShowView();
        while (done == 0) runner.Frames(1);
        view->ShowBehavior.onCallback_Completed.Remove(t);
    }
    Pose IconPose() const {
        return {icon->transform()->localScale().x, icon->transform()->localEulerZ()};
    }
    /// The icon's pose at each of `frames` frames from now.
    std::vector<Pose> Record(int frames) {
        std::vector<Pose> out;
        for (int i = 0; i < frames; ++i) {
            runner.Frames(1);
            out.push_back(IconPose());
        }
        return out;
    }

    TBUIView* view = nullptr;
    eng::GameObject* icon = nullptr;
    IconButtonEffect* effect = nullptr;
};

TEST_F(IconButtonEffectTest, WaitsForTheViewsShowToComplete) {
    runner.Seconds(1);
    EXPECT_FALSE(effect->effect().IsActive());
    view->ShowView();
    runner.Seconds(0.3);  // entrance still playing
    EXPECT_TRUE(view->IsShowing());
    EXPECT_FALSE(effect->effect().IsActive());
    EXPECT_EQ(icon->transform()->localScale(), eng::Vec3::One());
    runner.Seconds(0.2);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_TRUE(effect->effect().IsActive());
}

TEST_F(IconButtonEffectTest, PulsesThenPunchesAtTwoSecondsBackAndForthForEver) {
    ShowAndWaitUntilShown();
    // Four forward-backward passes: 12 s.
    const std::vector<Pose> p = Record(4 * kPass + 1);

    // First pass, 0..2 s: a linear pulse to 1.1 and back, five times; no rotation.
    const float slope = 0.1f / 0.4f;  // scale per second
    float maxScale = 0;
    for (int f = 0; f < 2 * kSecond - 1; ++f) {
        EXPECT_FLOAT_EQ(p[f].rotation, 0) << "frame " << f;
        maxScale = std::max(maxScale, p[f].scale);
    }
    EXPECT_NEAR(maxScale, 1.1f, slope / kSecond);  // the peak falls between frames
    // Linear: halfway up after 0.2 s, and the per-frame step stays the same.
    const int up = 13;  // 0.203 s
    EXPECT_NEAR(p[up].scale - p[up - 1].scale, slope / kSecond, 1e-4f);
    EXPECT_NEAR(p[up + 3].scale - p[up + 2].scale, slope / kSecond, 1e-4f);
    EXPECT_NEAR(p[up].scale, 1.05f, 2 * slope / kSecond);

    // 2..3 s: the rotation punch of 20 degrees and the scale punch; both settle at the end.
    float maxRotation = 0;
    for (int f = 2 * kSecond; f < kPass; ++f) maxRotation = std::max(maxRotation, p[f].rotation);
    EXPECT_GT(maxRotation, 15.0f);
    EXPECT_LE(maxRotation, 20.0f + 1e-3f);
    EXPECT_NEAR(p[kPass - 1].rotation, 0, 0.5f);

    // Yo-yo: the way back mirrors the way forth, then it plays forward again, for ever.
    // `p[i]` is the pose i + 1 frames into the sequence.
    auto at = [&p](int frames) { return p[frames - 1]; };
    for (int t : {6, up + 1, 41, 2 * kSecond + 4, 2 * kSecond + 21, 2 * kSecond + 51}) {
        SCOPED_TRACE(t);
        for (int mirror : {2 * kPass - t, 2 * kPass + t, 4 * kPass - t}) {
            EXPECT_NEAR(at(mirror).scale, at(t).scale, 1e-3f);
            EXPECT_NEAR(at(mirror).rotation, at(t).rotation, 1e-2f);
        }
    }
    EXPECT_TRUE(effect->effect().IsActive());
}

TEST_F(IconButtonEffectTest, ShowingAgainRestartsFromTheRestPoseWithoutStacking) {
    ShowAndWaitUntilShown();
    const std::vector<Pose> first = Record(3 * kSecond);
    // Hidden and shown again mid-wobble.
    view->gameObject()->SetActive(false);
    ShowAndWaitUntilShown();
    const std::vector<Pose> second = Record(3 * kSecond);
    for (int f : {0, 13, 60, 130, 150}) {
        SCOPED_TRACE(f);
        EXPECT_NEAR(second[f].scale, first[f].scale, 1e-4f);
        EXPECT_NEAR(second[f].rotation, first[f].rotation, 1e-3f);
    }
    // One sequence on the icon.
    EXPECT_EQ(eng::tween::Kill(icon->transform()), 1);
}

TEST_F(IconButtonEffectTest, DestroyedEffectRemovesTheShowListeners) {
    view->ShowBehavior.onCallback_Completed.Add([] {});
    view->gameObject()->SetActive(true);  // the effect listens from its Start
    runner.Frames(1);
    view->gameObject()->SetActive(false);
    EXPECT_EQ(view->ShowBehavior.onCallback_Completed.Count(), 2u);
    eng::Destroy(effect);
    runner.Frames(1);
    EXPECT_EQ(view->ShowBehavior.onCallback_Completed.Count(), 0u);
    ShowAndWaitUntilShown();
    runner.Seconds(0.5);
    EXPECT_EQ(icon->transform()->localScale(), eng::Vec3::One());
}

TEST_F(IconButtonEffectTest, MissingWiringIsLoggedAndHarmless) {
    eng::Debug::TakeCaptured();
    effect->iconEffect = nullptr;
    ShowAndWaitUntilShown();
    runner.Seconds(0.5);
    bool logged = false;
    for (auto& l : eng::Debug::TakeCaptured())
        logged |= l.text.find("no iconEffect") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(icon->transform()->localScale(), eng::Vec3::One());
}

/// The badge's first two draws right after seeding, in the order the badge makes them.
struct Draws {
    float start, duration;  // seconds
};
Draws DrawsFor(uint64_t seed) {
    eng::Random::InitState(seed);
    Draws d;
    d.start = eng::Random::Range(0.2f, 2.0f);
    d.duration = eng::Random::Range(1.0f, 1.5f);
    return d;
}

class IconNotificationTest : public TBUITest {
  protected:
    /// A badge whose Start (the next frame) draws right after seeding with `seed`.
    IconNotification* MakeBadge(uint64_t seed) {
        eng::Random::InitState(seed);
        eng::BuildScope scope;
        return Element("iconNotify")->AddComponent<IconNotification>();
    }
};

TEST_F(IconNotificationTest, FindsItsImageAndIsIdleBeforeItsFirstFrame) {
    IconNotification* badge = MakeBadge(1);
    EXPECT_EQ(badge->iconNotify.get(), badge->gameObject()->GetComponent<eng::Image>());
    EXPECT_FALSE(badge->_sequence.IsActive());
    runner.Frames(1);
    EXPECT_TRUE(badge->_sequence.IsActive());
}

TEST_F(IconNotificationTest, TimelineFollowsTheDrawsAndPulsesThreeOrFourTimes) {
    // The pulse count is read off the timeline: whatever follows the punch is 0.2 s passes.
    std::set<int> pulsesSeen;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        const Draws d = DrawsFor(seed);
        IconNotification* badge = MakeBadge(seed);
        runner.Frames(1);
        const float length = badge->_sequence.Duration();
        const float passes = (length - d.start - d.duration) / 0.2f;
        EXPECT_NEAR(passes, std::round(passes), 1e-3f) << "a whole number of passes";
        pulsesSeen.insert(int(std::lround(passes)));
        eng::Destroy(badge->gameObject());
        runner.Frames(1);
    }
    // Drawn from 3 to 5, an integer range that never gives its upper bound: 3 and 4 both
    // occur, 5 never.
    EXPECT_EQ(pulsesSeen, (std::set<int>{3, 4}));
}

TEST_F(IconNotificationTest, WaitsPunchesPulsesAndRestartsWithTheSameDraws) {
    const uint64_t seed = 7;
    const Draws d = DrawsFor(seed);
    IconNotification* badge = MakeBadge(seed);
    runner.Frames(1);
    eng::Transform* t = badge->transform();
    const float pulseAt = d.start + d.duration;

    // Per cycle: the largest scale before the start, during the punch and during the pulse.
    struct Cycle {
        float beforeStart = 1, punchDeviation = 0, pulseMax = 0;
    };
    std::vector<Cycle> cycles(3);
    while (badge->_sequence.CompletedLoops() < 3) {
        runner.Frames(1);
        const int k = badge->_sequence.CompletedLoops();
        if (k >= 3) break;
        const float at = badge->_sequence.Elapsed();
        const float scale = t->localScale().x;
        EXPECT_FLOAT_EQ(t->localScale().y, scale);
        Cycle& c = cycles[k];
        if (at < d.start - 1e-4f) {
            c.beforeStart = std::max(c.beforeStart, std::fabs(scale - 1) + 1);
        } else if (at < pulseAt - 1e-4f) {
            c.punchDeviation = std::max(c.punchDeviation, std::fabs(scale - 1));
        } else if (at > pulseAt + 1e-4f) {
            c.pulseMax = std::max(c.pulseMax, scale);
        }
    }
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(cycles[k].beforeStart, 1);  // still until the drawn start time
        EXPECT_GT(cycles[k].punchDeviation, 0.05f);
        EXPECT_LE(cycles[k].punchDeviation, 0.2f + 1e-4f);
        EXPECT_NEAR(cycles[k].pulseMax, 1.2f, 0.2f / 0.2f / kSecond);  // relative: 1 + 0.2
    }
    EXPECT_TRUE(badge->_sequence.IsActive());
}

class MouseCustomTest : public ::testing::Test {
  protected:
    MouseCustomTest() : runner(1080, 1920, kFrame) {
        eng::BuildScope scope;
        auto* camGo = eng::GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetLocalPosition({1, 2, -10});
        camGo->AddComponent<eng::Camera>()->orthographicSize = 11.04f;
        auto* go = eng::GameObject::Create("MouseCustom");
        sprite = go->AddComponent<eng::SpriteRenderer>();
        cursor = go->AddComponent<MouseCustom>();
    }
    eng::Vec3 Position() const { return cursor->transform()->position(); }

    eng::HeadlessRunner runner;
    eng::SpriteRenderer* sprite = nullptr;
    MouseCustom* cursor = nullptr;
};

TEST_F(MouseCustomTest, HidesTheSystemPointerAndFollowsTheMouse) {
    EXPECT_TRUE(eng::Cursor::visible());
    runner.Frames(1);
    EXPECT_FALSE(eng::Cursor::visible());
    EXPECT_EQ(cursor->mouse.get(), sprite);

    struct Case {
        eng::Vec2 screen;  // pixels, origin bottom-left
        eng::Vec3 world;   // the sprite's position, world units
    };
    // The camera at (1, 2) shows 11.04 × 0.5625 = 6.21 units either side and 11.04 above
    // and below.
    const Case cases[] = {
        {{540, 960}, {1.4f, 1.6f, 0}},
        {{1080, 1920}, {1 + 6.21f + 0.4f, 2 + 11.04f - 0.4f, 0}},
        {{0, 0}, {1 - 6.21f + 0.4f, 2 - 11.04f - 0.4f, 0}},
    };
    for (const Case& c : cases) {
        runner.Move(c.screen);
        runner.Frames(1);
        const eng::Vec3 p = Position();
        EXPECT_NEAR(p.x, c.world.x, 1e-3f);
        EXPECT_NEAR(p.y, c.world.y, 1e-3f);
        EXPECT_FLOAT_EQ(p.z, 0);
    }
}

TEST(MouseCustomReset, AFreshEngineShowsThePointerAgain) {
    eng::Cursor::SetVisible(false);
    eng::HeadlessRunner runner;
    EXPECT_TRUE(eng::Cursor::visible());
}

}  // namespace
