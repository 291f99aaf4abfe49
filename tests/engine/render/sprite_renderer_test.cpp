// SpriteRenderer: size from the sprite or an explicit size, world bounds, and the cached
// sorting layer index.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

using eng::Rect;
using eng::SpriteRenderer;
using eng::Vec2;
using eng::Vec3;

class SpriteRendererTest : public RenderTest {
  protected:
    SpriteRenderer* Make(const std::string& name) {
        return eng::GameObject::Create(name)->AddComponent<SpriteRenderer>();
    }
};

void ExpectRect(const Rect& r, const Rect& want) {
    EXPECT_NEAR(r.x, want.x, 1e-4f);
    EXPECT_NEAR(r.y, want.y, 1e-4f);
    EXPECT_NEAR(r.width, want.width, 1e-4f);
    EXPECT_NEAR(r.height, want.height, 1e-4f);
}

TEST_F(SpriteRendererTest, SizeComesFromPixelsPerUnitOrTheExplicitSize) {
    SpriteRenderer* r = Make("tile");
    EXPECT_EQ(r->Size(), Vec2(0, 0)) << "nothing to draw";
    r->sprite = MakeSprite(120, 60, 100);
    EXPECT_EQ(r->Size(), Vec2(1.2f, 0.6f));
    r->SetSize({2, 3});
    EXPECT_EQ(r->Size(), Vec2(2, 3));
    r->ClearSize();
    EXPECT_EQ(r->Size(), Vec2(1.2f, 0.6f));
    r->sprite = MakeSprite(120, 60, 0);  // a broken sprite draws nothing rather than dividing
    EXPECT_EQ(r->Size(), Vec2(0, 0));
}

TEST_F(SpriteRendererTest, WorldBoundsFollowPositionScaleAndRotation) {
    eng::GameObject* board = eng::GameObject::Create("board");
    board->transform()->SetLocalPosition({1, 2, 0});
    board->transform()->SetLocalScale({2, 2, 1});
    SpriteRenderer* r = Make("tile");
    r->transform()->SetParent(board->transform(), false);
    r->transform()->SetLocalPosition({0.5f, 0, 0});
    r->SetSize({1, 0.5f});
    // Centre (2, 2), size 2 × 1.
    ExpectRect(r->WorldBounds(), {1, 1.5f, 2, 1});
    // A quarter turn swaps the extents.
    r->transform()->SetLocalEulerZ(90);
    ExpectRect(r->WorldBounds(), {1.5f, 1, 1, 2});
}

TEST_F(SpriteRendererTest, LayerIndexFollowsTheTable) {
    SpriteRenderer* r = Make("tile");
    EXPECT_EQ(r->sortingLayerName(), "Default");
    eng::SortingLayers::Set({"Default", "Board", "Top"});
    r->SetSortingLayerName("Top");
    EXPECT_EQ(r->sortingLayerIndex(), 2);
    // The game registers its layers again with a new order: the renderer sees it.
    eng::SortingLayers::Set({"Top", "Default", "Board"});
    EXPECT_EQ(r->sortingLayerIndex(), 0);
    r->SetSortingLayerName("Missing");
    EXPECT_EQ(r->sortingLayerIndex(), 1) << "unknown names draw as Default";
}

}  // namespace
}  // namespace rendertest
