// FreeItemPopup: stand-in for the free-helper popup. Until the popup itself is built, it only
// records the calls the play screen makes on it and shows its root object; it grants nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "flow/config.h"

class FreeItemPopup : public eng::Component {
  public:
    /// The scene's FreeItemPopup; set when its root is first active, never cleared.
    static eng::Ref<FreeItemPopup> instance;

    /// Times OpenFreeItemPopup was called.
    int countOpenFreeItemPopup = 0;
    /// Argument of the last OpenFreeItemPopup: helper it was opened for.
    Config::ITEMHELP_TYPE openItemType = Config::ITEMHELP_TYPE::UNDO;

    void Awake() override;
    /// Opens the popup for one helper.
    void OpenFreeItemPopup(Config::ITEMHELP_TYPE itemType);
};
