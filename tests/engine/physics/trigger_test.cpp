// The trigger pass: when overlaps begin and end, what counts as overlapping, and callbacks that
// change colliders while events are being delivered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <utility>

#include "physics_fixture.h"

namespace physicstest {
namespace {

using eng::BoxCollider2D;
using eng::Physics2D;
using eng::Vec2;
using eng::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class TriggerTest : public PhysicsTest {
  protected:
    /// "a" at the origin, and "b" at local (2, 0) under "parent" under "grandparent", apart
    /// from it.
    BoxCollider2D* ApartUnderTwoParents() {
        Box("a", {0, 0, 0});
        eng::GameObject* grandparent = eng::GameObject::Create("grandparent");
        eng::GameObject* parent = eng::GameObject::Create("parent", grandparent->transform());
        BoxCollider2D* b = Box("b", {0, 0, 0});
        b->transform()->SetParent(parent->transform(), false);
        b->transform()->SetLocalPosition({2, 0, 0});
        return b;
    }
};

// The rule the pass follows, written out plainly.
bool Overlapping(const eng::Rect& a, const eng::Rect& b) {
    constexpr float s = Physics2D::kContactSlop;
    return a.x + s < b.xMax() && b.x + s < a.xMax() && a.y + s < b.yMax() && b.y + s < a.yMax();
}

TEST_F(TriggerTest, OverlapBeginsOnceForBothSides) {
    BoxCollider2D* a = Box("a", {0, 0, 0});
    BoxCollider2D* b = Box("b", {0.5f, 0.5f, 0});
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("a enter b", "b enter a"));
    EXPECT_TRUE(Physics2D::IsTouching(*a, *b));
    EXPECT_TRUE(Physics2D::IsTouching(*b, *a));
    // Still overlapping, moved or not: no new begin.
    Physics2D::Step();
    b->transform()->SetLocalPosition({0.4f, 0.5f, 0});
    Physics2D::Step();
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(Physics2D::PairCount(), 1u);
}

// Each way an overlap can end; the survivor "a" hears the end once, with a live other.
struct EndCase {
    const char* name;
    std::function<void(BoxCollider2D* b)> end;
    bool needsPass;  // reported at the next pass (else at once, in the destroy phase)
};

class TriggerEndTest : public TriggerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEndTest, SurvivorHearsTheEndOnce) {
    const EndCase& c = GetParam();
    BoxCollider2D* a = Box("a", {0, 0, 0});
    BoxCollider2D* b = Box("b", {0.5f, 0, 0});
    Physics2D::Step();
    Take();
    c.end(b);
    EndFrame();
    if (c.needsPass) {
        EXPECT_THAT(Take(), IsEmpty()) << "ends wait for the pass";
        Physics2D::Step();
    }
    std::vector<std::string> heard = Take();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "a exit b"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "a enter b"), 0);
    EXPECT_EQ(Physics2D::PairCount(), 0u);
    Physics2D::Step();
    EXPECT_THAT(Take(), IsEmpty());
    (void)a;
}

INSTANTIATE_TEST_SUITE_P(
    Causes, TriggerEndTest,
    ::testing::Values(
        EndCase{"ColliderDisabled", [](BoxCollider2D* b) { b->SetEnabled(false); }, true},
        EndCase{"ObjectDeactivated", [](BoxCollider2D* b) { b->gameObject()->SetActive(false); },
                true},
        EndCase{"ParentDeactivated",
                [](BoxCollider2D* b) {
                    eng::GameObject* parent = eng::GameObject::Create("parent");
                    b->transform()->SetParent(parent->transform());
                    parent->SetActive(false);
                },
                true},
        EndCase{"MovedApart",
                [](BoxCollider2D* b) {
                    b->transform()->SetLocalPosition({3, 0, 0});
                },
                true},
        EndCase{"OffsetMovedAway",
                [](BoxCollider2D* b) {
                    b->offset = {2, 0};
                },
                true},
        EndCase{"ObjectDestroyed", [](BoxCollider2D* b) { eng::Destroy(b->gameObject()); }, false},
        EndCase{"ColliderDestroyed", [](BoxCollider2D* b) { eng::Destroy(b); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, DisabledColliderHearsItsOwnEndButDeactivatedObjectDoesNot) {
    BoxCollider2D* a = Box("a", {0, 0, 0});
    BoxCollider2D* b = Box("b", {0.5f, 0, 0});
    Physics2D::Step();
    Take();
    b->SetEnabled(false);  // b's object stays active: its probe still listens
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("a exit b", "b exit a"));
    b->SetEnabled(true);
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("a enter b", "b enter a"));
    a->gameObject()->SetActive(false);  // a's probe is inactive now
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("b exit a"));
    a->gameObject()->SetActive(true);
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("a enter b", "b enter a"));
}

