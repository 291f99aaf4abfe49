// BuyItemPopup: one helper for Config::COIN_PRICE_ITEM coins, on the play screen. One per play
// scene. It stays open after a purchase, so the player may buy again or close.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "state/config.h"
#include "state/config_records.h"

namespace eng {
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace eng
class TBUIButton;

class BuyItemPopup : public eng::Component {
  public:
    /// The scene's BuyItemPopup; set when the component is created (its root stays inactive
    /// until the popup first opens), never cleared.
    static eng::Ref<BuyItemPopup> instance;

    eng::Ref<TBUIButton> btnClose;
    /// Buy for coins.
    eng::Ref<TBUIButton> btnWatchAds;
    /// The panel (carries a TBUIView).
    eng::Ref<eng::GameObject> popup;
    /// Input lock layer over the popup.
    eng::Ref<eng::GameObject> lockGroup;
    /// Shows the helper's sprite.
    eng::Ref<eng::Image> icon;
    /// "{0}" with the amount.
    eng::Ref<eng::Text> txtCount;
    /// Icons by helper kind.
    std::shared_ptr<const eng::Sprite> sprite_Undo, sprite_Suggest, sprite_Shuffle;
    /// The entry offered, built when the popup opens.
    ConfigItemShopData configItemShop;

    /// Seconds after opening at which the panel, btnWatchAds and btnClose come in.
    static constexpr float kShowPopupAt = 0.01f;
    static constexpr float kShowWatchAdsAt = 0.4f;
    static constexpr float kShowCloseAt = 1.2f;

    BuyItemPopup();
    /// Binds the buttons and the panel's hide-completed event.
    void Awake() override;
    void OnDestroy() override;

    /// Opens the popup offering one helper of `itemType` at the helper price.
    void OpenBuyItemPopup(Config::ITEMHELP_TYPE itemType);
    /// Buys the helper, or says coins are short and opens the coin shop.
    void TouchBuyItem();
    void TouchClose();
    /// The panel has hidden: play resumes and the popup closes.
    void HidePopup_Finished();

    /// Forgets `instance` (every test starts a fresh engine).
    static void ResetForTests();

  private:
    /// The entrance: sound, everything hidden, then panel, buy button and close button.
    void ShowViews();

    bool bound_ = false;
};
