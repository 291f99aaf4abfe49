// PreLoadScenManager: log switch, frame rate and the load of the loading scene.
#include "flow/pre_load_scene_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

void PreLoadScenManager::Start() {
    if (!keepDebugLog) eng::Debug::SetEnabled(false);
    eng::Time::SetTargetFrameRate(kTargetFrameRate);
    eng::SceneManager::LoadSceneAsync("LoadScene");
}
