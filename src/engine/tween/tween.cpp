// Tween handles (settings, kill, pause, queries) and the factories that start tweens on
// getters and setters: To, Punch, RotateZ.
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"

namespace eng {
namespace {

// Turns getter and setter pairs into tween slots and lets handles configure, stop and query them.
// The factories go through Make, which claims a slot, stores the typed accessors and the end value
// packed into four floats, and returns a handle. A handle method looks its id up again on each
// call, so on a finished or killed tween it changes nothing and queries read false or 0. Delay and
// loops must be set before the tween starts or joins a sequence, while ease, callbacks and target
// can still change afterwards. Kill, Pause and Play act on top-level tweens only.
constexpr int kMaxPunchWaypoints = 10000;

// A live slot whose timing may still change: not started and not owned by a sequence.
TweenSlot* Unlocked(uint64_t id, const char* setting) {
    TweenSlot* s = TweenManager::Find(id);
    if (!s) return nullptr;
    // A sequence item records the start and end seconds of its nested tween, so changing delay or
    // loops after nesting would leave that span out of step with the tween.
    if (s->started || s->parent != kNoSlot) {
        Debug::LogWarning(std::string("tween: ") + setting +
                          " ignored: the tween has started or is inside a sequence");
        return nullptr;
    }
    return s;
}

// A top-level live slot for Kill, Pause and Play (a nested tween is played by its sequence).
TweenSlot* TopLevel(uint64_t id, const char* what) {
    TweenSlot* s = TweenManager::Find(id);
    if (!s) return nullptr;
    if (s->parent != kNoSlot) {
        Debug::LogWarning(std::string("tween: ") + what +
                          " ignored on a tween inside a sequence; use the sequence");
        return nullptr;
    }
    return s;
}

// Negative, NaN and infinite values all become 0 with a warning, so -1 gives 0. Later arithmetic,
// such as the waypoint count in Punch, can rely on a finite, non-negative duration.
float CheckedSeconds(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    Debug::LogWarning(std::string("tween: ") + what + " of " + std::to_string(seconds) +
                      " s is not a valid duration; using 0");
    return 0;
}

// The overloads pad unused components with 0, so that every value kind fits the same four-float
// arrays of a slot.
std::array<float, 4> Pack(float v) {
    return {v, 0, 0, 0};
}
std::array<float, 4> Pack(Vec2 v) {
    return {v.x, v.y, 0, 0};
}
std::array<float, 4> Pack(Vec3 v) {
    return {v.x, v.y, v.z, 0};
}
std::array<float, 4> Pack(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// The getter is stored but not called here: the start value is read when the tween starts, so
// changes made to the value before then count. If either function is empty the result is a default
// handle with id 0, on which chained settings do nothing.
template <class T>
Tween Make(std::function<T()> get, std::function<void(T)> set, T end, float seconds, ValueKind kind,
           uint8_t dims) {
    if (!get || !set) {
        Debug::LogError("tween: a tween needs both a getter and a setter; none started");
        return {};
    }
    const uint32_t index = TweenManager::NewSlot(false);
    TweenSlot& s = TweenManager::At(index);
    s.kind = kind;
    s.dims = dims;
    s.access = Access<T>{std::move(get), std::move(set)};
    s.end = Pack(end);
    s.duration = CheckedSeconds(seconds, "duration");
    return TweenManager::HandleOf(index);
}

}  // namespace

bool Tween::IsActive() const {
    return TweenManager::Find(id_) != nullptr;
}

// Only the root's paused flag counts, because Pause and Play refuse nested tweens; a nested tween
// therefore reports the state of its outermost sequence.
bool Tween::IsPlaying() const {
    if (!TweenManager::Find(id_)) return false;
    return !TweenManager::At(TweenManager::RootOf(TweenManager::IndexOf(id_))).paused;
}

bool Tween::IsSequence() const {
    const TweenSlot* s = TweenManager::Find(id_);
    return s && s->isSequence;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenSlot* s = TweenManager::Find(id_)) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenSlot* s = Unlocked(id_, "SetDelay");
    if (!s) return *this;
    seconds = CheckedSeconds(seconds, "delay");
    // The delay fields serve plain tweens only, so a sequence shifts its whole timeline instead.
    if (s->isSequence) {
        TweenManager::PrependInterval(TweenManager::IndexOf(id_), seconds);
    } else {
        s->delay = seconds;
        s->delayElapsed = 0;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenSlot* s = Unlocked(id_, "SetLoops");
    if (!s) return *this;
    // Any negative count means endless and 0 means one cycle: -5 becomes -1, 0 becomes 1 and 3
    // stays 3.
    s->loops = loops < 0 ? -1 : std::max(loops, 1);
    s->loopType = type;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    TweenSlot* s = TweenManager::Find(id_);
    if (!s) return *this;
    // Start-up turns the stored end into an absolute value, so the flag has no meaning after it.
    // Unlike delay and loops, this can still be set on a nested tween that has not started.
    if (s->started) {
        Debug::LogWarning("tween: SetRelative ignored: the start values are already read");
        return *this;
    }
    s->relative = relative;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (TweenSlot* s = TweenManager::Find(id_)) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    // Keeps the object's id rather than its pointer, so destruction of the object can be detected
    // later. Null clears the target.
    if (TweenSlot* s = TweenManager::Find(id_)) s->target = target ? target->id() : ObjectId{};
    return *this;
}

// Replaces the earlier callback instead of adding to it. When called from inside that callback the
// new function stays, because Fire restores the old one only into an empty field.
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenSlot* s = TweenManager::Find(id_)) s->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenSlot* s = TweenManager::Find(id_)) s->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (TopLevel(id_, "Kill")) TweenManager::Kill(TweenManager::IndexOf(id_), complete);
}

