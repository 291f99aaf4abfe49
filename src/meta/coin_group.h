// CoinGroup: the play screen's coin label. It follows Config::OnChangeCoin from before its first
// frame until it is destroyed, and punches the number each time it changes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace eng {
class Text;
}

/// The coin label's show: the text reads Config::currCoin and punches its scale.
namespace coin_display {
/// Stops the label's running punch, writes "{0}" with Config::currCoin, puts its scale back to 1
/// and punches it by 0.3 over 0.2 s (vibrato 10, elasticity 2, relative), three times.
void ShowCoin(eng::Text* txtCoin);
/// Punch of one show (scale units and seconds).
inline constexpr float kPunch = 0.3f;
inline constexpr float kPunchSeconds = 0.2f;
inline constexpr int kVibrato = 10;
inline constexpr float kElasticity = 2;
inline constexpr int kPunchLoops = 3;
}  // namespace coin_display

class CoinGroup : public eng::Component {
  public:
    eng::Ref<eng::Text> txtCoin;

    /// Subscribes to Config::OnChangeCoin and shows the balance at once.
    void Start() override;
    /// Removes the subscription.
    void OnDestroy() override;
    void ShowCoin();

  private:
    eng::EventToken coinToken_ = 0;
    bool subscribed_ = false;
};