TEST_F(TriggerTest, DisableAndEnableBetweenPassesReportsEndThenBegin) {
    Box("a", {0, 0, 0});
    BoxCollider2D* b = Box("b", {0.5f, 0, 0});
    Physics2D::Step();
    Take();
    b->SetEnabled(false);
    b->SetEnabled(true);
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("a exit b", "b exit a", "a enter b", "b enter a"));
}

TEST_F(TriggerTest, ColliderMovedIntoAnotherBeginsAtNextPass) {
    Box("still", {0, 0, 0});
    BoxCollider2D* mover = Box("mover", {5, 0, 0});
    Physics2D::Step();
    EXPECT_THAT(Take(), IsEmpty());
    mover->transform()->SetLocalPosition({0.9f, 0, 0});
    EXPECT_THAT(Take(), IsEmpty());
    Physics2D::Step();
    // The earlier-created collider hears a pair's event first.
    EXPECT_THAT(Take(), ElementsAre("still enter mover", "mover enter still"));
}

// Strict overlap: sharing an edge or a corner is not overlapping.
struct ContactCase {
    const char* name;
    Vec3 bPosition;
    bool overlaps;
};

class TriggerContactTest : public TriggerTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(TriggerContactTest, OnlyStrictOverlapBegins) {
    const ContactCase& c = GetParam();
    BoxCollider2D* a = Box("a", {0, 0, 0});
    BoxCollider2D* b = Box("b", c.bPosition);
    Physics2D::Step();
    EXPECT_EQ(Physics2D::IsTouching(*a, *b), c.overlaps);
    EXPECT_EQ(Take().size(), c.overlaps ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Contacts, TriggerContactTest,
                         ::testing::Values(ContactCase{"SharedRightEdge", {1, 0, 0}, false},
                                           ContactCase{"SharedTopEdge", {0, 1, 0}, false},
                                           ContactCase{"SharedCorner", {1, -1, 0}, false},
                                           ContactCase{"Apart", {1.5f, 0, 0}, false},
                                           ContactCase{"SlightOverlap", {0.999f, 0, 0}, true},
                                           ContactCase{"SameBox", {0, 0, 0}, true},
                                           ContactCase{"DifferentZ", {0.5f, 0, 7}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, TilesLaidEdgeToEdgeUnderAScaledBoardNeverTouch) {
    // Positions and scales that do not add up exactly in floats, as a level's board has them.
    eng::GameObject* board = eng::GameObject::Create("board");
    board->transform()->SetLocalPosition({0.37f, -1.13f, 0});
    board->transform()->SetLocalScale({0.7f, 0.7f, 1});
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            BoxCollider2D* t = Box("t", {0, 0, 0}, {1.2f, 1.2f});
            t->transform()->SetParent(board->transform(), false);
            t->transform()->SetLocalPosition({-4.2f + 1.2f * col, -4.2f + 1.2f * row, 0});
        }
    }
    Physics2D::Step();
    EXPECT_EQ(Physics2D::PairCount(), 0u);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(TriggerTest, PairsNeedATriggerAndTwoObjects) {
    BoxCollider2D* a = Box("a", {0, 0, 0});
    BoxCollider2D* b = Box("b", {0.5f, 0, 0});
    a->isTrigger = false;
    b->isTrigger = false;
    // A second collider on a's own object never pairs with a.
    auto* a2 = a->gameObject()->AddComponent<BoxCollider2D>();
    Physics2D::Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("a enter b", "b enter a")) << "a2 with b only";
    EXPECT_TRUE(Physics2D::IsTouching(*a2, *b));
    EXPECT_FALSE(Physics2D::IsTouching(*a, *b));
    EXPECT_FALSE(Physics2D::IsTouching(*a, *a2));
    // Turning the trigger flag on counts as a change: the pair is tested again.
    a->isTrigger = true;
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("a enter b", "b enter a"));
    EXPECT_TRUE(Physics2D::IsTouching(*a, *b));
}

