// ItemShop_VideoCoin: the shop entry that gives coins for a rewarded video, at most
// Config::DAILY_VIDEOCOIN_MAX times per local day.
#pragma once

#include "ads/admob_manager.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "state/config_records.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng
class TBUIButton;

class ItemShop_VideoCoin : public eng::Component {
  public:
    /// The coins given per video.
    ConfigItemShopData itemShopData;
    /// "x{0}" with the amount.
    eng::Ref<eng::Text> txtCounItem;
    /// "{0}": claims left today.
    eng::Ref<eng::Text> txtCountVideo;
    eng::Ref<TBUIButton> btnBuy;
    /// Input lock over the entry while its video runs.
    eng::Ref<eng::GameObject> lockGroup;

    /// Binds btnBuy.
    void Awake() override;
    /// Init_ItemShop.
    void OnEnable() override;
    /// Shows the amount.
    void Start() override;

    /// A new local day resets the allowance; then shows the claims left and lets btnBuy be
    /// pressed while one is left.
    void Init_ItemShop();
    /// Asks for a rewarded video, locked until it answers.
    void TouchBuy();
    /// The video's answer: on success the coins, one claim fewer and the day's free coins spent.
    void OnVideoResult(AdmobManager::ADS_CALLBACK_STATE state);

  private:
    void ShowCount();
};
