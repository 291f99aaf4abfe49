// StarChestButton: progress label, fill, and the full chest's pulse.
#include "meta/star_chest_button.h"

#include <string>

#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "flow/config.h"
#include "meta/tb_ui_button.h"

void StarChestButton::Start() {
    eng::Ref<StarChestButton> self = this;
    if (btnChest) {
        btnChest->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchChest();
        });
    }
    Init_Button();
}

void StarChestButton::OnDestroy() {
    if (btnChest) btnChest->OnPointerClickCallBack_Completed.RemoveAll();
}

void StarChestButton::Init_Button() {
    const int count = Config::GetChestCountStar();
    const int max = Config::CHEST_STAR_MAX;
    if (txtChest) txtChest->text = std::to_string(count) + "/" + std::to_string(max);
    if (imgChest) {
        imgChest->SetFillAmount(0);
        eng::tween::FillAmount(imgChest.get(), max > 0 ? float(count) / float(max) : 0,
                               kFillSeconds);
    }
    if (!btnChest) return;
    if (count >= max) {
        btnChest->SetInteractable(true);
    } else {
        eng::tween::Kill(btnChest->transform());
        btnChest->transform()->SetLocalScale({1, 1, 1});
        btnChest->SetInteractable(false);
    }
}

void StarChestButton::SetAnimation() {
    ++countSetAnimation;
    if (!btnChest || Config::GetChestCountStar() < Config::CHEST_STAR_MAX) return;
    eng::tween::Scale(btnChest->transform(), kPulseScale, kPulseSeconds)
        .SetRelative()
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Yoyo);
}

void StarChestButton::TouchChest() {}
