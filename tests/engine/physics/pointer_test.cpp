// Pointer events on colliders: which collider is under the pointer, and press, release, click,
// hover and leave as the pointer moves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/camera.h"
#include "physics_fixture.h"

namespace physicstest {
namespace {

using eng::BoxCollider2D;
using eng::Physics2D;
using eng::PointerFrame;
using eng::Vec2;
using eng::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives pointer dispatch from world points. The fixture puts a camera tagged "MainCamera" at z
// -10, turns each world point into a screen point through it, and hands the result to Physics2D as
// a frame. Probes attached by Box() write what they hear to the journal, and Take() empties it, so
// each expectation covers just the events since the previous Take(). The parameterised suites
// below build on the same fixture but mostly ask OverlapPoint directly, before and after a change,
// to check that a lookup never answers from stale boxes.
class PointerTest : public PhysicsTest {
  protected:
    // Null until SetUp. At() dereferences it, so frames must be built while the camera is alive.
    eng::Camera* camera = nullptr;

    void SetUp() override {
        // The reset has to come first: run later, it would reset the world that already holds the
        // camera.
        PhysicsTest::SetUp();
        eng::GameObject* go = eng::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetLocalPosition({0, 0, -10});
        camera = go->AddComponent<eng::Camera>();
    }
    /// A pointer frame at a world point.
    PointerFrame At(Vec2 world, bool down = false, bool up = false) {
        Vec3 s = camera->WorldToScreenPoint(Vec3{world.x, world.y, 0});
        PointerFrame f;
        f.position = {s.x, s.y};
        f.down = down;
        f.up = up;
        // A Move between Press and Release therefore has held false. That a press is still in
        // progress is known from Physics2D's own state, not from the frame.
        f.held = down;
        return f;
    }
    // None of these three helpers runs a pass, so a test that uses them without Step() also checks
    // that colliders no pass has seen are found.
    void Press(Vec2 world) { Physics2D::DispatchPointer(At(world, true, false)); }
    void Release(Vec2 world) { Physics2D::DispatchPointer(At(world, false, true)); }
    void Move(Vec2 world) { Physics2D::DispatchPointer(At(world)); }
};

TEST_F(PointerTest, TapOnAColliderHoversPressesReleasesAndClicks) {
    Box("tile", {1, 1, 0});
    // The unit box at (1, 1) spans 0.5 to 1.5 on both axes, so the point is inside. One press
    // frame gives both the hover and the down, hover first.
    Press({1.2f, 0.9f});
    Release({1.2f, 0.9f});
    EXPECT_THAT(Take(), ElementsAre("tile hover", "tile down", "tile up", "tile click"));
    // The pointer stays over it: no more hover, and no leave until it moves off.
    Move({1.2f, 0.9f});
    EXPECT_THAT(Take(), IsEmpty());
    Move({-2, -3});
    EXPECT_THAT(Take(), ElementsAre("tile leave"));
}

TEST_F(PointerTest, ReleaseGoesToThePressedColliderWhereverThePointerIs) {
    Box("a", {-1, 0, 0});
    Box("b", {1, 0, 0});
    Press({-1, 0});
    // The hover moves from a to b, leave before hover, while a stays the pressed collider.
    Move({1, 0});
    // The up goes to a because a was pressed. There is no click, since b is under the pointer, and
    // b hears no up of its own.
    Release({1, 0});
    EXPECT_THAT(Take(), ElementsAre("a hover", "a down", "a leave", "b hover", "a up"));
    // Released over nothing after pressing nothing: nobody hears a release.
    Press({0, 4});
    Release({0, 4});
    EXPECT_THAT(Take(), ElementsAre("b leave"));
}

TEST_F(PointerTest, DraggingOffAndBackStillClicks) {
    Box("a", {0, 0, 0});
    Press({0, 0});
    // Outside the box, which reaches 0.5 from the origin. The click depends on what is under the
    // pointer at the release, not on the path taken since the press.
    Move({3, 3});
    Move({0.2f, 0});
    Release({0.2f, 0});
    EXPECT_THAT(Take(), ElementsAre("a hover", "a down", "a leave", "a hover", "a up", "a click"));
}

// The top-most collider under the point: smallest world z, then the later created.
struct PickCase {
    // Also the suffix of the generated test name, so it must be unique in its suite and hold only
    // letters, digits and underscores.
    const char* name;
    float zFirst, zSecond;
    const char* expected;
};

class PointerPickTest : public PointerTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PointerPickTest, TopMostColliderTakesThePress) {
    const PickCase& c = GetParam();
    Box("first", {0, 0, c.zFirst});
    // Spans x from -0.2 to 0.8 while "first" spans -0.5 to 0.5. The point at 0.1 lies in both,
    // which leaves z and creation order to decide.
    Box("second", {0.3f, 0, c.zSecond});
    BoxCollider2D* hit = Physics2D::OverlapPoint({0.1f, 0});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject()->name(), c.expected);
    Press({0.1f, 0});
    EXPECT_THAT(Take(),
                ElementsAre(std::string(c.expected) + " hover", std::string(c.expected) + " down"));
}

