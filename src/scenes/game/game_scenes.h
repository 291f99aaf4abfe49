// Registration of the game's scenes and templates: the first scene "PreLoad", "LoadScene",
// "Menu" and "Play", the pointing hands "HandGuide" and "HandGuide2", the sorting layers and
// the advertising layer's start-up hook and templates.
#pragma once

namespace game_scenes {

/// The scene the engine opens at launch (its name is not used by game code).
inline constexpr const char* kFirstScene = "PreLoad";

/// Half height of the play camera's view, world units: 22.08 units fill 1920 pixels.
inline constexpr float kPlayCameraSize = 11.04f;
/// World height of the tray marker `slotBGTranform` on a 9:16 screen (world units): just above
/// the footer. On other screens the marker follows the same point of the HUD.
inline constexpr float kTrayMarkerY = -6.8f;
/// Order of the level-1 guide's dimmer in its layer (`::kTut1OverlayLayer`, "TutUI"): below
/// the tray background (order 1) that joins that layer while the guide runs, and under the
/// guided tiles' layers, so it dims the floors, hovers and flights but neither the tray nor the
/// guided tiles. The board's pointing hand draws above all of it (`::kHandGuideLayer`).
inline constexpr int kTut1OverlayOrder = -1000;

}  // namespace game_scenes

/// Registers every scene and template of the game, the sorting layers and the advertising
/// layer's hook and templates. Call once per runtime (every engine reset forgets them), before
/// booting `game_scenes::kFirstScene`. `playTest` is the play screen's play-test flag
/// (`--play-test`: tall levels are rescaled), given to every "Play" scene built.
void RegisterGameScenes(bool playTest = false);

namespace game_scenes {
// The builders, one per scene (run by the scene manager inside a build scope).
void BuildPreLoad();
void BuildLoadScene();
void BuildMenu();
/// The play screen, its controller built with the play-test flag `playTest`.
void BuildPlay(bool playTest);
/// The shared level's screen (flow/playtest.h): the last playtest's result, "Play again",
/// "Edit" and the menu.
void BuildSharedLevel();
/// Registers "HandGuide" (a world sprite over the board) and "HandGuide2" (a UI hand over the
/// helper buttons).
void RegisterHandGuides();
/// Registers "Editor", the level editor (editor_scene.cpp), and has a shared level's "Edit"
/// open the editor.
void RegisterEditor();
}  // namespace game_scenes
