// Transforms: world poses, re-parenting, sibling order, finders, tags and UI anchoring.
#include "core_fixture.h"

using namespace eng;
using coretest::CoreTest;

namespace {
// Compares axis by axis with an absolute tolerance of 1e-4, because rotation and division by a
// scale leave small float errors. The checks are EXPECT, not ASSERT, so a failure still reports
// the remaining axes.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}
}  // namespace

// Gives the parent a move, a turn and a scale at once, so a wrong order of composition changes the
// expected numbers.
TEST_F(CoreTest, WorldPoseComposesPositionRotationAndScale) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetLocalPosition({10, 0, 5});
    p->transform()->SetLocalEulerZ(90);
    p->transform()->SetLocalScale({2, 2, 1});
    GameObject* c = GameObject::Create("c", p->transform());
    c->transform()->SetLocalPosition({1, 0, 1});
    // Scale applies first, then rotation, then translation: {1,0,1} scaled by {2,2,1} is {2,0,1},
    // turned 90 degrees about z it is {0,2,1}, and adding {10,0,5} gives {10,2,6}.
    ExpectNear(c->transform()->position(), {10, 2, 6});
    EXPECT_NEAR(c->transform()->eulerZ(), 90, 1e-4);
    // A round trip through world space must return the same local point, so the inverse has to
    // undo the parent's scale and rotation as well as its move.
    ExpectNear(c->transform()->InverseTransformPoint(c->transform()->TransformPoint({3, 4, 0})),
               {3, 4, 0});
}

TEST_F(CoreTest, SetParentKeepsWorldPoseOrLocalValues) {
    GameObject* a = GameObject::Create("a");
    a->transform()->SetLocalPosition({5, 5, 0});
    a->transform()->SetLocalScale({2, 2, 2});
    GameObject* b = GameObject::Create("b");
    b->transform()->SetLocalPosition({1, 1, 0});

    // With no second argument the world pose is kept and the local values are recomputed: position
    // (1 - 5) / 2 = -2 and scale 1 / 2 = 0.5.
    b->transform()->SetParent(a->transform());
    ExpectNear(b->transform()->position(), {1, 1, 0});
    ExpectNear(b->transform()->localPosition(), {-2, -2, 0});
    ExpectNear(b->transform()->localScale(), {0.5f, 0.5f, 0.5f});

    GameObject* c = GameObject::Create("c");
    c->transform()->SetLocalPosition({1, 1, 0});
    // Passing false keeps the local values instead, so the object moves in the world: 5 + 2 * 1 =
    // 7 on x and y.
    c->transform()->SetParent(a->transform(), false);
    ExpectNear(c->transform()->localPosition(), {1, 1, 0});
    ExpectNear(c->transform()->position(), {7, 7, 0});
}

TEST_F(CoreTest, ReparentingUnderAnInactiveParentDeactivates) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* x = GameObject::Create("x");
    // The new parent is already off, so activeInHierarchy turns false at once, without a frame.
    // The object's own switch, activeSelf, is left alone.
    x->transform()->SetParent(off->transform());
    EXPECT_FALSE(x->activeInHierarchy());
    EXPECT_TRUE(x->activeSelf());
}

TEST_F(CoreTest, SiblingOrderAndFinders) {
    GameObject* root = GameObject::Create("Canvas");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* b = GameObject::Create("b", root->transform());
    GameObject* btn = GameObject::Create("btnNext", b->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 0);
    // Moving a to the end shifts b down to index 0, which the GetChild(0) check relies on.
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
    // An index past the end is clamped: with two children, 5 becomes 1.
    b->transform()->SetSiblingIndex(5);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);

    EXPECT_EQ(GameObject::Find("btnNext"), btn);
    // The path need not begin at a root: b is itself a child of Canvas and still matches.
    EXPECT_EQ(GameObject::Find("b/btnNext"), btn);
    EXPECT_EQ(root->transform()->Find("b/btnNext"), btn->transform());
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("btnNext"), nullptr);  // finders see active objects only
    // The search from a transform goes through its children whether or not they are active, unlike
    // GameObject::Find above.
    EXPECT_EQ(root->transform()->Find("b/btnNext"), btn->transform());

    // The tag is set while b, and so btn, is inactive; the lookup must still find it once b is
    // active again.
    btn->SetTag("TileCheckCollision");
    b->SetActive(true);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("TileCheckCollision").size(), 1u);
}

// A Ref must follow one particular object, not the storage it lived in. If b takes over the slot
// of a, ra still has to read as null, while a new Ref to b is valid.
TEST_F(CoreTest, RefIsNullForNeverSetAndForRecycledSlots) {
    Ref<GameObject> none;
    EXPECT_FALSE(none);
    GameObject* a = GameObject::Create("a");
    Ref<GameObject> ra(a);
    DestroyImmediate(a);
    GameObject* b = GameObject::Create("b");  // may reuse a's slot
    EXPECT_FALSE(ra);
    EXPECT_TRUE(Ref<GameObject>(b));
}

