// Camera: the screen/world mapping, the aspect, and which camera is the main one.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

using eng::Camera;
using eng::Vec3;

class CameraTest : public RenderTest {
  protected:
    Camera* Make(const std::string& name, const std::string& tag = "Untagged") {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->SetTag(tag);
        return go->AddComponent<Camera>();
    }
};

// The tolerance allows for float rounding in the mapping. It applies equally to world units and to
// pixels.
void ExpectVec(Vec3 v, Vec3 want) {
    EXPECT_NEAR(v.x, want.x, 1e-3f);
    EXPECT_NEAR(v.y, want.y, 1e-3f);
    EXPECT_NEAR(v.z, want.z, 1e-3f);
}

TEST_F(CameraTest, ScreenCornersMapToTheViewEdges) {
    eng::Screen::Set(1080, 1920);
    Camera* cam = Make("cam");
    cam->transform()->SetLocalPosition({2, 1, -10});
    cam->orthographicSize = 8;
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
    // Half width = 8 · 0.5625 = 4.5 world units.
    ExpectVec(cam->ScreenToWorldPoint({0, 0, 10}), {-2.5f, -7, 0});
    // The top right corner is the camera position plus half the view: x = 2 + 4.5 = 6.5 and y = 1
    // + 8 = 9. The screen z is the distance in front of the camera, so z = -10 + 10 = 0.
    ExpectVec(cam->ScreenToWorldPoint({1080, 1920, 10}), {6.5f, 9, 0});
    // The middle of the screen at distance 0 is the camera's own position.
    ExpectVec(cam->ScreenToWorldPoint({540, 960, 0}), {2, 1, -10});
    ExpectVec(cam->WorldToScreenPoint({6.5f, 9, 0}), {1080, 1920, 10});
    // Round trip through an arbitrary point.
    Vec3 s{123.5f, 1700.25f, 3};
    ExpectVec(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s);
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
    Camera* cam = Make("cam");
    eng::Screen::Set(1920, 1080);
    EXPECT_FLOAT_EQ(cam->aspect(), 1920.0f / 1080.0f);
    cam->SetAspect(0.5f);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    // Capturing starts just before the bad call, so the count below covers only what that call
    // logs. The fixture's TearDown switches it off again.
    eng::Debug::SetCapture(true);
    cam->SetAspect(-2);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f) << "a bad aspect is ignored";
    EXPECT_EQ(eng::Debug::TakeCaptured().size(), 1u);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 1920.0f / 1080.0f);
    cam->orthographicSize = 2;
    eng::Rect v = cam->ViewRect();
    // orthographicSize is half the view height, so 2 gives a height of 4, and the width is that
    // height times the aspect.
    EXPECT_FLOAT_EQ(v.height, 4);
    EXPECT_FLOAT_EQ(v.width, 4 * 1920.0f / 1080.0f);
}

TEST_F(CameraTest, ZeroSizedScreenDoesNotDivideByZero) {
    eng::Screen::Set(0, 0);
    Camera* cam = Make("cam");
    cam->transform()->SetLocalPosition({3, 4, -10});
    // With no screen size to divide by, the aspect falls back to 1 and every pixel maps to the
    // view centre, so x and y below are the camera's own 3 and 4.
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    ExpectVec(cam->ScreenToWorldPoint({10, 10, 10}), {3, 4, 0});
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = Make("plain");
    EXPECT_EQ(Camera::main(), plain) << "no tagged camera: the first enabled one";
    Camera* tagged = Make("tagged", "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), plain);
    tagged->SetEnabled(true);
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
    Camera* second = Make("second", "MainCamera");
    EXPECT_EQ(Camera::main(), second);
    // `tagged` was created before `second`, so it takes over again once it is active, although
    // `second` was the main camera in the meantime.
    tagged->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), tagged) << "the first tagged in creation order";
    plain->SetEnabled(false);
    eng::DestroyImmediate(tagged->gameObject());
    eng::DestroyImmediate(second->gameObject());
    EXPECT_EQ(Camera::main(), nullptr) << "only a disabled camera is left";
}

}  // namespace
}  // namespace rendertest
