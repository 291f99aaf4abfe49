// The pointing-hand templates: "HandGuide" (a world hand over the board's guided tiles) and
// "HandGuide2" (a UI hand over the helper buttons). The code places each root on its target's
// centre; the picture is a child offset so that the fingertip, not the palm, lands there, and it
// taps gently towards the target.
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "scenes/game/game_scenes.h"
#include "scenes/game/sorting_layers.h"
#include "scenes/game/ui_build.h"

namespace game_scenes {

namespace {

/// World hand: picture size and where its centre sits from the tile's centre (world units),
/// so the raised finger of "ui/hand" touches just below the tile's middle.
constexpr float kHandSize = 1.3f;
constexpr eng::Vec3 kHandOffset{0.08f, -0.7f, 0};
/// The tap: distance towards the tile (world units) and one way of it (seconds).
constexpr float kHandTap = 0.22f;
constexpr float kHandTapSeconds = 0.45f;
/// Above the guided tiles, also while one of them is held.
constexpr int kHandOrder = 10000;

/// UI hand: picture size and its centre from the button's centre (canvas units), so the
/// lowered finger of "ui/hand2" touches the button's upper half.
constexpr float kHand2Size = 150;
constexpr eng::Vec2 kHand2Offset{-26, 120};
constexpr float kHand2Tap = 30;  // canvas units

}  // namespace

void RegisterHandGuides() {
    eng::Resources::RegisterTemplate("HandGuide", [](eng::Transform* parent) {
        eng::GameObject* go = eng::GameObject::Create("HandGuide", parent);
        eng::GameObject* hand = eng::GameObject::Create("hand", go->transform());
        hand->transform()->SetLocalPosition(kHandOffset);
        auto* sr = hand->AddComponent<eng::SpriteRenderer>();
        sr->sprite = eng::Resources::LoadSprite("ui/hand");
        sr->SetSize({kHandSize, kHandSize});
        sr->SetSortingLayerName(kHandGuideLayer);
        sr->sortingOrder = kHandOrder;
        eng::tween::LocalMoveY(hand->transform(), kHandOffset.y + kHandTap, kHandTapSeconds)
            .SetEase(eng::Ease::InOutSine)
            .SetLoops(-1, eng::LoopType::Yoyo);
        return go;
    });
    eng::Resources::RegisterTemplate("HandGuide2", [](eng::Transform* parent) {
        // Canvas units; the hand does not catch the touches meant for the button under it.
        eng::GameObject* go = game_ui::CreateRect(
            "HandGuide2", parent, game_ui::At({0.5f, 0.5f}, {0, 0}, {kHand2Size, kHand2Size}));
        eng::Image* img = game_ui::CreateSprite(
            "hand", go->transform(),
            game_ui::At({0.5f, 0.5f}, kHand2Offset, {kHand2Size, kHand2Size}), "ui/hand2");
        eng::tween::AnchorPosY(img->rectTransform(), kHand2Offset.y - kHand2Tap, kHandTapSeconds)
            .SetEase(eng::Ease::InOutSine)
            .SetLoops(-1, eng::LoopType::Yoyo);
        return go;
    });
}

}  // namespace game_scenes
