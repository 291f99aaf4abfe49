// RegisterGameScenes: the game's scenes, templates and layers in one place.
#include "scenes/game/game_scenes.h"

#include "ads/qvr_global.h"
#include "engine/core/scene.h"
#include "flow/playtest.h"
#include "scenes/ad_templates.h"
#include "scenes/game/audio_objects.h"
#include "scenes/game/level_template.h"
#include "scenes/game/sorting_layers.h"

void RegisterGameScenes(bool playTest) {
    RegisterSortingLayers();
    RegisterLevelTemplates();
    RegisterSoundTemplates();
    game_scenes::RegisterHandGuides();
    game_scenes::RegisterEditor();
    RegisterAdTemplates();
    // The advertising layer starts right after the first scene has loaded.
    QVRInit::Install();

    eng::SceneManager::Register(game_scenes::kFirstScene, game_scenes::BuildPreLoad);
    eng::SceneManager::Register("LoadScene", game_scenes::BuildLoadScene);
    eng::SceneManager::Register("Menu", game_scenes::BuildMenu);
    eng::SceneManager::Register("Play", [playTest] { game_scenes::BuildPlay(playTest); });
    eng::SceneManager::Register(playtest::kSharedLevelScene, game_scenes::BuildSharedLevel);
}
