// ItemLevel: drawing a level cell and choosing its level.
#include "flow/item_level.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/level_popup.h"
#include "meta/tb_ui_button.h"
#include "state/config.h"

// Draws one level cell and passes a tap on it to the level popup. SetInitItemLevel stores a copy
// of the level's data and redraws from it; the tap later sends that same copy to LevelPopup.
void ItemLevel::Start() {
    eng::Ref<ItemLevel> self = this;
    if (btnLevel) {
        btnLevel->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchLevel();
        });
    }
}

void ItemLevel::SetInitItemLevel(const InfoLevel& info) {
    infoLevel = info;
    // Limits only the top end, and only in the cell's own copy; the caller's record is unchanged.
    infoLevel.star = std::min(infoLevel.star, kMaxStars);
    ShowInfoLevel();
}

void ItemLevel::ShowInfoLevel() {
    const int current = Config::currLevel;
    // With current level 7, levels 1 to 7 are open and 8 is locked, unless hidden mode opens them
    // all.
    const bool open = infoLevel.level <= current || Config::isHackMode;
    // Earned stars only below the current level (or above it in hidden mode); the current
    // level shows its three stars empty.
    const int earned = infoLevel.level == current ? 0 : infoLevel.star;

    if (btnLevel) btnLevel->SetInteractable(open);
    if (iconLock) iconLock->gameObject()->SetActive(!open);
    if (txtLevel) {
        txtLevel->text = std::to_string(infoLevel.level);
        txtLevel->gameObject()->SetActive(open);
    }
    if (txtLevelLocked) {
        txtLevelLocked->text = std::to_string(infoLevel.level);
        txtLevelLocked->gameObject()->SetActive(!open);
    }
    for (size_t i = 0; i < listStars.size(); ++i) {
        eng::Image* star = listStars[i].get();
        if (!star) continue;
        star->gameObject()->SetActive(open);
        // Stars fill from the first: with 2 earned, indices 0 and 1 are lit and index 2 is off.
        star->sprite = int(i) < earned ? spriteStar_On : spriteStar_Off;
    }
}

void ItemLevel::TouchLevel() {
    if (LevelPopup::instance) LevelPopup::instance->SelectLevel(infoLevel);
}
