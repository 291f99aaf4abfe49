// Tween shortcuts on transforms: the properties they move, their target, and what happens
// when the transform's object is destroyed.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "tween_fixture.h"

namespace eng {
namespace {

// Runs the transform shortcuts on a fresh object in a fresh world and checks both the resulting
// transform and the life of the tweens. The base fixture supplies the empty tween manager, the log
// capture and Run. Each test starts shortcuts through tf(), advances time and reads the transform
// back, so tf() must not be used once go has been destroyed.
class TransformTweenTest : public testing::TweenTest {
  protected:
    void SetUp() override {
        World::Reset();
        TweenTest::SetUp();
        go = GameObject::Create("Tile");
    }
    // The reverse of SetUp: running tweens are dropped first, then the world that holds the
    // objects they move.
    void TearDown() override {
        TweenTest::TearDown();
        World::Reset();
    }
    Transform* tf() const { return go->transform(); }
    GameObject* go = nullptr;
};

TEST_F(TransformTweenTest, LocalShortcutsMoveScaleAndRotateTheirTransform) {
    tf()->SetLocalPosition({1, 1, 5});
    tween::LocalMove(tf(), {3, 5, 5}, 1).SetEase(Ease::Linear);
    tween::Scale(tf(), 2, 1).SetEase(Ease::Linear);
    tween::LocalRotateZ(tf(), 90, 1).SetEase(Ease::Linear);
    // Half way, x goes from 1 to 2 and y from 1 to 3, while z has equal ends and stays at 5. The
    // single scale factor applies to all three axes.
    Run(0.5f);
    EXPECT_EQ(tf()->localPosition(), (Vec3{2, 3, 5}));
    EXPECT_EQ(tf()->localScale(), (Vec3{1.5f, 1.5f, 1.5f}));
    EXPECT_FLOAT_EQ(tf()->localEulerZ(), 45);
    Run(0.5f);
    EXPECT_EQ(tf()->localPosition(), (Vec3{3, 5, 5}));
    EXPECT_FLOAT_EQ(tf()->localEulerZ(), 90);
}

TEST_F(TransformTweenTest, SingleAxisMovesKeepTheOtherAxes) {
    tf()->SetLocalPosition({1, 2, 3});
    // Both tweens run over the same frame on one position, so each must write its own axis only.
    // Writing back a whole stored vector would undo the other's move.
    tween::LocalMoveX(tf(), 5, 1);
    tween::LocalMoveY(tf(), -2, 1);
    Run(1);
    EXPECT_EQ(tf()->localPosition(), (Vec3{5, -2, 3}));
}

TEST_F(TransformTweenTest, WorldMovesUnderAnOffsetParent) {
    GameObject* parent = GameObject::Create("Board");
    parent->transform()->SetLocalPosition({10, 0, 0});
    tf()->SetParent(parent->transform(), false);
    // The target is in world space: with the parent at x = 10, world 12 is local 2.
    tween::Move(tf(), {12, 3, 0}, 1);
    Run(1);
    EXPECT_NEAR(tf()->localPosition().x, 2, 1e-4f);
    EXPECT_NEAR(tf()->localPosition().y, 3, 1e-4f);
    tween::MoveX(tf(), 20, 1);
    Run(1);
    EXPECT_NEAR(tf()->position().x, 20, 1e-4f);
    EXPECT_NEAR(tf()->position().y, 3, 1e-4f);
}

TEST_F(TransformTweenTest, KillByTransformReachesItsShortcutsButNotSequencedOnes) {
    tween::LocalMove(tf(), {1, 0, 0}, 1);
    tween::Scale(tf(), 2, 1);
    Sequence seq = tween::NewSequence();
    seq.Append(tween::PunchScale(tf(), {0.2f, 0.2f, 0.2f}, 0.3f));
    // Counts the move and the scale. The punch belongs to the sequence, which goes on playing.
    EXPECT_EQ(tween::Kill(tf()), 2);
    EXPECT_TRUE(seq.IsActive());
}

TEST_F(TransformTweenTest, DestroyedObjectKillsItsTweensWithoutCallbacks) {
    int completes = 0;
    Tween t = tween::LocalMove(tf(), {4, 0, 0}, 1).OnComplete([&] { ++completes; });
    Run(0.25f);
    DestroyImmediate(go);
    Run(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completes, 0);
    // The tween ends without an error being logged, as the destroyed object is an expected way for
    // it to stop.
    EXPECT_EQ(CountLines(LogLevel::Error), 0);
}

TEST_F(TransformTweenTest, PunchesReturnToTheStartValue) {
    tween::PunchScale(tf(), {0.2f, 0.2f, 0.2f}, 0.3f, 10, 1);
    // Set before the first update, so 10 is the angle the rotation punch starts from and returns
    // to.
    tf()->SetLocalEulerZ(10);
    tween::PunchRotation(tf(), 30, 0.3f, 10, 1);
    // With these settings the first waypoint, the full punch, is reached at 0.05 s: scale 1 + 0.2
    // and angle 10 + 30.
    Run(0.05f);
    EXPECT_NEAR(tf()->localScale().x, 1.2f, 1e-4f);
    EXPECT_NEAR(tf()->localEulerZ(), 40, 1e-3f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(tf()->localScale().y, 1);
    EXPECT_FLOAT_EQ(tf()->localEulerZ(), 10);
}

TEST_F(TransformTweenTest, NullTransformIsLoggedAndStartsNothing) {
    EXPECT_FALSE(tween::Move(nullptr, {1, 1, 0}, 1).IsActive());
    EXPECT_FALSE(tween::PunchRotation(nullptr, 10, 1).IsActive());
    // One error per refused call, and the returned handles are inactive.
    EXPECT_EQ(CountLines(LogLevel::Error), 2);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

}  // namespace
}  // namespace eng