TEST_F(TriggerTest, OnlyEnabledListenersHear) {
    BoxCollider2D* a = Box("a", {0, 0, 0});
    Box("b", {0.5f, 0, 0});
    std::vector<std::string> second;
    auto* quiet = a->gameObject()->AddComponent<Probe>(&second);
    quiet->SetEnabled(false);
    auto* loud = a->gameObject()->AddComponent<Probe>(&second);
    Physics2D::Step();
    EXPECT_THAT(second, ElementsAre("a enter b"));
    (void)loud;
}

TEST_F(TriggerTest, DestroyedColliderReportsAtOnceWhileEveryoneIsAlive) {
    BoxCollider2D* a = Box("a", {0, 0, 0});
    BoxCollider2D* b = Box("b", {0.5f, 0, 0});
    Box("c", {5, 5, 0});
    Physics2D::Step();
    Take();
    // a's probe reads b's tag at the moment it hears the end.
    b->gameObject()->SetTag("Fruit");
    std::vector<std::string> tags;
    struct TagReader : eng::Component, eng::TriggerListener {
        std::vector<std::string>* out;
        explicit TagReader(std::vector<std::string>* o) : out(o) {}
        void OnTriggerExit2D(BoxCollider2D& other) override {
            out->push_back(other.CompareTag("Fruit") ? "Fruit" : "other");
        }
    };
    a->gameObject()->AddComponent<TagReader>(&tags);
    eng::Destroy(b->gameObject());
    EXPECT_THAT(Take(), IsEmpty()) << "nothing before the destroy phase";
    EndFrame();
    EXPECT_THAT(Take(), ElementsAre("a exit b"));
    EXPECT_THAT(tags, ElementsAre("Fruit"));
    Physics2D::Step();
    EXPECT_THAT(Take(), IsEmpty());
    (void)a;
}

TEST_F(TriggerTest, ChildColliderFollowsItsParent) {
    eng::GameObject* board = eng::GameObject::Create("board");
    BoxCollider2D* tile = Box("tile", {0, 0, 0});
    tile->transform()->SetParent(board->transform(), false);
    Box("slot", {4, 0, 0});
    Physics2D::Step();
    EXPECT_THAT(Take(), IsEmpty());
    board->transform()->SetLocalPosition({3.5f, 0, 0});  // only the parent moves
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("tile enter slot", "slot enter tile"));
}

// Whatever changes a box is seen at the next pass, though only the pass looks: a collider whose
// own transform was not set, a size written without a move, a field the change stamps do not
// follow. "b" starts at local (2, 0) under "parent" (under "grandparent"), apart from "a".
struct RetestCase {
    const char* name;
    std::function<void(BoxCollider2D* b)> change;  // makes b overlap a
};

class TriggerRetestTest : public TriggerTest, public ::testing::WithParamInterface<RetestCase> {};

TEST_P(TriggerRetestTest, ChangeThatMakesAnOverlapBeginsAtTheNextPass) {
    BoxCollider2D* b = ApartUnderTwoParents();
    Physics2D::Step();
    Physics2D::Step();
    ASSERT_THAT(Take(), IsEmpty());
    GetParam().change(b);
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("a enter b", "b enter a"));
    Physics2D::Step();
    EXPECT_THAT(Take(), IsEmpty());
}

