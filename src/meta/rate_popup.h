// RatePopup: the rating popup of the menu and of the play screen. Opening it shows nothing (the
// game's rating entry points lead nowhere visible); its like button, reachable only when the
// scene shows the panel itself, remembers the rating and opens the game's store page.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class TBUIButton;

class RatePopup : public eng::Component {
  public:
    /// The scene's RatePopup; set when the component is made (its root is built inactive, and
    /// Awake waits for the first activation), never cleared.
    static eng::Ref<RatePopup> instance;

    /// The game's page in the platform's app store (a setting, see LoadRateLinks).
    std::string rateLinkAndorid;
    /// Empty.
    std::string rateLinkIOS;
    /// The panel, with a TBUIView.
    eng::Ref<eng::GameObject> popup;
    eng::Ref<TBUIButton> btnClose;
    eng::Ref<TBUIButton> btnLike;
    /// Input lock layer.
    eng::Ref<eng::GameObject> lockGroup;

    /// Times OpenRatePopup was called.
    int countOpenRatePopup = 0;

    /// Resource path of the store links ("rateLinkAndorid", "rateLinkIOS").
    static constexpr const char* kLinksAsset = "settings/rate";

    RatePopup();
    void Awake() override;
    /// Binds the close and like buttons and the panel's hide-completed event.
    void Start() override;

    /// Reads the store links from the JSON asset at `resourcePath`. A missing or damaged asset,
    /// or a link that is not text, is logged as an error and leaves that link empty.
    void LoadRateLinks(const std::string& resourcePath = kLinksAsset);

    /// The rating entry of the menu and the play screen: counted, shows nothing.
    void OpenRatePopup();
    /// Do nothing, as the popup is never shown by code.
    void InitViews() {}
    void InitViews_ShowView() {}

    /// Remembers the rating, opens the store page, deactivates the popup.
    void TouchLike();
    /// Lock layer on, panel hides; the popup goes inactive when it has hidden.
    void TouchClose();
    void PopupHideView_Finished();
};
