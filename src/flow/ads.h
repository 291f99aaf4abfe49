// Ads: the timed video offer of the play screen. 15 s after the screen starts it shows a
// clickable picture with a 10 s countdown; a watched video adds one of each helper.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace eng {
class Text;
}

class Ads : public eng::Component {
  public:
    /// The offer: a clickable picture with the countdown.
    eng::Ref<eng::GameObject> ad;
    /// The countdown text ("00:10" … "00:00").
    eng::Ref<eng::Text> time;

    /// Seconds of real time after the screen starts before the offer shows.
    static constexpr float kShowDelay = 15;
    /// Seconds the offer stays on screen, counted down in whole seconds.
    static constexpr int kCountdownSeconds = 10;

    /// Cancels an older offer's events, makes `ad` clickable and schedules the show ("s").
    void Start() override;
    /// Shows the offer and starts the countdown ("t", every second of real time).
    void ShowAd();
    /// One second of the countdown; at 0 the countdown ends and the offer hides.
    void TickAd();
    /// The click: a rewarded video ("v") whose reward adds one shuffle, undo and suggest.
    void TouchAd();

    /// Seconds left on the countdown.
    int countdown() const { return n_; }

  private:
    int n_ = 0;
};