eng::Transform* ParentOf(BoxCollider2D* b) {
    return b->transform()->parent();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TriggerRetestTest,
    ::testing::Values(RetestCase{"SizeGrows",
                                 [](BoxCollider2D* b) {
                                     b->size = {3.2f, 1};
                                 }},
                      RetestCase{"ParentMoves",
                                 [](BoxCollider2D* b) {
                                     ParentOf(b)->SetLocalPosition({-1.5f, 0, 0});
                                 }},
                      RetestCase{"ParentScales",
                                 [](BoxCollider2D* b) {
                                     ParentOf(b)->SetLocalScale({0.2f, 0.2f, 1});
                                 }},
                      RetestCase{"ParentTurns",
                                 [](BoxCollider2D* b) {
                                     // Half a turn takes b to (-2, 0); the grandparent brings it to
                                     // (0.5, 0).
                                     ParentOf(b)->SetLocalEulerZ(180);
                                     ParentOf(b)->parent()->SetLocalPosition({2.5f, 0, 0});
                                 }},
                      RetestCase{"GrandparentMoves",
                                 [](BoxCollider2D* b) {
                                     ParentOf(b)->parent()->SetLocalPosition({-1.5f, 0, 0});
                                 }},
                      RetestCase{"Reparented",
                                 [](BoxCollider2D* b) {
                                     eng::GameObject* other = eng::GameObject::Create("other");
                                     other->transform()->SetLocalPosition({-1.5f, 0, 0});
                                     b->transform()->SetParent(other->transform(), false);
                                 }},
                      RetestCase{"JumpsAcross",
                                 [](BoxCollider2D* b) {
                                     b->transform()->SetLocalPosition({0.3f, 0.2f, 0});
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A pass that finds nothing on the colliders' chains changed trusts every box it filed, so a
// transform that becomes an ancestor of a collider later must be followed as well. Each case
// rearranges the tree (a pass runs), then moves something that now carries "b" onto "a".
struct FollowCase {
    const char* name;
    std::function<eng::Transform*(BoxCollider2D* b)> rearrange;  // returns what moves next
};

class TriggerFollowTest : public TriggerTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(TriggerFollowTest, NewAncestorMovingTheColliderIsSeen) {
    BoxCollider2D* b = ApartUnderTwoParents();
    // Something unrelated moves in every pass, so the change stamps keep growing.
    eng::GameObject* bystander = eng::GameObject::Create("bystander");
    Physics2D::Step();
    eng::Transform* mover = GetParam().rearrange(b);
    bystander->transform()->SetLocalPosition({1, 0, 0});
    Physics2D::Step();
    ASSERT_THAT(Take(), IsEmpty());
    bystander->transform()->SetLocalPosition({2, 0, 0});
    Physics2D::Step();
    ASSERT_THAT(Take(), IsEmpty());
    mover->SetLocalPosition({-1.5f, 0, 0});
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("a enter b", "b enter a"));
}

INSTANTIATE_TEST_SUITE_P(
    Rearrangements, TriggerFollowTest,
    ::testing::Values(FollowCase{"GrandparentGetsAParent",
                                 [](BoxCollider2D* b) {
                                     auto* holder = eng::GameObject::Create("holder")->transform();
                                     ParentOf(b)->parent()->SetParent(holder, false);
                                     return holder;
                                 }},
                      FollowCase{"ColliderMovesUnderANewParent",
                                 [](BoxCollider2D* b) {
                                     auto* holder = eng::GameObject::Create("holder")->transform();
                                     b->transform()->SetParent(holder, false);
                                     return holder;
                                 }},
                      FollowCase{"ParentMovesUnderANewParentWhileDisabled",
                                 [](BoxCollider2D* b) {
                                     auto* holder = eng::GameObject::Create("holder")->transform();
                                     b->SetEnabled(false);
                                     ParentOf(b)->SetParent(holder, false);
                                     b->SetEnabled(true);
                                     return holder;
                                 }},
                      FollowCase{"ParentOfANewlyEnabledCollider",
                                 [](BoxCollider2D* b) {
                                     // Inactive while it moves, so it comes back as new.
                                     auto* holder = eng::GameObject::Create("holder")->transform();
                                     b->gameObject()->SetActive(false);
                                     b->transform()->SetParent(holder, false);
                                     b->gameObject()->SetActive(true);
                                     return holder;
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, UiColliderMovedByItsFieldsIsRetested) {
    // RectTransform fields are written directly, with no setter to see.
    Box("a", {0, 0, 0});
    eng::GameObject* ui = eng::GameObject::CreateUI("ui");
    ui->AddComponent<BoxCollider2D>();
    ui->AddComponent<Probe>(&journal);
    ui->rectTransform()->anchoredPosition = {3, 0};
    Physics2D::Step();
    EXPECT_THAT(Take(), IsEmpty());
    ui->rectTransform()->anchoredPosition = {0.5f, 0};
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("a enter ui", "ui enter a"));
}

TEST_F(TriggerTest, SettingsCopiedFromAnotherColliderAreSeen) {
    // Passes with nothing changed look at no collider: a copy is a write like any other.
    Box("a", {0, 0, 0});
    BoxCollider2D* wide = Box("wide", {0, 10, 0}, {5, 1});
    BoxCollider2D* b = Box("b", {2, 0, 0});
    wide->isTrigger = false;
    for (int i = 0; i < 3; ++i) Physics2D::Step();
    Take();
    b->size = wide->size;
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("a enter b", "b enter a"));
    b->isTrigger = wide->isTrigger;  // a and b: still one trigger between them
    Physics2D::Step();
    EXPECT_THAT(Take(), IsEmpty());
    b->size = {1, 1};
    b->offset = wide->offset;
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("a exit b", "b exit a"));
}

TEST_F(TriggerTest, BothCollidersOfAPairJumpingInOnePass) {
    BoxCollider2D* a = Box("a", {0, 0, 0});
    BoxCollider2D* b = Box("b", {0.5f, 0, 0});
    Physics2D::Step();
    Take();
    // Together to a far place, still overlapping: nothing to report.
    a->transform()->SetLocalPosition({20, 20, 0});
    b->transform()->SetLocalPosition({20.5f, 20, 0});
    Physics2D::Step();
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_TRUE(Physics2D::IsTouching(*a, *b));
    // Far apart, each far from where they met.
    a->transform()->SetLocalPosition({-30, 0, 0});
    b->transform()->SetLocalPosition({30, 5, 0});
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("a exit b", "b exit a"));
    // Back onto each other from both sides.
    a->transform()->SetLocalPosition({0, 0, 0});
    b->transform()->SetLocalPosition({0.5f, 0, 0});
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("a enter b", "b enter a"));
    EXPECT_EQ(Physics2D::PairCount(), 1u);
}

// A collider that jumps onto another finds it, whatever their sizes and however far out.
struct JumpCase {
    const char* name;
    Vec2 moverSize, stillSize;  // world units
    Vec3 meet;                  // where the still one sits and the mover lands
};

class TriggerJumpTest : public TriggerTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(TriggerJumpTest, JumpOntoAnotherBeginsAndJumpAwayEnds) {
    const JumpCase& c = GetParam();
    Box("still", c.meet, c.stillSize);
    BoxCollider2D* mover = Box("mover", {c.meet.x + 500, c.meet.y - 500, 0}, c.moverSize);
    Physics2D::Step();
    ASSERT_THAT(Take(), IsEmpty());
    mover->transform()->SetLocalPosition({c.meet.x + 0.3f, c.meet.y, 0});
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("still enter mover", "mover enter still"));
    mover->transform()->SetLocalPosition({c.meet.x - 500, c.meet.y + 500, 0});
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("still exit mover", "mover exit still"));
}

