// The first scene (long-lived objects and PreLoadScenManager), the loading scene and the menu.
#include "ads/admob_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "flow/load_scene_manager.h"
#include "flow/menu_manager.h"
#include "flow/music_manager.h"
#include "flow/pre_load_scene_manager.h"
#include "flow/sound_manager.h"
#include "meta/tb_ui_button.h"
#include "scenes/game/audio_objects.h"
#include "scenes/game/game_scenes.h"
#include "scenes/game/ui_build.h"

namespace game_scenes {

using game_ui::At;

namespace {
const eng::Color kBackground{0.16f, 0.24f, 0.42f, 1};
const eng::Color kLock{0, 0, 0, 0};
const eng::Color kPlayButton{0.30f, 0.72f, 0.32f, 1};
}  // namespace

void BuildPreLoad() {
    // The objects that live for the whole run are made here, once: the first scene is opened
    // once per launch, and each of them checks for an existing copy by its instance.
    if (!SoundManager::instance) CreateSoundManager();
    if (!MusicManager::instance) CreateMusicManager();
    if (!AdmobManager::instance) {
        eng::GameObject* admob = eng::GameObject::Create("AdmobManager");
        admob->AddComponent<AdmobManager>();
        eng::DontDestroyOnLoad(admob);
    }
    eng::GameObject::Create("PreLoadScenManager")->AddComponent<PreLoadScenManager>();
}

void BuildLoadScene() {
    game_ui::CreateMainCamera(kPlayCameraSize);
    eng::GameObject* canvas = game_ui::CreateCanvas("Canvas");
    game_ui::CreateImage("bg", canvas->transform(), game_ui::Stretched(), kBackground, false);
    game_ui::CreateText("txtLoading", canvas->transform(), At({0.5f, 0.5f}, {0, 0}, {800, 120}),
                        "Loading...", 64);
    eng::GameObject::Create("LoadSceneManager")->AddComponent<LoadSceneManager>();
}

void BuildMenu() {
    game_ui::CreateMainCamera(kPlayCameraSize);
    eng::GameObject* canvas = game_ui::CreateCanvas("Canvas");
    eng::Transform* root = canvas->transform();
    game_ui::CreateImage("bg", root, game_ui::Stretched(), kBackground, false);

    auto* menu = eng::GameObject::Create("MenuManager")->AddComponent<MenuManager>();
    menu->txtLevel = game_ui::CreateText("txtLevel", root, At({0.5f, 0.5f}, {0, 260}, {700, 110}),
                                         "Level:1", 72);
    menu->btnPlay = game_ui::CreateButton("btnPlay", root, At({0.5f, 0.5f}, {0, -60}, {460, 180}),
                                          kPlayButton, "PLAY", 80);
    menu->lockGroup = game_ui::CreateFullScreenLayer("lockGroup", root, kLock);
}

}  // namespace game_scenes
