// StarChestButton: progress label, fill, and the full chest's pulse.
#include "meta/star_chest_button.h"

#include <algorithm>
#include <string>

#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "meta/menu_screen.h"
#include "meta/tb_ui_button.h"
#include "state/config.h"

void StarChestButton::Start() {
    // The handler keeps a Ref and tests it before use, because the completed event comes after the
    // press animation and the component may be gone by then.
    eng::Ref<StarChestButton> self = this;
    if (btnChest) {
        btnChest->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchChest();
        });
    }
    Init_Button();
}

void StarChestButton::OnDestroy() {
    // Clears the whole event, so handlers that others added to it go too.
    if (btnChest) btnChest->OnPointerClickCallBack_Completed.RemoveAll();
}

int StarChestButton::StoredCount() {
    // The store may hold anything (an older build, a hand edit): read it inside 0 … max.
    return std::clamp(Config::GetChestCountStar(), 0, Config::CHEST_STAR_MAX);
}

void StarChestButton::Init_Button() {
    const int count = StoredCount();
    const int max = Config::CHEST_STAR_MAX;
    if (txtChest) txtChest->text = std::to_string(count) + "/" + std::to_string(max);
    if (imgChest) {
        // Each call refills from 0. With a maximum of 15, 6 stars give 6 / 15 = 0.4, reached after
        // 0.2 s; the float casts matter, as integer division would give 0 for any unfilled chest.
        imgChest->SetFillAmount(0);
        eng::tween::FillAmount(imgChest.get(), max > 0 ? float(count) / float(max) : 0,
                               kFillSeconds);
    }
    if (!btnChest) return;
    if (count >= max) {
        btnChest->SetInteractable(true);
    } else {
        // The pulse loops without end, so it is killed here, and the scale is then set back
        // because the kill can come in mid-swing.
        eng::tween::Kill(btnChest->transform());
        btnChest->transform()->SetLocalScale({1, 1, 1});
        btnChest->SetInteractable(false);
    }
}

void StarChestButton::SetAnimation() {
    ++countSetAnimation;
    if (!btnChest || StoredCount() < Config::CHEST_STAR_MAX) return;
    // Relative scaling takes the button from 1 to 1.1 in 0.3 s and back in another 0.3 s.
    eng::tween::Scale(btnChest->transform(), kPulseScale, kPulseSeconds)
        .SetRelative()
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Yoyo);
}

void StarChestButton::TouchChest() {
    if (btnChest) btnChest->SetInteractable(false);
    // The chest is emptied before its popup opens: closing the popup without the video
    // forfeits this chest.
    Config::SetChestCountStar(0);
    const int count = Config::GetChestCountStar();
    if (txtChest)
        txtChest->text = std::to_string(count) + "/" + std::to_string(Config::CHEST_STAR_MAX);
    if (imgChest) {
        // The fill tween from Init_Button may still be running and would write over the 0 set
        // next.
        eng::tween::Kill(imgChest.get());
        imgChest->SetFillAmount(0);
    }
    if (btnChest) {
        eng::tween::Kill(btnChest->transform());
        btnChest->transform()->SetLocalScale({1, 1, 1});
    }
    // Opened last, so label, fill and scale already show the empty chest.
    if (MenuScreen* menu = MenuScreen::Current()) menu->OpenChestPopup(true);
}
