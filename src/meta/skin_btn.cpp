// SkinBtn: the button's look for its skin's state, and choosing the skin.
#include "meta/skin_btn.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "state/config.h"
#include "state/user_skin.h"

namespace {
void SetShown(const eng::Ref<eng::Text>& t, bool shown) {
    if (t) t->gameObject()->SetActive(shown);
}
}  // namespace

void SkinBtn::Init() {
    if (!btn) return;
    eng::GameObject* host = btn->gameObject();
    eng::Button* button = host->GetComponent<eng::Button>();
    if (!button) {
        button = host->AddComponent<eng::Button>();
        // The skin in use keeps its colours: its own picture already says it cannot be chosen.
        button->colors.disabledColor = eng::Color::White();
        eng::Ref<SkinBtn> self = this;
        button->onClick.Add([self] {
            if (self) self->TouchSkin();
        });
    }

    if (UserSkin::GetUse(SkinType::CARD) == Id) {
        SetShown(price, false);
        btn->sprite = btnType[1];
        SetShown(use, true);
        if (use) use->text = "IN USE";
        button->SetInteractable(false);
        return;
    }
    if (UserSkin::GetLock(SkinType::CARD, Id)) {
        SetShown(price, true);
        if (price) price->text = std::to_string(UserSkin::GetPrice(SkinType::CARD, Id));
        btn->sprite = btnType[2];
        SetShown(use, false);
    } else {
        SetShown(price, false);
        SetShown(use, true);
        if (use) use->text = "USE";
        btn->sprite = btnType[0];
    }
    button->SetInteractable(true);
}

void SkinBtn::TouchSkin() {
    if (UserSkin::GetLock(SkinType::CARD, Id)) {
        // The price is a threshold: holding it is enough, and no coins are taken.
        if (Config::currCoin < UserSkin::GetPrice(SkinType::CARD, Id)) {
            if (showToast) showToast();
            return;
        }
        UserSkin::SetLock(SkinType::CARD, Id);
        UserSkin::SetLock(SkinType::MAIN_BG, Id);
        UserSkin::SetLock(SkinType::GAME_BG, Id);
    }
    UserSkin::SetUse(SkinType::CARD, Id);
    UserSkin::SetUse(SkinType::MAIN_BG, Id);
    UserSkin::SetUse(SkinType::GAME_BG, Id);
    if (listenBtn) listenBtn();
}
