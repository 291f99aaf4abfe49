// PlayScreen: what the popups ask of the play screen: going back to play after a popup, the
// revive, the next level and the replay, opening the coin shop, the reward, rating and helper
// popups, and refreshing the helper counts. The play screen implements it and registers itself
// when it is created; a popup reaches it through Current() and does nothing where there is none.
#pragma once

#include <vector>

#include "engine/core/interface_ref.h"
#include "state/config.h"
#include "state/config_records.h"

class PlayScreen : public eng::Registered<PlayScreen> {
  public:
    virtual ~PlayScreen() = default;

    /// The registered screen while it is active and enabled; null otherwise.
    static PlayScreen* Running() {
        eng::Component* c = Handle().component();
        return c && c->isActiveAndEnabled() ? Current() : nullptr;
    }

    /// A popup over the board has closed: back to play.
    virtual void SetUnPause() = 0;
    /// The coin shop (or a popup standing in for it) has closed.
    virtual void CloseShopSucces() = 0;
    /// A revive was paid for.
    virtual void SetRevive_Success() = 0;
    /// The win popup's next level.
    virtual void SetNextGame() = 0;
    /// The lose popup's replay.
    virtual void SetReplayGame() = 0;
    virtual void OpenShopPopup() = 0;
    /// `pendingRewardId`: the stored record of a reward already paid for (PendingRewards).
    virtual void OpenRewardPopup(const std::vector<ConfigItemShopData>& list, bool isShowCollectx2,
                                 int pendingRewardId = 0) = 0;
    /// The reward popup has closed.
    virtual void SetRewardPpopup_Finished() = 0;
    /// A helper was granted by a helper popup.
    virtual void SetFreeItem_Success() = 0;
    /// Refreshes the helper counts shown on the screen.
    virtual void SetUpdate_CountItem() = 0;
    virtual void OpenRatePopup() = 0;
    virtual void OpenFreeItemPopup(Config::ITEMHELP_TYPE type) = 0;
    virtual void OpenBuyItemPopup(Config::ITEMHELP_TYPE type) = 0;
};
