// PiggyBankPopup: the play screen's piggy bank. It shows how full the bank is (its coins, the
// amount it breaks from and its limit, a bar to the limit) and, from PIGGYBANK_COIN_MIN coins
// on, breaks it: the coins go to the reward popup and the bank starts again from 0.
// PiggyBank_CoinGroup: the bank's coin label on the play screen.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng
class TBUIButton;

class PiggyBankPopup : public eng::Component {
  public:
    /// The scene's piggy bank popup: set when the component is created (its root is built
    /// inactive), never cleared.
    static eng::Ref<PiggyBankPopup> instance;

    eng::Ref<TBUIButton> btnClose;
    /// Breaks the bank.
    eng::Ref<TBUIButton> btnBuy;
    /// The panel (carries a TBUIView).
    eng::Ref<eng::GameObject> popup;
    /// Input lock layer over the popup.
    eng::Ref<eng::GameObject> lockGroup;
    /// "{0}" with PIGGYBANK_COIN_MIN, PIGGYBANK_COIN_MAX and the bank's coins.
    eng::Ref<eng::Text> txtMinBankCoin, txtMaxBankCoin, txtCurrBankCoin;
    /// Fills to the bank's share of PIGGYBANK_COIN_MAX.
    eng::Ref<eng::Image> imgBankCoinProgress;

    /// Entrance times (seconds from opening): the panel, the break button, the close button.
    static constexpr float kShowPopupAt = 0.01f;
    static constexpr float kShowBuyAt = 0.4f;
    static constexpr float kShowCloseAt = 1.2f;
    /// Seconds the bar takes to fill.
    static constexpr float kFillSeconds = 0.2f;

    PiggyBankPopup();
    /// Binds the buttons and the panel's hide event (before the first frame).
    void Awake() override;
    void OnDestroy() override;

    /// Activates the popup and plays its entrance.
    void OpenPiggyBank();
    /// The bank's state on the popup and the entrance.
    void InitViews();

    /// Locks and hides the panel.
    void TouchClose();
    /// Breaks the bank.
    void TouchBuy();
    /// Hands the bank's coins to the reward popup, empties the bank and closes at once.
    void BuyPiggyBankCoin_Success();
    /// The panel has hidden: back to play.
    void HidePopup_Finished();

    /// Forgets `instance` (every test starts a fresh engine).
    static void ResetForTests();

  private:
    bool bound_ = false;
};

class PiggyBank_CoinGroup : public eng::Component {
  public:
    eng::Ref<eng::Text> txtCoin;

    /// Follows Config::OnChange_PiggyBank_Coin and shows the bank's coins at once.
    void Start() override;
    void OnDestroy() override;
    /// "{0}" with Config::currPiggyBankCoin.
    void ShowCoin();

  private:
    eng::EventToken token_ = 0;
    bool subscribed_ = false;
};
