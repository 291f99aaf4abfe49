// IconNotification: the badge's randomly timed punch-and-pulse sequence.
#include "flow/icon_notification.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/image.h"

// Gives a badge an endless punch and pulse whose timing differs from one badge to the next. Start
// draws the delay, punch length and number of pulses, then lays them out on one sequence that
// repeats. Since the delay is part of that sequence, the badge also rests before each repetition.
void IconNotification::Awake() {
    iconNotify = GetComponent<eng::Image>();
}

void IconNotification::Start() {
    if (_sequence.IsActive()) _sequence.Kill();
    _sequence = eng::tween::NewSequence();

    // Drawn once: every repetition replays the same timeline.
    const float startTime = eng::Random::Range(kStartMinSeconds, kStartMaxSeconds);
    const float duration = eng::Random::Range(kPunchMinSeconds, kPunchMaxSeconds);
    // An integer range never returns its upper bound: 3 or 4 passes.
    const int pulses = eng::Random::Range(kPulseLoopsMin, kPulseLoopsMax);

    eng::Transform* t = transform();
    const eng::Vec3 punch{kPunchScale, kPunchScale, kPunchScale};
    _sequence.Insert(
        startTime,
        eng::tween::PunchScale(t, punch, duration, kPunchVibrato, kPunchElasticity).SetRelative());
    const eng::Vec3 pulse{kPulseScale, kPulseScale, kPulseScale};
    // Relative, so 0.2 is added: a scale of 1 pulses to 1.2. Three passes end at 1.2, four end
    // back at 1.
    _sequence.Insert(startTime + duration, eng::tween::Scale(t, pulse, kPulseSeconds)
                                               .SetRelative()
                                               .SetEase(eng::Ease::Linear)
                                               .SetLoops(pulses, eng::LoopType::Yoyo));
    // Restart rewinds to the starting scale, so the 0.2 left by three passes does not add up. With
    // a 1 s delay, a 1.2 s punch and three pulses, one round takes 2.8 s.
    _sequence.SetLoops(-1, eng::LoopType::Restart);
    _sequence.SetTarget(t);
}
