// The title art the loading scene and the menu share: the scene's camera with the world
// background, the game's name in outlined letters, and a row of tilted fruit tiles.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/core/math.h"

namespace eng {
class Text;
class Transform;
}  // namespace eng

namespace game_scenes {

/// The game's name on the title.
inline constexpr const char* kTitle = "Fruit Stack";
/// The title's letters and their outline.
inline constexpr eng::Color kLogo{1.0f, 0.97f, 0.88f, 1};
inline constexpr eng::Color kLogoOutline{0.62f, 0.25f, 0.08f, 1};

/// A scene's main camera and the world background it renders.
void CreateCameraAndBackground();
/// A row of tile pictures centred `y` canvas units above the parent's centre, tilted
/// alternately, as a title decoration (`tileSize` canvas units per tile).
void CreateFruitRow(eng::Transform* parent, float y, float tileSize,
                    std::initializer_list<int> kinds);

}  // namespace game_scenes