void Tween::Pause() {
    if (TweenSlot* s = TopLevel(id_, "Pause")) s->paused = true;
}

void Tween::Play() {
    if (TweenSlot* s = TopLevel(id_, "Play")) s->paused = false;
}

// An inactive handle reads 0 here, as in Elapsed and CompletedLoops, so a finished tween does not
// report its full length.
float Tween::Duration() const {
    const TweenSlot* s = TweenManager::Find(id_);
    return s ? s->duration : 0;
}

float Tween::Elapsed() const {
    const TweenSlot* s = TweenManager::Find(id_);
    return s ? s->position : 0;
}

int Tween::CompletedLoops() const {
    const TweenSlot* s = TweenManager::Find(id_);
    return s ? s->completedLoops : 0;
}

namespace tween {

Tween To(std::function<float()> get, std::function<void(float)> set, float end, float seconds) {
    return Make<float>(std::move(get), std::move(set), end, seconds, ValueKind::Float, 1);
}

Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float seconds) {
    return Make<Vec2>(std::move(get), std::move(set), end, seconds, ValueKind::Vec2, 2);
}

Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float seconds) {
    return Make<Vec3>(std::move(get), std::move(set), end, seconds, ValueKind::Vec3, 3);
}

Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float seconds) {
    return Make<Color>(std::move(get), std::move(set), end, seconds, ValueKind::Color, 4);
}

Tween Punch(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch, float seconds,
            int vibrato, float elasticity) {
    Tween t = Make<Vec3>(std::move(get), std::move(set), Vec3{}, seconds, ValueKind::Punch, 3);
    // Without a getter or setter Make started nothing, and the id 0 of this handle has no slot to
    // fill.
    if (!t.IsActive()) return t;
    TweenSlot& s = TweenManager::At(TweenManager::IndexOf(t.id()));
    // N waypoints: +P, then alternately −P·elasticity and +P with the strength dropping by
    // S/N each time, and a last one of 0 so the punch ends on the start value.
    const float elastic = std::clamp(std::isfinite(elasticity) ? elasticity : 1.0f, 0.0f, 1.0f);
    // Clamped as a float before the conversion, so a huge product cannot overflow the int. At
    // least two waypoints remain: one push and the final return to zero.
    const float count = std::clamp(float(vibrato) * s.duration, 0.0f, float(kMaxPunchWaypoints));
    const int n = std::max(2, int(count));
    const float strength = punch.Length();
    const Vec3 dir = strength > 0 ? punch / strength : Vec3{};
    // For example, vibrato 10 over 0.5 s gives n = 5. A punch of length 10 then drops by 2 per
    // waypoint, and with elasticity 0.5 the offsets along dir are 10, -4, 6, -2 and 0.
    const float drop = strength / float(n);
    s.waypoints.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const float si = strength - drop * float(i);
        if (i == n - 1) {
            s.waypoints[size_t(i)] = Vec3{};
        } else if (i % 2 == 1) {
            s.waypoints[size_t(i)] = -dir * (si * elastic);
        } else {
            s.waypoints[size_t(i)] = dir * si;
        }
    }
    return t;
}

// Differs from a float To only in its kind. The end is stored as given, since the short way round
// depends on a start angle that is not read yet.
Tween RotateZ(std::function<float()> get, std::function<void(float)> set, float endDegrees,
              float seconds) {
    return Make<float>(std::move(get), std::move(set), endDegrees, seconds, ValueKind::Rotate, 1);
}

}  // namespace tween
}  // namespace eng