INSTANTIATE_TEST_SUITE_P(Jumps, TriggerJumpTest,
                         ::testing::Values(JumpCase{"Tiles", {1.2f, 1.2f}, {1.2f, 1.2f}, {0, 0, 0}},
                                           JumpCase{"WideMover", {60, 2}, {1, 1}, {3, -2, 0}},
                                           JumpCase{"WideStill", {1, 1}, {60, 2}, {3, -2, 0}},
                                           JumpCase{"FarOut", {1, 1}, {1, 1}, {2e6f, -3e6f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, CallbacksMayChangeCollidersWhileEventsAreDelivered) {
    BoxCollider2D* a = Box("a", {0, 0, 0});
    BoxCollider2D* b = Box("b", {0.2f, 0, 0});
    BoxCollider2D* c = Box("c", {0.4f, 0, 0});
    BoxCollider2D* d = Box("d", {0.6f, 0, 0});
    // On its first begin, a destroys c at once, disables d, and queues its own destruction.
    bool fired = false;
    a->GetComponent<Probe>()->onEnter = [&](BoxCollider2D&) {
        if (fired) return;
        fired = true;
        eng::DestroyImmediate(c->gameObject());
        d->SetEnabled(false);
        eng::Destroy(a->gameObject());
    };
    Physics2D::Step();
    EndFrame();
    Physics2D::Step();
    EndFrame();
    // Every listener's journal pairs up: an end never comes before its begin, and whatever
    // began has ended now that only b is left.
    std::map<std::string, int> open;
    for (const std::string& line : Take()) {
        std::string who = line.substr(0, line.find(' '));
        std::string other = line.substr(line.rfind(' ') + 1);
        std::string key = who + "-" + other;
        if (line.find(" enter ") != std::string::npos) {
            EXPECT_EQ(++open[key], 1) << line;
        } else {
            EXPECT_EQ(--open[key], 0) << line;
        }
    }
    for (auto& [key, n] : open) {
        if (key.rfind("b-", 0) == 0) {
            EXPECT_EQ(n, 0) << key << " is still open";
        }
    }
    EXPECT_EQ(Physics2D::PairCount(), 0u);
    EXPECT_TRUE(b->isActiveAndEnabled());
}

// What a callback does to a listener that has not heard the pass yet takes effect for the rest
// of the pass, however the listener is switched off.
struct SilenceCase {
    const char* name;
    std::function<void(eng::GameObject* late)> silence;
};
class TriggerSilenceTest : public TriggerTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(TriggerSilenceTest, ListenerSwitchedOffByAnEarlierCallbackHearsNothing) {
    BoxCollider2D* a = Box("a", {0, 0, 0});
    Box("b", {0.3f, 0, 0});
    BoxCollider2D* late = Box("late", {0.6f, 0, 0});
    eng::GameObject* lateObject = late->gameObject();
    size_t silencedAt = 0;
    a->GetComponent<Probe>()->onEnter = [&](BoxCollider2D&) {
        if (silencedAt) return;
        silencedAt = journal.size();
        GetParam().silence(lateObject);
    };
    Physics2D::Step();
    const std::vector<std::string> heard = Take();
    ASSERT_GT(silencedAt, 0u);
    ASSERT_GT(heard.size(), silencedAt) << "b still hears the rest of the pass";
    for (size_t i = silencedAt; i < heard.size(); ++i)
        EXPECT_NE(heard[i].rfind("late ", 0), 0u) << heard[i];
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerSilenceTest,
    ::testing::Values(
        SilenceCase{"ListenerDisabled",
                    [](eng::GameObject* g) { g->GetComponent<Probe>()->SetEnabled(false); }},
        SilenceCase{"ObjectDeactivated", [](eng::GameObject* g) { g->SetActive(false); }},
        SilenceCase{"ParentDeactivated",
                    [](eng::GameObject* g) {
                        eng::GameObject* off = eng::GameObject::Create("off");
                        off->SetActive(false);
                        g->transform()->SetParent(off->transform());
                    }},
        SilenceCase{"ListenerDestroyed",
                    [](eng::GameObject* g) { eng::Destroy(g->GetComponent<Probe>()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, ColliderMadeInACallbackHearsNothingQueuedForOneDestroyedThere) {
    BoxCollider2D* a = Box("a", {0, 0, 0});
    BoxCollider2D* c = Box("c", {20, 0, 0});
    Physics2D::Step();
    // c flies in with long strides, onto a.
    c->transform()->SetLocalPosition({10, 0, 0});
    Physics2D::Step();
    c->transform()->SetLocalPosition({0.4f, 0, 0});
    bool fired = false;
    a->GetComponent<Probe>()->onEnter = [&](BoxCollider2D&) {
        if (fired) return;
        fired = true;
        eng::DestroyImmediate(c->gameObject());
        Box("d", {0.4f, 0, 0});
    };
    Take();
    Physics2D::Step();
    for (const std::string& line : Take()) EXPECT_NE(line.rfind("d ", 0), 0u) << line;
    Physics2D::Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("a enter d", "d enter a"));
}

// Made while the pass delivers, after it looked at the colliders: the next pass must not take
// itself for one with nothing to do. Each change brings "c" onto "a".
struct CallbackChangeCase {
    const char* name;
    eng::Vec3 cAt;
    bool startsDisabled;
    std::function<void(BoxCollider2D* c)> change;
};

class TriggerCallbackChangeTest : public TriggerTest,
                                  public ::testing::WithParamInterface<CallbackChangeCase> {};

TEST_P(TriggerCallbackChangeTest, ChangeIsSeenAtTheNextPass) {
    BoxCollider2D* a = Box("a", {0, 0, 0});
    Box("b", {0.5f, 0, 0});
    BoxCollider2D* c = Box("c", GetParam().cAt);
    if (GetParam().startsDisabled) c->SetEnabled(false);
    bool fired = false;
    a->GetComponent<Probe>()->onEnter = [&](BoxCollider2D&) {
        if (fired) return;
        fired = true;
        GetParam().change(c);
    };
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("a enter b", "b enter a"));
    Physics2D::Step();
    EXPECT_TRUE(Physics2D::IsTouching(*a, *c));
    Take();
    Physics2D::Step();
    EXPECT_THAT(Take(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TriggerCallbackChangeTest,
    ::testing::Values(CallbackChangeCase{"Moved",
                                         {5, 0, 0},
                                         false,
                                         [](BoxCollider2D* c) {
                                             c->transform()->SetLocalPosition({0.4f, 0, 0});
                                         }},
                      CallbackChangeCase{"Resized",
                                         {5, 0, 0},
                                         false,
                                         [](BoxCollider2D* c) {
                                             c->size = {12, 1};
                                         }},
                      CallbackChangeCase{"OffsetMoved",
                                         {5, 0, 0},
                                         false,
                                         [](BoxCollider2D* c) {
                                             c->offset = {-4.6f, 0};
                                         }},
                      CallbackChangeCase{"Enabled",
                                         {0.4f, 0, 0},
                                         true,
                                         [](BoxCollider2D* c) { c->SetEnabled(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, ResetForgetsOverlapsAndTestsLiveCollidersAfresh) {
    Box("a", {0, 0, 0});
    Box("b", {0.5f, 0, 0});
    Physics2D::Step();
    Take();
    Physics2D::Reset();
    EXPECT_EQ(Physics2D::PairCount(), 0u);
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("a enter b", "b enter a"));
}

TEST_F(TriggerTest, NonFiniteBoxIsLeftOutWithAWarning) {
    eng::Debug::SetCapture(true);
    Box("a", {0, 0, 0});
    BoxCollider2D* b = Box("b", {0.5f, 0, 0});
    Physics2D::Step();
    Take();
    b->size = {std::nanf(""), 1};
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("a exit b", "b exit a"));
    auto lines = eng::Debug::TakeCaptured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, eng::LogLevel::Warning);
    b->size = {1, 1};
    Physics2D::Step();
    EXPECT_THAT(Take(), ElementsAre("a enter b", "b enter a"));
}

// The broad phase against a brute-force check of every pair, over many passes of random motion,
// with boxes of mixed sizes (one very wide), some colliders never moving, others switched off
// and on, teleported, or flipping their trigger flag, and a batch enabled at once.
TEST_F(TriggerTest, BroadPhaseMatchesBruteForce) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(-6, 6), step(-0.4f, 0.4f), size(0.2f, 2.5f);
    std::vector<BoxCollider2D*> boxes;
    for (int i = 0; i < 120; ++i)
        boxes.push_back(
            Box("o" + std::to_string(i), {pos(rng), pos(rng), 0}, {size(rng), size(rng)}));
    boxes[7]->size = {40, 3};  // spans most of the others
    for (size_t i = 0; i < boxes.size(); i += 5) boxes[i]->isTrigger = false;
    // A batch switched on together later, as a level's tiles are.
    for (size_t i = 90; i < boxes.size(); ++i) boxes[i]->SetEnabled(false);
    const size_t n = boxes.size();
    std::vector<int> open(n * n, 0);  // begins minus ends heard by [listener][other]
    for (int pass = 0; pass < 60; ++pass) {
        if (pass == 20)
            for (size_t i = 90; i < n; ++i) boxes[i]->SetEnabled(true);
        for (size_t i = 0; i < n; ++i) {
            BoxCollider2D* c = boxes[i];
            if (i % 3 == 0) continue;  // still
            if (i % 11 == 1 && pass % 7 == 3) c->SetEnabled(!c->enabled());
            if (i % 13 == 2 && pass % 5 == 4) c->isTrigger = !c->isTrigger;
            Vec3 p = c->transform()->localPosition();
            if (i % 7 == 5) {
                // In turn for four passes each: long strides, standing still, small steps (a
                // floor of tiles flying in, landing, settling).
                const int phase = (pass / 4) % 3;
                if (phase == 1) continue;
                if (phase == 0)
                    p = {p.x > 6 ? -6 : p.x + 1.5f, p.y, 0};
                else
                    p = {p.x + step(rng), p.y + step(rng), 0};
            } else if (i % 23 == 6) {
                // Growing and shrinking on its right side only (its left edge stays put).
                const float d = pass % 10 < 5 ? 0.1f : -0.1f;
                const Vec2 size = c->size, offset = c->offset;
                c->size = {size.x + d, size.y};
                c->offset = {offset.x + d / 2, offset.y};
                continue;
            } else if (i % 17 == 4 && pass % 9 == 8) {
                p = {pos(rng), pos(rng), 0};  // a jump across the board
            } else {
                p = {p.x + step(rng), p.y + step(rng), 0};
            }
            c->transform()->SetLocalPosition(p);
        }
        Physics2D::Step();
        for (const std::string& line : Take()) {
            size_t who = std::stoul(line.substr(1, line.find(' ')));
            size_t other = std::stoul(line.substr(line.rfind(' ') + 2));
            open[who * n + other] += line.find(" enter ") != std::string::npos ? 1 : -1;
        }
        std::vector<eng::Rect> bounds;
        for (BoxCollider2D* c : boxes) bounds.push_back(c->WorldBounds());
        size_t expected = 0;
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = i + 1; j < n; ++j) {
                bool want = boxes[i]->enabled() && boxes[j]->enabled() &&
                            (boxes[i]->isTrigger || boxes[j]->isTrigger) &&
                            Overlapping(bounds[i], bounds[j]);
                expected += want;
                ASSERT_EQ(Physics2D::IsTouching(*boxes[i], *boxes[j]), want)
                    << "pass " << pass << " o" << i << " o" << j;
                ASSERT_EQ(open[i * n + j], want ? 1 : 0)
                    << "pass " << pass << " o" << i << " o" << j;
                ASSERT_EQ(open[j * n + i], want ? 1 : 0)
                    << "pass " << pass << " o" << j << " o" << i;
            }
        }
        ASSERT_EQ(Physics2D::PairCount(), expected);
    }
}

}  // namespace
}  // namespace physicstest
