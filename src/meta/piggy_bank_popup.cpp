// PiggyBankPopup stand-in: records the play screen's calls and shows the popup's root.
#include "meta/piggy_bank_popup.h"

#include "engine/core/game_object.h"

eng::Ref<PiggyBankPopup> PiggyBankPopup::instance;

void PiggyBankPopup::Awake() {
    instance = this;
}

void PiggyBankPopup::OpenPiggyBank() {
    ++countOpenPiggyBank;
    gameObject()->SetActive(true);
}
