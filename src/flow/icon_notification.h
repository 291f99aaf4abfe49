// IconNotification: makes a notification badge punch and pulse, starting at a random moment,
// over and over.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace eng {
class Image;
}

class IconNotification : public eng::Component {
  public:
    /// The badge image on the same object, found when created.
    eng::Ref<eng::Image> iconNotify;
    /// The running sequence (inactive before Start).
    eng::Sequence _sequence;

    // Ranges of the random draws, made once per component.
    static constexpr float kStartMinSeconds = 0.2f;  ///< earliest punch start
    static constexpr float kStartMaxSeconds = 2.0f;  ///< latest punch start
    static constexpr float kPunchMinSeconds = 1.0f;  ///< shortest punch
    static constexpr float kPunchMaxSeconds = 1.5f;  ///< longest punch
    static constexpr float kPunchScale = 0.2f;       ///< scale punch on each axis
    static constexpr int kPunchVibrato = 10;
    static constexpr float kPunchElasticity = 2.0f;  ///< the tweens clamp it to 1
    static constexpr float kPulseScale = 0.2f;       ///< added to the scale on each axis
    static constexpr float kPulseSeconds = 0.2f;     ///< one way of the pulse
    // The pulse passes are drawn as an integer range, which never returns its upper bound.
    static constexpr int kPulseLoopsMin = 3;  ///< fewest pulse passes
    static constexpr int kPulseLoopsMax = 5;  ///< bound of the draw, never reached

    /// Finds `iconNotify`.
    void Awake() override;
    /// Kills any previous sequence and starts the endless one: punch at a random start time
    /// for a random duration, then a relative pulse played back and forth 3 or 4 times.
    void Start() override;
};
