// Tweens and sequences: values moved over time with easings, delays, loops, relative values,
// punches and callbacks, updated once per frame after Update.
//
// A `Tween` is a weak handle: the tween manager owns the running tween, and a handle to a
// finished or killed tween reads as inactive. Settings are made by chaining on the handle
// before the tween's first update.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace eng {

enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
public:
    Tween() = default;

    /// Alive: not yet completed and not killed.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsSequence() const;

    Tween& SetEase(Ease ease);
    /// Seconds before the first cycle (a sequence: like an interval prepended).
    Tween& SetDelay(float seconds);
    /// −1 loops for ever; a tween nested in a sequence cannot loop for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    /// Update on real time instead of scaled time.
    Tween& SetUnscaled(bool unscaled = true);
    /// The object `Kill(target)` reaches; shortcuts set it to the object they animate. A tween
    /// whose target is destroyed is killed silently.
    Tween& SetTarget(const Object* target);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);

    /// Stops the tween. With `complete`, first applies the end values and raises OnUpdate and
    /// OnComplete (but not a sequence's inserted callbacks); an endless tween is just killed.
    void Kill(bool complete = false);
    void Pause();
    void Play();
    /// Length of one cycle in seconds, without delay.
    float Duration() const;
    /// Seconds played in the current cycle.
    float Elapsed() const;
    int CompletedLoops() const;

    uint64_t id() const { return id_; }
    bool operator==(const Tween& o) const { return id_ == o.id_; }

protected:
    friend class TweenManager;
    explicit Tween(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

/// A timeline of tweens and callbacks. Nothing can be added once it has started.
class Sequence : public Tween {
public:
    Sequence() = default;
    /// Adds at the current end.
    Sequence& Append(Tween t);
    /// Adds at `atSeconds` (plus the tween's own delay).
    Sequence& Insert(float atSeconds, Tween t);
    /// Adds at the start time of the last appended or inserted tween.
    Sequence& Join(Tween t);
    /// A callback at `atSeconds`; extends the duration when beyond it.
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);

private:
    friend class TweenManager;
    explicit Sequence(uint64_t id) : Tween(id) {}
};

namespace tween {

/// A float from its current value (read at start) to `end` in `seconds`.
Tween To(std::function<float()> get, std::function<void(float)> set, float end, float seconds);
Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float seconds);
Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float seconds);
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float seconds);
/// A punch around the value read at start: see the waypoint rule of the library we follow.
Tween Punch(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch, float seconds,
            int vibrato = 10, float elasticity = 1);
/// A z-rotation (degrees) to `endDegrees` the short way as the library's default mode does:
/// an end above 360 is taken modulo 360, and a change beyond ±180 is wrapped once.
Tween RotateZ(std::function<float()> get, std::function<void(float)> set, float endDegrees,
              float seconds);
Sequence NewSequence();

/// Kills the tweens started on `target` (not those inside sequences); returns how many.
int Kill(const Object* target, bool complete = false);
int KillAll(bool complete = false);
/// Tweens alive, nested ones not counted.
int ActiveCount();
/// Makes new tweens update on real time by default.
void SetDefaultUnscaled(bool unscaled);

/// Advances every tween; called by the runtime after Update.
void Update(float scaledDeltaSeconds, float unscaledDeltaSeconds);
/// Forgets every tween (a new runtime).
void Reset();

}  // namespace tween
}  // namespace eng
