// InterfaceRef: the interface of a live component, null once the component is destroyed.
#include "engine/core/interface_ref.h"
#include "core_fixture.h"

using namespace eng;
using coretest::CoreTest;

namespace {
struct Greeter {
    virtual int Greet() = 0;

  protected:
    ~Greeter() = default;
};
// The interface is not the component's first base, so the handle must keep the adjusted pointer.
struct Speaker : Component, Greeter {
    int greeted = 0;
    int Greet() override { return ++greeted; }
};
}  // namespace

TEST_F(CoreTest, InterfaceRefReachesTheComponentUntilItIsDestroyed) {
    InterfaceRef<Greeter> none;
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_EQ(none.component(), nullptr);

    GameObject* go = GameObject::Create("speaker");
    auto* speaker = go->AddComponent<Speaker>();
    InterfaceRef<Greeter> ref(speaker);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref.get(), static_cast<Greeter*>(speaker));
    EXPECT_EQ(ref.component(), speaker);
    EXPECT_EQ(ref->Greet(), 1);
    EXPECT_EQ(speaker->greeted, 1);

    Destroy(go);
    EXPECT_TRUE(ref);  // alive until the end of the frame
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(ref.component(), nullptr);

    // A new object in the freed slot is not the old one.
    GameObject* other = GameObject::Create("other");
    other->AddComponent<Speaker>();
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(CoreTest, InterfaceRefResetForgetsALiveComponent) {
    auto* speaker = GameObject::Create("speaker")->AddComponent<Speaker>();
    InterfaceRef<Greeter> ref(speaker);
    ref.reset();
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(speaker->greeted, 0);
}
