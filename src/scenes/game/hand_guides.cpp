// The pointing-hand templates: "HandGuide" (a world sprite over the board's guided tiles) and
// "HandGuide2" (a UI hand over the helper buttons). No hand art yet: tinted shapes.
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "scenes/game/game_scenes.h"
#include "scenes/game/sorting_layers.h"
#include "scenes/game/ui_build.h"

namespace game_scenes {

namespace {
const eng::Color kHand{1, 0.92f, 0.78f, 0.95f};
}  // namespace

void RegisterHandGuides() {
    eng::Resources::RegisterTemplate("HandGuide", [](eng::Transform* parent) {
        eng::GameObject* go = eng::GameObject::Create("HandGuide", parent);
        auto* sr = go->AddComponent<eng::SpriteRenderer>();
        // World units: a little smaller than a tile (1.2), drawn above the guided tiles.
        sr->SetSize({0.9f, 0.9f});
        sr->color = kHand;
        sr->SetSortingLayerName(kHandGuideLayer);
        return go;
    });
    eng::Resources::RegisterTemplate("HandGuide2", [](eng::Transform* parent) {
        // Canvas units; the hand does not catch the touches meant for the button under it.
        eng::Image* img = game_ui::CreateImage(
            "HandGuide2", parent, game_ui::At({0.5f, 0.5f}, {0, 0}, {120, 120}), kHand, false);
        return img->gameObject();
    });
}

}  // namespace game_scenes
