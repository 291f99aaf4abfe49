// Level templates: the loader for "NewLevel/Level{n}" that turns a level file into the board's
// object tree, and the tile and tray cell templates the board copies.
#pragma once

#include "core/level_file.h"
#include "engine/resources/template.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

/// Resource path prefix of the level templates.
inline constexpr const char* kLevelTemplatePrefix = "NewLevel/Level";

/// Registers the loader for "NewLevel/Level{n}": the file assets/NewLevel/Level{n}.json (format
/// in docs/LEVELS.md). A missing or faulty file gives an empty template with the error logged.
void RegisterLevelTemplates();

/// Builds a level's tree under `parent`: the root "levelGame" with GameLevelManager (scale and
/// position from the file's "board"), "tileMapGroup" with one tilemap per floor, one floor
/// object per floor at its offset, and the tray: the anchor "slotAnchor" holding "slotBG" and
/// "slotParentTranform".
eng::GameObject* BuildLevelTree(const LevelFile& level, eng::Transform* parent);

/// The tile template: root "ItemTile" (ItemTile, touch collider 1.2 × 1.2), "objGroup" with
/// the renderers "bg", "icon", "shadow" (hidden), and the checker "itemTileCheckCollision"
/// (hidden, trigger 1.1 × 1.1 tagged "TileCheckCollision").
eng::Template ItemTileTemplate();
/// The tray cell template: root "ItemTileSlot" with ItemTileSlot.
eng::Template ItemTileSlotTemplate();