// One layout: anchors, pivot, anchored position and size delta, with the expected world rectangle
// as x, y, width, height, where x and y are its lower-left corner.
struct RectCase {
    Vec2 aMin, aMax, pivot, pos, size;
    Rect expectedWorld;
};

TEST_F(CoreTest, RectTransformAnchorsPivotAndOffsets) {
    GameObject* root = GameObject::CreateUI("root");
    auto* rr = root->rectTransform();
    // The root is centred on {500, 1000} with size 1000 by 2000, so its world rectangle starts at
    // {0, 0} and the expected values below read as offsets from that corner.
    rr->sizeDelta = {1000, 2000};
    rr->anchoredPosition = {500, 1000};  // a root: anchored position is its local position
    const RectCase cases[] = {
        // centred 100×100
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {450, 950, 100, 100}},
        // stretched with a 10-unit inset
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 980, 1980}},
        // bottom band, pivot at bottom
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {0, 200}, {0, 50, 1000, 200}},
        // top-left corner, pivot top-left
        {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {300, 100}, {20, 1870, 300, 100}},
    };
    // Size is the anchor span times the parent's size plus sizeDelta: the inset case is 1000 - 20
    // = 980 wide. The corner is the anchor point plus the anchored position minus pivot times
    // size: the top-left case has y = 2000 - 30 - 100 = 1870.
    for (const auto& c : cases) {
        GameObject* g = GameObject::CreateUI("e", root->transform());
        auto* rt = g->rectTransform();
        rt->anchorMin = c.aMin;
        rt->anchorMax = c.aMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.pos;
        rt->sizeDelta = c.size;
        Rect w = rt->WorldRect();
        EXPECT_NEAR(w.x, c.expectedWorld.x, 1e-3);
        EXPECT_NEAR(w.y, c.expectedWorld.y, 1e-3);
        EXPECT_NEAR(w.width, c.expectedWorld.width, 1e-3);
        EXPECT_NEAR(w.height, c.expectedWorld.height, 1e-3);
        // offsetMin/offsetMax agree with anchored position and size.
        Vec2 size = rt->offsetMax() - rt->offsetMin();
        // The difference of the offsets is sizeDelta, not the final size: -20 and not 980 for the
        // inset case.
        EXPECT_NEAR(size.x, c.size.x, 1e-4);
        EXPECT_NEAR(size.y, c.size.y, 1e-4);
    }
    GameObject* g = GameObject::CreateUI("o", root->transform());
    auto* rt = g->rectTransform();
    rt->Stretch();
    // Offsets are measured from the anchored edges, inward for a positive minimum and a negative
    // maximum: 1000 - 10 - 30 = 960 wide and 2000 - 20 - 40 = 1940 high.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_NEAR(rt->rect().width, 960, 1e-3);
    EXPECT_NEAR(rt->rect().height, 1940, 1e-3);
    // The local position is measured from the parent's pivot, here its centre. The uneven offsets
    // had put the centre at x = 490; setting zero moves it to 500.
    rt->SetLocalPosition({0, 0, 0});
    EXPECT_NEAR(rt->WorldRect().center().x, 500, 1e-3);
}

TEST_F(CoreTest, ChangeStampsTellWhetherAWorldPoseMayHaveMoved) {
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c", p->transform());
    // A stamp marks a moment; UnchangedSince then answers for changes made after it. Each part of
    // the test takes a new stamp so that earlier changes do not count.
    uint64_t stamp = Transform::ChangeStamp();
    EXPECT_TRUE(c->transform()->UnchangedSince(stamp));
    p->transform()->SetLocalPosition({1, 0, 0});  // a parent move moves the child
    EXPECT_FALSE(c->transform()->UnchangedSince(stamp));
    stamp = Transform::ChangeStamp();
    c->transform()->SetLocalScale({2, 2, 1});
    EXPECT_FALSE(c->transform()->UnchangedSince(stamp));
    // Changes travel down the tree only: scaling the child leaves its parent unchanged.
    EXPECT_TRUE(p->transform()->UnchangedSince(stamp));
    stamp = Transform::ChangeStamp();
    GameObject* q = GameObject::Create("q");
    // This SetParent keeps the world pose, yet it must still count as a change. The answer is
    // allowed to be cautious: false means the pose may have moved, not that it did.
    c->transform()->SetParent(q->transform());
    EXPECT_FALSE(c->transform()->UnchangedSince(stamp));
}
