// MenuManager: the play button and the level label of the menu.
#include "flow/menu_manager.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "flow/config.h"
#include "flow/sound_manager.h"
#include "meta/tb_ui_button.h"

eng::Ref<MenuManager> MenuManager::instance;

void MenuManager::Awake() {
    instance = this;
}

void MenuManager::Start() {
    eng::Ref<MenuManager> self = this;
    if (btnPlay) {
        btnPlay->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchPlay();
        });
    }
    // No space after the colon, unlike the play screen's label.
    if (txtLevel) txtLevel->text = "Level:" + std::to_string(Config::currLevel);
    if (lockGroup) lockGroup->SetActive(false);
}

void MenuManager::TouchPlay() {
    if (SoundManager::instance) SoundManager::instance->PlaySound_HideView();
    if (lockGroup) lockGroup->SetActive(true);
    // The play screen plays the stored current level unless one was chosen in the list.
    eng::SceneManager::LoadSceneAsync("Play");
}