INSTANTIATE_TEST_SUITE_P(Order, PointerPickTest,
                         ::testing::Values(PickCase{"NearerFirst", -1, 0, "first"},
                                           PickCase{"NearerSecond", 0, -1, "second"},
                                           PickCase{"SameZLaterWins", 0, 0, "second"},
                                           PickCase{"FarBehindCamera", 5, 2, "second"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerTest, OnlyEnabledCollidersOnActiveObjectsArePicked) {
    BoxCollider2D* back = Box("back", {0, 0, 1});
    BoxCollider2D* front = Box("front", {0, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), front);
    front->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), back);
    front->SetEnabled(true);
    // The collider itself is enabled again by now, so the inactive object alone must hide it.
    front->gameObject()->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), back);
    back->gameObject()->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    // Edges count for the pointer.
    back->gameObject()->SetActive(true);
    // The box spans -0.5 to 0.5, so its exact corner is a hit and 0.51 is a miss. The trigger pass
    // differs: there a shared edge is no overlap.
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, -0.5f}), back);
    EXPECT_EQ(Physics2D::OverlapPoint({0.51f, 0}), nullptr);
}

// The lookup trusts the boxes the last pass filed only while nothing they depend on has changed:
// each case changes "tile" (at the origin, under "floor" under "board") after a pass and asks
// again before the next one.
struct LookupCase {
    const char* name;
    // Gets the tile, from which parent() reaches "floor" and root() reaches "board".
    std::function<void(BoxCollider2D* tile)> change;
    Vec2 hitNow;  // a point that holds the tile only after the change
};

class PointerLookupTest : public PointerTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(PointerLookupTest, ChangeSinceThePassIsSeen) {
    eng::GameObject* board = eng::GameObject::Create("board");
    eng::GameObject* floor = eng::GameObject::Create("floor", board->transform());
    BoxCollider2D* tile = Box("tile", {0, 0, 0});
    tile->transform()->SetParent(floor->transform(), false);
    // Files the tile's box, so that the change below has something to make out of date.
    Physics2D::Step();
    ASSERT_EQ(Physics2D::OverlapPoint({0, 0}), tile);
    // The point must be empty beforehand, or the hit after the change would prove nothing.
    ASSERT_EQ(Physics2D::OverlapPoint(GetParam().hitNow), nullptr);
    GetParam().change(tile);
    EXPECT_EQ(Physics2D::OverlapPoint(GetParam().hitNow), tile);
    // The same answer must come from the newly filed box as from the lookup made before this pass.
    Physics2D::Step();
    EXPECT_EQ(Physics2D::OverlapPoint(GetParam().hitNow), tile);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PointerLookupTest,
    ::testing::Values(LookupCase{"SizeGrows",
                                 [](BoxCollider2D* t) {
                                     // Half the width goes from 0.5 to 2, which takes in x = 1.8.
                                     t->size = {4, 1};
                                 },
                                 {1.8f, 0}},
                      LookupCase{"OffsetMoves",
                                 [](BoxCollider2D* t) {
                                     t->offset = {3, 0};
                                 },
                                 {3.2f, 0}},
                      LookupCase{"BoardMoves",
                                 [](BoxCollider2D* t) {
                                     // Moves the transform two levels above the tile; the box then
                                     // spans x from 4.5 to 5.5.
                                     t->transform()->root()->SetLocalPosition({5, 0, 0});
                                 },
                                 {5.2f, 0}},
                      LookupCase{"FloorScales",
                                 [](BoxCollider2D* t) {
                                     t->transform()->parent()->SetLocalScale({4, 4, 1});
                                 },
                                 {1.8f, 0}},
                      LookupCase{"BoardGetsAMovedParent",
                                 [](BoxCollider2D* t) {
                                     // The table is moved before it joins the chain, and board,
                                     // floor and tile keep their local positions. Only the new
                                     // parent link carries the tile to y = -6, where it spans -6.5
                                     // to -5.5.
                                     eng::GameObject* table = eng::GameObject::Create("table");
                                     table->transform()->SetLocalPosition({0, -6, 0});
                                     t->transform()->root()->SetParent(table->transform(), false);
                                 },
                                 {0, -6.2f}}),
    [](const auto& info) { return std::string(info.param.name); });

