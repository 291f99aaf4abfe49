// Registration of the game's scenes and templates: the first scene "PreLoad", "LoadScene",
// "Menu" and "Play", the pointing hands "HandGuide" and "HandGuide2", the sorting layers and
// the advertising layer's start-up hook and templates.
#pragma once

namespace game_scenes {

/// The scene the engine opens at launch (its name is not used by game code).
inline constexpr const char* kFirstScene = "PreLoad";

/// Half height of the play camera's view, world units: 22.08 units fill 1920 pixels.
inline constexpr float kPlayCameraSize = 11.04f;
/// World position of the tray marker `slotBGTranform` (world units): just above the footer.
inline constexpr float kTrayMarkerY = -6.8f;
/// The level-1 guide's dimmer sits on the guided tiles' layer, below every guided tile (their
/// orders are positive), so it dims the floors, hovers and flights but not the guided tiles.
inline constexpr const char* kTut1OverlayLayer = "Tut";
inline constexpr int kTut1OverlayOrder = -1000;
/// The board's pointing hand draws above everything of the board.
inline constexpr const char* kHandGuideLayer = "TutUI";

/// The play scene's play-test flag (`--play-test`), as the scene is built.
inline bool playTest = false;

}  // namespace game_scenes

/// Registers every scene and template of the game, the sorting layers and the advertising
/// layer's hook and templates. Call once per runtime (every engine reset forgets them), before
/// booting `game_scenes::kFirstScene`.
void RegisterGameScenes();

namespace game_scenes {
// The builders, one per scene (run by the scene manager inside a build scope).
void BuildPreLoad();
void BuildLoadScene();
void BuildMenu();
void BuildPlay();
/// Registers "HandGuide" (a world sprite over the board) and "HandGuide2" (a UI hand over the
/// helper buttons).
void RegisterHandGuides();
}  // namespace game_scenes
