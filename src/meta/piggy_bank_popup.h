// PiggyBankPopup: stand-in for the piggy bank popup. Until the popup itself is built, it only
// records the calls the play screen makes on it and shows its root object; it grants nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class PiggyBankPopup : public eng::Component {
  public:
    /// The scene's PiggyBankPopup; set when its root is first active, never cleared.
    static eng::Ref<PiggyBankPopup> instance;

    /// Times OpenPiggyBank was called.
    int countOpenPiggyBank = 0;

    void Awake() override;
    /// Opens the popup.
    void OpenPiggyBank();
};
