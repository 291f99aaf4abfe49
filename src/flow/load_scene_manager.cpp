// LoadSceneManager: the loading scene's start-up and its timed load of the menu.
#include "flow/load_scene_manager.h"

#include <string>

#include "ads/qvr_global.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "flow/playtest.h"
#include "flow/save_trouble_notice.h"
#include "sound/music_manager.h"
#include "state/config.h"

eng::Ref<LoadSceneManager> LoadSceneManager::instance;

namespace {
// The scene-change hook is added once per run, whatever the number of loading scenes.
bool g_sceneHookAdded = false;
}  // namespace

void LoadSceneManager::Awake() {
    instance = this;
}

void LoadSceneManager::Start() {
    // 1.
    QVRGlobal::StartAds().CallAds("sb");

    // 2. For the rest of the run: log each new scene; outside the menu the menu's timed event
    // "cc" is cancelled.
    if (!g_sceneHookAdded) {
        g_sceneHookAdded = true;
        eng::SceneManager::activeSceneChanged().Add([](eng::Scene*, eng::Scene* next) {
            const std::string name = next ? next->name() : std::string();
            eng::Debug::Log(name);
            if (name != "Menu") QVRGlobal::CancelSchedule("cc");
        });
    }

    // The player hears once per run when progress cannot be saved.
    SaveTroubleNotice::Install();

    // 3.
    Config::LoadMirrors();

    // 4.
    if (Config::isMusic && MusicManager::instance) MusicManager::instance->PlayMusicBG();

    // 5.
    StartRoutine(LoadMenu_Later());
}

eng::Routine LoadSceneManager::LoadMenu_Later() {
    co_await eng::WaitForSeconds(kMenuDelay);
    LoadMenuScene();
}

void LoadSceneManager::LoadMenuScene() {
    if (isLoadMenu) return;
    isLoadMenu = true;
    // A level given at start (a share code, a link) is played first.
    if (playtest::StartPendingLevel()) return;
    eng::SceneManager::LoadSceneAsync("Menu");
}

void LoadSceneManager::ResetForTests() {
    instance.reset();
    g_sceneHookAdded = false;
}