// The lookup keeps its answer for a point while nothing has changed: each case changes one
// thing with the pointer held still over "tile" (under "floor"), after passes with nothing to do.
struct SamePointCase {
    const char* name;
    // No pass or destroy phase runs after it, so in the "DestroyRequested" case the request alone
    // must already hide the collider.
    std::function<void(BoxCollider2D* tile)> change;
    const char* expected;  // the collider under the point after the change, or null
};

class PointerSamePointTest : public PointerTest,
                             public ::testing::WithParamInterface<SamePointCase> {};

TEST_P(PointerSamePointTest, AnswerFollowsTheChange) {
    eng::GameObject* floor = eng::GameObject::Create("floor");
    BoxCollider2D* tile = Box("tile", {0, 0, 0});
    tile->transform()->SetParent(floor->transform(), false);
    for (int i = 0; i < 3; ++i) {
        Physics2D::Step();
        ASSERT_EQ(Physics2D::OverlapPoint({0.2f, 0}), tile);
    }
    GetParam().change(tile);
    // Must be the very point asked in the loop, since a kept answer applies to that point only.
    BoxCollider2D* hit = Physics2D::OverlapPoint({0.2f, 0});
    // Null is handled apart because a string cannot be compared with a null pointer. In the other
    // branch "nothing" turns an unexpected miss into a failed comparison instead of a null
    // dereference.
    if (!GetParam().expected)
        EXPECT_EQ(hit, nullptr);
    else
        EXPECT_EQ(hit ? hit->gameObject()->name() : "nothing", GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PointerSamePointTest,
    ::testing::Values(
        SamePointCase{"Disabled", [](BoxCollider2D* t) { t->SetEnabled(false); }, nullptr},
        SamePointCase{"Deactivated", [](BoxCollider2D* t) { t->gameObject()->SetActive(false); },
                      nullptr},
        SamePointCase{"DestroyRequested", [](BoxCollider2D* t) { eng::Destroy(t); }, nullptr},
        SamePointCase{"OffsetMovesItAway",
                      [](BoxCollider2D* t) {
                          t->offset = {3, 0};
                      },
                      nullptr},
        SamePointCase{"FloorMovesItAway",
                      [](BoxCollider2D* t) {
                          t->transform()->parent()->SetLocalPosition({0, 3, 0});
                      },
                      nullptr},
        SamePointCase{"NewColliderInFront",
                      [](BoxCollider2D*) {
                          // The tile is left untouched: the kept answer must give way because a
                          // collider with a smaller z, -1 against 0, now exists.
                          eng::GameObject* go = eng::GameObject::Create("front");
                          go->transform()->SetLocalPosition({0, 0, -1});
                          go->AddComponent<BoxCollider2D>();
                      },
                      "front"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerTest, UiColliderMovedByItsFieldsIsLookedUpAgain) {
    // RectTransform fields are written directly: no stamp says the box moved.
    eng::GameObject* ui = eng::GameObject::CreateUI("ui");
    BoxCollider2D* c = ui->AddComponent<BoxCollider2D>();
    for (int i = 0; i < 3; ++i) {
        Physics2D::Step();
        ASSERT_EQ(Physics2D::OverlapPoint({0, 0}), c);
    }
    ui->rectTransform()->anchoredPosition = {3, 0};
    // Both places are asked: the old one must be given up and the new one found, with no pass in
    // between.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), c);
}

TEST_F(PointerTest, HoverFollowsAColliderMovedByANewParent) {
    // A pass between the re-parenting and the move: the new parent must be followed.
    eng::GameObject* holder = eng::GameObject::Create("holder");
    BoxCollider2D* tile = Box("tile", {0, 0, 0});
    Physics2D::Step();
    Move({0, 0});
    // The holder sits at the origin, so the tile stays where it was and the next Move reports
    // nothing.
    tile->transform()->SetParent(holder->transform(), false);
    Physics2D::Step();
    Move({0, 0});
    EXPECT_THAT(Take(), ElementsAre("tile hover"));
    holder->transform()->SetLocalPosition({3, 0, 0});
    // The leave must come before any pass has seen the holder's move.
    Move({0, 0});
    Physics2D::Step();
    Move({3, 0});
    EXPECT_THAT(Take(), ElementsAre("tile leave", "tile hover"));
}

TEST_F(PointerTest, PressedColliderDestroyedBeforeReleaseHearsNothing) {
    BoxCollider2D* a = Box("a", {0, 0, 0});
    Press({0, 0});
    eng::Destroy(a->gameObject());
    EndFrame();
    // The destroy phase clears the pressed collider, so the release below has no dead object to
    // reach.
    EXPECT_EQ(Physics2D::pressed(), nullptr);
    Release({0, 0});
    Move({1, 1});
    EXPECT_THAT(Take(), ElementsAre("a hover", "a down"));
}

TEST_F(PointerTest, ListenerMayDestroyItsObjectInsideTheCallback) {
    BoxCollider2D* a = Box("a", {0, 0, 0});
    struct Popper : eng::Component, eng::PointerListener {
        // Added after the probe, which still records "a up" before the object goes.
        void OnMouseUp() override { eng::DestroyImmediate(gameObject()); }
    };
    a->gameObject()->AddComponent<Popper>();
    Press({0, 0});
    Release({0, 0});  // the object is gone before "click" could be sent
    EXPECT_THAT(Take(), ElementsAre("a hover", "a down", "a up"));
    Move({0, 0});
    EXPECT_EQ(Physics2D::hovered(), nullptr);
}

TEST_F(PointerTest, UiTakingThePointerLeavesTheHoveredCollider) {
    Box("a", {0, 0, 0});
    Move({0, 0});
    // Without a frame this ends the hover only; nothing was pressed here.
    Physics2D::ClearPointer();
    EXPECT_THAT(Take(), ElementsAre("a hover", "a leave"));
    EXPECT_EQ(Physics2D::hovered(), nullptr);
    // Back from the UI, the collider under the pointer is entered again.
    Move({0, 0});
    EXPECT_THAT(Take(), ElementsAre("a hover"));
}

TEST_F(PointerTest, UiTakingTheReleaseStillReleasesThePressedCollider) {
    Box("a", {0, 0, 0});
    Press({0, 0});
    // The frame carries a release, so after the leave the pressed collider gets its up. No click
    // follows, although the point is over it.
    Physics2D::ClearPointer(At({0, 0}, false, true));
    EXPECT_THAT(Take(), ElementsAre("a hover", "a down", "a leave", "a up"));
    EXPECT_EQ(Physics2D::pressed(), nullptr);
    // A press the UI took forgets the earlier press, so a later release reaches nobody.
    Press({0, 0});
    // The leave comes from this call, and the later release finds "a" under the pointer again: a
    // hover, but no up.
    Physics2D::ClearPointer(At({0, 0}, true, false));
    Release({0, 0});
    EXPECT_THAT(Take(), ElementsAre("a hover", "a down", "a leave", "a hover"));
}

TEST_F(PointerTest, WithoutACameraNothingIsHitAndOneWarningIsLogged) {
    Box("a", {0, 0, 0});
    // Both frames are built before the camera goes, because At() needs it.
    PointerFrame press = At({0, 0}, true, false), release = At({0, 0}, false, true);
    eng::DestroyImmediate(camera->gameObject());
    eng::Debug::SetCapture(true);
    Physics2D::DispatchPointer(press);
    Physics2D::DispatchPointer(release);
    EXPECT_THAT(Take(), IsEmpty());
    auto lines = eng::Debug::TakeCaptured();
    // Two dispatches without a camera, but one line: the warning is not repeated.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, eng::LogLevel::Warning);
}

TEST_F(PointerTest, ScreenPointGoesThroughTheMainCamera) {
    Box("a", {10, 20, 0});
    camera->transform()->SetLocalPosition({10, 20, -10});
    // The middle of the screen is the camera's position.
    PointerFrame f;
    // Set by hand instead of through At(), which would use the same camera to produce the point.
    // If the camera's position were ignored, the screen's middle would miss the box at (10, 20).
    f.position = {eng::Screen::width() / 2.0f, eng::Screen::height() / 2.0f};
    f.down = true;
    Physics2D::DispatchPointer(f);
    EXPECT_THAT(Take(), ElementsAre("a hover", "a down"));
}

}  // namespace
}  // namespace physicstest
