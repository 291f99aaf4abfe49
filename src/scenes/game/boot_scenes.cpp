// The first scene (long-lived objects and PreLoadScenManager), the loading scene and the menu.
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

const eng::Color kLock{0, 0, 0, 0};
/// The title's letters and their outline.
const eng::Color kLogo{1.0f, 0.97f, 0.88f, 1};
const eng::Color kLogoOutline{0.62f, 0.25f, 0.08f, 1};
constexpr const char* kTitle = "Fruit Stack";

/// A scene's camera and the world background it renders.
void CreateCameraAndBackground() {
    eng::GameObject* cam = game_ui::CreateMainCamera(kPlayCameraSize);
    game_ui::CreateWorldBackground(cam->GetComponent<eng::Camera>());
}

/// A row of tile pictures under the title, tilted alternately (degrees), as a logo decoration.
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

void BuildMenu() {
    CreateCameraAndBackground();
    eng::GameObject* canvas = game_ui::CreateCanvas("Canvas");
    eng::Transform* root = canvas->transform();
    CreateFruitRow(root, 600, 160, {1, 6, 3, 8, 5});
    game_ui::CreateOutlinedText("txtLogo", root, At({0.5f, 0.5f}, {0, 360}, {1040, 220}), kTitle,
                                150, kLogo, kLogoOutline, 6);

    auto* menu = eng::GameObject::Create("MenuManager")->AddComponent<MenuManager>();
    game_ui::CreateSprite("levelPanel", root, At({0.5f, 0.5f}, {0, 90}, {460, 120}),
                          "ui/panel_inner");
    menu->txtLevel = game_ui::CreateText("txtLevel", root, At({0.5f, 0.5f}, {0, 90}, {440, 110}),
                                         "Level:1", 64, game_ui::kTextDark);
    menu->btnPlay = game_ui::CreateButton("btnPlay", root, At({0.5f, 0.5f}, {0, -180}, {540, 200}),
                                          "ui/btn_wide_green", "Play", 88);
    menu->lockGroup = game_ui::CreateFullScreenLayer("lockGroup", root, kLock);
}

}  // namespace game_scenes
