// RenderList: which sprite renderers are drawn, and in which order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/render_list.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

using eng::RenderList;
using eng::SpriteRenderer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RenderListTest : public RenderTest {
  protected:
    // The base SetUp has to run first, because it resets the layer table that is filled here. The
    // position in the list is the layer index, bottom first: Background is 0 and Tray is 3.
    void SetUp() override {
        RenderTest::SetUp();
        eng::SortingLayers::Set({"Background", "Default", "Board", "Tray"});
    }
    SpriteRenderer* Make(const std::string& name, const std::string& layer, int order) {
        auto* r = eng::GameObject::Create(name)->AddComponent<SpriteRenderer>();
        r->sprite = MakeSprite(100, 100);
        r->SetSortingLayerName(layer);
        r->sortingOrder = order;
        return r;
    }
    // Collects again on every call, so a test can change a renderer and compare the order before
    // and after.
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (SpriteRenderer* r : RenderList::Collect()) out.push_back(r->gameObject()->name());
        return out;
    }
};

TEST_F(RenderListTest, DrawsByLayerThenOrderThenCreation) {
    // The layer outranks the order: "tray" comes last despite -5 and "bg" first despite 100.
    // "tileLowA" and "tileLowB" tie on layer and order, so the one created first is drawn first.
    Make("tray", "Tray", -5);
    Make("tileHigh", "Board", 3);
    Make("bg", "Background", 100);
    Make("tileLowA", "Board", 1);
    Make("plain", "Default", 0);
    Make("tileLowB", "Board", 1);
    Make("unknown", "NoSuchLayer", -1);  // counts as Default
    EXPECT_THAT(Names(),
                ElementsAre("bg", "unknown", "plain", "tileLowA", "tileLowB", "tileHigh", "tray"));
}

TEST_F(RenderListTest, OrderFollowsChangesBetweenBuilds) {
    SpriteRenderer* a = Make("a", "Board", 0);
    Make("b", "Board", 1);
    EXPECT_THAT(Names(), ElementsAre("a", "b"));
    a->sortingOrder = 2;
    EXPECT_THAT(Names(), ElementsAre("b", "a"));
    a->SetSortingLayerName("Background");
    EXPECT_THAT(Names(), ElementsAre("a", "b"));
    // Only the table changes here, not the renderers. Board becomes 0 and Background 1, so "b"
    // moves below "a", which shows that layer indices are looked up again for the new table.
    eng::SortingLayers::Set({"Board", "Background"});
    EXPECT_THAT(Names(), ElementsAre("b", "a"));
}

TEST_F(RenderListTest, OnlyVisibleRenderersAreListed) {
    Make("shown", "Default", 0);
    Make("disabled", "Default", 0)->SetEnabled(false);
    Make("inactive", "Default", 0)->gameObject()->SetActive(false);
    eng::GameObject* parent = eng::GameObject::Create("parent");
    // The child is active itself. It must be left out because its parent is not.
    SpriteRenderer* child = Make("inactiveParent", "Default", 0);
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    Make("noSprite", "Default", 0)->sprite = nullptr;
    // An explicit size is enough to be listed without a sprite, unlike "noSprite" above, which has
    // neither.
    SpriteRenderer* sized = Make("sizedTile", "Default", 0);
    sized->sprite = nullptr;
    sized->SetSize({1.2f, 1.2f});
    EXPECT_THAT(Names(), ElementsAre("shown", "sizedTile"));
    eng::DestroyImmediate(sized->gameObject());
    EXPECT_THAT(Names(), ElementsAre("shown"));
}

TEST_F(RenderListTest, ItemsCarryTheirSortKeys) {
    Make("t", "Tray", 7);
    RenderList list;
    list.Build();
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].layer, 3);
    EXPECT_EQ(list.items()[0].order, 7);
    // The same list is built again after its renderers are gone. Build must replace the old items,
    // since keeping them would leave pointers to destroyed renderers.
    eng::World::Reset();
    list.Build();
    EXPECT_THAT(list.items(), IsEmpty());
}

}  // namespace
}  // namespace rendertest
