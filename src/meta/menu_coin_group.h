// Menu_CoinGroup: the menu's coin label with its add-coins button, which opens the menu's coin
// shop. The label follows Config::OnChangeCoin from before its first frame until it is destroyed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace eng {
class Text;
}
class TBUIButton;

class Menu_CoinGroup : public eng::Component {
  public:
    eng::Ref<TBUIButton> btnAddCoin;
    eng::Ref<eng::Text> txtCoin;

    /// Binds btnAddCoin, subscribes to Config::OnChangeCoin and shows the balance at once.
    void Start() override;
    /// Removes the subscription.
    void OnDestroy() override;
    void ShowCoin();
    /// Opens the menu controller's coin shop.
    void TouchAddCoin();

  private:
    eng::EventToken coinToken_ = 0;
    bool subscribed_ = false;
};
