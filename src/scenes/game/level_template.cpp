// Level template assembly: level file → board tree; the tile and tray cell templates.
#include "scenes/game/level_template.h"

#include <memory>
#include <string>

#include "core/board_fit.h"
#include "core/game_level_manager.h"
#include "core/item_tile.h"
#include "core/item_tile_check_collision.h"
#include "core/item_tile_cover.h"
#include "core/item_tile_slot.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tilemap.h"
#include "engine/resources/resources.h"

namespace {

/// Tile face and picture sizes (world units): the pictures carry the card face, so they cover
/// the whole cell. The checker's size is the cover rule's (core/item_tile_cover.h).
constexpr float kFaceSize = ItemTile::TILE_SIZE;
constexpr float kIconSize = ItemTile::TILE_SIZE;
constexpr float kCheckerSize = item_tile_cover::CHECKER_SIZE;
/// The covered look: the card's silhouette in black at 45 % over the picture.
constexpr const char* kShadowSprite = "ui/tile_shadow";
constexpr eng::Color kShadowTint{0, 0, 0, 0.45f};
/// Tray strip: seven cells 1.2 world units apart in 8.6 × 1.5 world units (860 × 150 pixels).
constexpr const char* kTraySprite = "ui/tray_bg";
constexpr eng::Vec2 kTrayBGSize{8.6f, 1.5f};

eng::SpriteRenderer* AddRenderer(const std::string& name, eng::Transform* parent, eng::Vec2 size,
                                 eng::Color color) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    auto* r = go->AddComponent<eng::SpriteRenderer>();
    r->SetSize(size);
    r->color = color;
    return r;
}

eng::GameObject* BuildItemTile(eng::Transform* parent) {
    eng::GameObject* root = eng::GameObject::Create("ItemTile", parent);
    auto* touch = root->AddComponent<eng::BoxCollider2D>();
    touch->size = {kFaceSize, kFaceSize};
    touch->isTrigger = false;  // picked by the pointer; the checkers do the overlaps
    auto* tile = root->AddComponent<ItemTile>();

    eng::GameObject* group = eng::GameObject::Create("objGroup", root->transform());
    tile->objGroup = group;
    // The face is part of the picture: "bg" stays (its layer and order are the tile's) but
    // draws nothing.
    tile->bg = AddRenderer("bg", group->transform(), {kFaceSize, kFaceSize}, eng::Color::Clear());
    tile->icon =
        AddRenderer("icon", group->transform(), {kIconSize, kIconSize}, eng::Color::White());
    // Same layer and order as the picture; made after it, so it draws over it.
    eng::SpriteRenderer* shadow =
        AddRenderer("shadow", group->transform(), {kFaceSize, kFaceSize}, kShadowTint);
    shadow->sprite = eng::Resources::LoadSprite(kShadowSprite);
    shadow->gameObject()->SetActive(false);
    tile->shadow = shadow;

    eng::GameObject* checker = eng::GameObject::Create("itemTileCheckCollision", root->transform());
    checker->SetTag(ItemTileCheckCollision::TAG);
    checker->transform()->SetLocalPosition({0, 0, 0.5f});
    auto* box = checker->AddComponent<eng::BoxCollider2D>();
    box->size = {kCheckerSize, kCheckerSize};
    box->isTrigger = true;
    auto* check = checker->AddComponent<ItemTileCheckCollision>();
    check->itemTile = tile;
    tile->itemTileCheckCollision = check;
    checker->SetActive(false);
    return root;
}

eng::GameObject* BuildItemTileSlot(eng::Transform* parent) {
    eng::GameObject* root = eng::GameObject::Create("ItemTileSlot", parent);
    root->AddComponent<ItemTileSlot>();
    return root;
}

}  // namespace

eng::Template ItemTileTemplate() {
    return eng::Template(BuildItemTile, "ItemTile");
}

eng::Template ItemTileSlotTemplate() {
    return eng::Template(BuildItemTileSlot, "ItemTileSlot");
}

eng::GameObject* BuildLevelTree(const LevelFile& level, eng::Transform* parent) {
    eng::GameObject* root = eng::GameObject::Create("levelGame", parent);
    root->transform()->SetLocalScale({level.boardScale, level.boardScale, 1});
    root->transform()->SetLocalPosition({level.boardX, level.boardY, 0});
    auto* board = root->AddComponent<GameLevelManager>();
    board->configLevelGame = level.config;
    for (int k : level.kinds)
        if (auto d = ItemData::Get(k)) board->listItemDataOnMaps.push_back(std::move(d));
    board->itemTilePrefab = ItemTileTemplate();
    board->itemTileSlotPrefab = ItemTileSlotTemplate();

    // A small board is drawn larger; the tray, under the root, keeps the file's scale.
    const board_fit::Growth growth = board_fit::GrowthFor(level);
    eng::GameObject* maps = eng::GameObject::Create("tileMapGroup", root->transform());
    board->tileMapGroup = maps;
    for (size_t f = 0; f < level.floors.size(); ++f) {
        const LevelFloorLayout& layout = level.floors[f];
        auto* map = eng::GameObject::Create("Tilemap" + std::to_string(f), maps->transform())
                        ->AddComponent<eng::Tilemap>();
        map->SetBounds({layout.originX, layout.originY, layout.originX + layout.width(),
                        layout.originY + layout.height()});
        for (int y = layout.originY; y < layout.originY + layout.height(); ++y)
            for (int x = layout.originX; x < layout.originX + layout.width(); ++x)
                if (layout.HasTile(x, y)) map->SetTile(x, y);
        board->listTileMaps.emplace_back(map);

        eng::GameObject* floor =
            eng::GameObject::Create("Floor" + std::to_string(f), root->transform());
        floor->transform()->SetLocalPosition({growth.factor * layout.offsetX + growth.x,
                                              growth.factor * layout.offsetY + growth.y, 0});
        floor->transform()->SetLocalScale({growth.factor, growth.factor, 1});
        board->listFloors.emplace_back(floor->transform());
    }

    // The tray: the anchor is placed by InitSlotPosition; the background slides up into it.
    eng::GameObject* anchor = eng::GameObject::Create("slotAnchor", root->transform());
    eng::SpriteRenderer* bg =
        AddRenderer("slotBG", anchor->transform(), kTrayBGSize, eng::Color::White());
    bg->sprite = eng::Resources::LoadSprite(kTraySprite);
    if (!bg->sprite) bg->color = eng::Color{0.55f, 0.36f, 0.22f, 1};  // the strip's wood tone
    bg->sortingOrder = 1;  // above the guide's dimmer when both are on "TutUI"
    board->slotBG = bg->gameObject();
    eng::GameObject* cells = eng::GameObject::Create("slotParentTranform", anchor->transform());
    board->slotParentTranform = cells->transform();
    return root;
}

void RegisterLevelTemplates() {
    eng::Resources::RegisterTemplateLoader(
        kLevelTemplatePrefix, [](const std::string& path) -> eng::TemplateFactory {
            std::optional<LevelFile> level = LoadLevelFile(path);
            if (!level) return {};  // the error was logged; the template reads empty
            auto shared = std::make_shared<const LevelFile>(std::move(*level));
            return [shared](eng::Transform* parent) { return BuildLevelTree(*shared, parent); };
        });
}
