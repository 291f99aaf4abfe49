// The first scene (long-lived objects and PreLoadScenManager), the loading scene, and the title
// art the loading scene shares with the menu.
#include <initializer_list>
#include <string>

#include "ads/admob_manager.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "flow/load_scene_manager.h"
#include "flow/pre_load_scene_manager.h"
#include "scenes/game/audio_objects.h"
#include "scenes/game/game_scenes.h"
#include "scenes/game/popups.h"
#include "scenes/game/title_art.h"
#include "scenes/game/ui_build.h"
#include "sound/music_manager.h"
#include "sound/sound_manager.h"
#include "state/user_skin.h"

namespace game_scenes {

using game_ui::At;

void CreateCameraAndBackground() {
    eng::GameObject* cam = game_ui::CreateMainCamera(kPlayCameraSize);
    CreateSkinnedBackground(game_ui::CreateWorldBackground(cam->GetComponent<eng::Camera>()),
                            SkinType::MAIN_BG);
}

void CreateFruitRow(eng::Transform* parent, float y, float tileSize,
                    std::initializer_list<int> kinds) {
    eng::GameObject* row =
        game_ui::CreateRect("fruitRow", parent, At({0.5f, 0.5f}, {0, y}, {tileSize * 6, tileSize}));
    const float spacing = tileSize * 1.05f;
    float x = -spacing * float(kinds.size() - 1) / 2;
    int i = 0;
    for (int kind : kinds) {
        eng::Image* tile = game_ui::CreateSprite(
            "fruit" + std::to_string(kind), row->transform(),
            At({0.5f, 0.5f}, {x, i % 2 ? 14.0f : -6.0f}, {tileSize, tileSize}),
            "Skin/0/fruits/" + std::to_string(kind));
        tile->transform()->SetLocalEulerZ(i % 2 ? -8.0f : 8.0f);
        x += spacing;
        ++i;
    }
}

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
    CreateCameraAndBackground();
    eng::GameObject* canvas = game_ui::CreateCanvas("Canvas");
    eng::Transform* root = canvas->transform();
    CreateFruitRow(root, 560, 190, {1, 6, 2});
    game_ui::CreateOutlinedText("txtTitle", root, At({0.5f, 0.5f}, {0, 300}, {1000, 200}), kTitle,
                                140, kLogo, kLogoOutline, 6);

    game_ui::CreateText("txtLoading", root, At({0.5f, 0.5f}, {0, -500}, {800, 100}), "Loading...",
                        56, game_ui::kTextDark);
    // The frame keeps the art's height (its slices have no middle row to stretch); the fill
    // sits 4 canvas units in from each edge, as in the art.
    eng::Image* frame = game_ui::CreateSprite(
        "loadingBar", root, At({0.5f, 0.5f}, {0, -600}, {640, 48}), "ui/progress_frame");
    eng::Image* fill =
        game_ui::CreateImage("loadingFill", frame->transform(), At({0.5f, 0.5f}, {0, 0}, {632, 40}),
                             eng::Color::White(), false);
    fill->sprite = eng::Resources::LoadSprite("ui/progress_fill");
    fill->type = eng::Image::Type::Filled;
    fill->fillMethod = eng::Image::FillMethod::Horizontal;
    fill->fillOrigin = eng::Image::OriginLeft;
    fill->SetFillAmount(0);
    // The bar fills in the time the loading scene stays up before the menu is requested.
    eng::tween::FillAmount(fill, 1, LoadSceneManager::kMenuDelay).SetEase(eng::Ease::OutQuad);

    eng::GameObject::Create("LoadSceneManager")->AddComponent<LoadSceneManager>();
}

}  // namespace game_scenes
