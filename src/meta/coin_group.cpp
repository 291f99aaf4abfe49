// CoinGroup and the coin label's show, shared with the menu's coin display.
#include "meta/coin_group.h"

#include <string>

#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/text.h"
#include "state/config.h"

namespace coin_display {

// Keeps a label in step with the coin balance: Start subscribes to the change event and shows the
// balance once, and OnDestroy unsubscribes.
void ShowCoin(eng::Text* txtCoin) {
    if (!txtCoin) return;
    eng::Transform* t = txtCoin->transform();
    // A punch still running would go on writing the scale after the reset below.
    eng::tween::Kill(t);
    txtCoin->text = std::to_string(Config::currCoin);
    t->SetLocalScale({1, 1, 1});
    eng::tween::PunchScale(t, {kPunch, kPunch, kPunch}, kPunchSeconds, kVibrato, kElasticity)
        .SetEase(eng::Ease::InOutBack)
        .SetRelative()
        .SetLoops(kPunchLoops);
}

}  // namespace coin_display

void CoinGroup::Start() {
    eng::Ref<CoinGroup> self = this;
    coinToken_ = Config::OnChangeCoin.Add([self](int) {
        if (self) self->ShowCoin();
    });
    subscribed_ = true;
    ShowCoin();
}

void CoinGroup::OnDestroy() {
    // Before Start, coinToken_ is just its initial 0, not a token from Add.
    if (subscribed_) Config::OnChangeCoin.Remove(coinToken_);
    subscribed_ = false;
}

void CoinGroup::ShowCoin() {
    coin_display::ShowCoin(txtCoin.get());
}
