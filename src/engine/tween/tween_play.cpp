// Playback of single tweens: start-up (start values, relative ends, the rotation rule), the
// value at a point of a cycle (loops, yoyo mirror, incremental offset, punch waypoints), and the
// per-frame order start-up → value → OnUpdate → OnComplete → kill.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"

namespace eng {
namespace {

// Carries one to four floats in a fixed array: Read takes them from the getter, Startup derives
// start, change and end, ApplyValue turns a cycle and a position into a value, and Write hands it
// to the setter. Root tweens add each frame's time in AdvanceRoot, while ChildGoto puts a
// sequence's child at an absolute time and so can move it backwards. Both describe the moment as a
// cycle index plus a position inside that cycle. Getters, setters and callbacks can run outside
// code, so RootAlive is asked again between steps.
void Read(const TweenSlot& s, std::array<float, 4>& out) {
    if (auto* a = std::get_if<Access<float>>(&s.access)) {
        out[0] = a->get();
    } else if (auto* a2 = std::get_if<Access<Vec2>>(&s.access)) {
        const Vec2 v = a2->get();
        out = {v.x, v.y, 0, 0};
    } else if (auto* a3 = std::get_if<Access<Vec3>>(&s.access)) {
        const Vec3 v = a3->get();
        out = {v.x, v.y, v.z, 0};
    } else if (auto* a4 = std::get_if<Access<Color>>(&s.access)) {
        const Color c = a4->get();
        out = {c.r, c.g, c.b, c.a};
    }
}

void Write(const TweenSlot& s, const std::array<float, 4>& v) {
    if (auto* a = std::get_if<Access<float>>(&s.access)) {
        a->set(v[0]);
    } else if (auto* a2 = std::get_if<Access<Vec2>>(&s.access)) {
        a2->set(Vec2{v[0], v[1]});
    } else if (auto* a3 = std::get_if<Access<Vec3>>(&s.access)) {
        a3->set(Vec3{v[0], v[1], v[2]});
    } else if (auto* a4 = std::get_if<Access<Color>>(&s.access)) {
        a4->set(Color{v[0], v[1], v[2], v[3]});
    }
}

// Start and end of a z-rotation (degrees) in the default mode: the start is normalised into
// [0, 360), an end above 360 is taken modulo 360 (a negative end is kept), and a change beyond
// ±180 is wrapped once the other way.
void RotationStartup(TweenSlot& s) {
    float start = std::fmod(s.start[0], 360.0f);
    if (start < 0) start += 360.0f;
    float end = s.end[0];
    // Exactly 360 is kept: from 0 the change of 360 then wraps to 0, so nothing turns.
    if (end > 360.0f) end = std::fmod(end, 360.0f);
    float change = end - start;
    if (change > 180.0f) {
        change -= 360.0f;
    } else if (change < -180.0f) {
        change += 360.0f;
    }
    s.start[0] = start;
    s.change[0] = change;
    // ApplyValue writes the end itself when the ease reaches 1, so it has to equal start plus
    // change: 350 to 10 gives a change of 20 and an end of 370.
    s.end[0] = start + change;
}

}  // namespace

void TweenManager::Startup(uint32_t index) {
    TweenSlot& s = At(index);
    s.started = true;
    if (s.isSequence) {
        // Same-time entries keep the order they were added in.
        std::stable_sort(s.items.begin(), s.items.end(),
                         [](const SeqItem& a, const SeqItem& b) { return a.at < b.at; });
        s.cycleFresh = true;
        return;
    }
    // AdvanceRoot gets here once the delay is over, so the start is the value the target has then.
    Read(s, s.start);
    switch (s.kind) {
        case ValueKind::Punch:
            s.end = s.start;
            s.change = {};
            return;
        case ValueKind::Rotate:
            if (!s.relative) {
                RotationStartup(s);
                return;
            }
            // A relative rotation skips the wrap, so a relative 720 stays two full turns.
            break;
        default:
            break;
    }
    for (int k = 0; k < s.dims; ++k) {
        // Until here a relative end holds an offset: start 5 and end 3 become end 8, change 3. A
        // second run would add the start again, so callers test the started flag first.
        if (s.relative) s.end[k] += s.start[k];
        s.change[k] = s.end[k] - s.start[k];
    }
}

Vec3 TweenManager::PunchOffsetAt(const TweenSlot& s, float t) {
    const size_t n = s.waypoints.size();
    if (n == 0) return {};
    const float d = s.duration;
    if (d <= 0 || t >= d) return s.waypoints.back();
    // Segment i lasts 2·D·(i+1) / (N(N+1)): short kicks first, a long settle last.
    const float unit = 2 * d / float(n * (n + 1));
    float segStart = 0;
    Vec3 from;
    for (size_t i = 0; i < n; ++i) {
        const float len = unit * float(i + 1);
        // The last segment takes whatever is left, since rounding in the summed lengths can put t
        // just past its end.
        if (t < segStart + len || i + 1 == n) {
            const float x = std::clamp((t - segStart) / len, 0.0f, 1.0f);
            return Vec3::Lerp(from, s.waypoints[i], EvaluateEase(Ease::OutQuad, x));
        }
        segStart += len;
        from = s.waypoints[i];
    }
    return s.waypoints.back();
}

void TweenManager::ApplyValue(TweenSlot& s, int cycle, float pos) {
    const float d = s.duration;
    const bool mirrored = s.loopType == LoopType::Yoyo && (cycle & 1) != 0;
    const float p = mirrored ? d - pos : pos;  // a yoyo's way back is the exact time mirror
    std::array<float, 4> v{};
    if (s.kind == ValueKind::Punch) {
        const Vec3 offset = PunchOffsetAt(s, p);
        v = {s.start[0] + offset.x, s.start[1] + offset.y, s.start[2] + offset.z, 0};
    } else {
        // A zero-length cycle has no fraction to compute: it shows its final value, which is the
        // start on a yoyo's way back.
        const float x = d > 0 ? p / d : (mirrored ? 0.0f : 1.0f);
        const float e = EvaluateEase(s.ease, x);
        // Each finished cycle adds one whole change: start 0, change 10, cycle 2 and ease 0.5 give
        // 25.
        const float inc = s.loopType == LoopType::Incremental ? float(cycle) : 0.0f;
        // At ease 1 the stored end is written as is, because start + (end - start) can be off by a
        // rounding error.
        for (int k = 0; k < s.dims; ++k)
            v[k] = (e == 1 && inc == 0) ? s.end[k] : s.start[k] + s.change[k] * (inc + e);
    }
    Write(s, v);
}

bool TweenManager::AdvanceTweener(TweenSlot& s, float dt) {
    const float d = s.duration;
    const int loops = s.loops;
    if (d <= 0) {
        // A zero-length cycle completes on every update.
        if (loops >= 0) {
            s.completedLoops = std::max(loops, 1);
            ApplyValue(s, s.completedLoops - 1, 0);
            return true;
        }
        ApplyValue(s, s.completedLoops, 0);
        ++s.completedLoops;
        return false;
    }
    float pos = s.position + dt;
    if (pos >= d) {
        // One long frame may cross several cycles: duration 0.5, position 0.4 and dt 0.7 make 1.1,
        // so 2 cycles are counted and 0.1 remains.
        const double whole = std::floor(double(pos) / double(d));
        const double cycle = double(s.completedLoops) + whole;
        if (loops >= 0 && cycle >= double(loops)) {
            s.completedLoops = loops;
            s.position = d;
            ApplyValue(s, loops - 1, d);
            return true;
        }
        pos = std::clamp(float(double(pos) - whole * double(d)), 0.0f, d);
        // Rounding to float can land on the duration again; that cycle is already counted, so the
        // position must stay below it.
        if (pos >= d) pos = std::nextafter(d, 0.0f);
        s.completedLoops = int(std::min(cycle, 2.0e9));
    }
    s.position = pos;
    ApplyValue(s, s.completedLoops, pos);
    return false;
}

void TweenManager::AdvanceRoot(uint32_t index, float dt) {
    TweenSlot& s = At(index);
    if (TargetGone(s)) {
        KillSilently(index);  // its object is gone: no setter, no callbacks
        return;
    }
    if (s.delayElapsed < s.delay) {
        s.delayElapsed += dt;
        if (s.delayElapsed < s.delay) return;
        dt = s.delayElapsed - s.delay;  // the rest of this frame plays the first cycle
        s.delayElapsed = s.delay;
    }
    if (!s.started) {
        Startup(index);
        if (!RootAlive()) return;
    }
    const bool finished = s.isSequence ? AdvanceSequence(index, dt) : AdvanceTweener(s, dt);
    if (!RootAlive()) return;
    if (s.onUpdate) Fire(s, &TweenSlot::onUpdate);
    if (!RootAlive() || !finished) return;
    // Finished: it reads as inactive from inside its own OnComplete.
    KillSilently(index);
    // Fire still reads the slot after the kill, so KillSilently has to leave its onComplete in
    // place.
    Fire(s, &TweenSlot::onComplete);
}

void TweenManager::ChildGoto(uint32_t index, float local) {
    TweenSlot& c = At(index);
    if (!c.alive) return;
    if (TargetGone(c)) {
        KillSilently(index);
        return;
    }
    const float full = FullLength(c);
    local = std::clamp(local, 0.0f, full);
    // Times past the end clamp to the same value, so a child already resting there is not applied
    // again and fires no further OnUpdate.
    if (c.started && local == c.lastLocal) return;
    if (!c.started) {
        Startup(index);
        if (!RootAlive()) return;
    }
    c.lastLocal = local;
    const int loops = PlayedLoops(c);
    const bool done = local >= full;
    int cycle = loops - 1;
    float pos = c.duration;
    if (!done) {
        // With duration 2 and 3 loops, local 5 is cycle 2 at position 1. The cap keeps a
        // rounded-up quotient from naming a fourth cycle.
        cycle = c.duration > 0 ? std::min(int(local / c.duration), loops - 1) : 0;
        pos = std::max(0.0f, local - float(cycle) * c.duration);
    }
    if (c.isSequence) {
        SeqMoveTo(index, cycle, pos);
        if (!RootAlive()) return;
    } else {
        ApplyValue(c, cycle, pos);
    }
    c.completedLoops = done ? loops : cycle;
    c.position = pos;
    if (!RootAlive()) return;
    if (c.onUpdate) Fire(c, &TweenSlot::onUpdate);
    if (!RootAlive()) return;
    // Moving back from the end re-arms OnComplete, which otherwise fires once however often the
    // end is applied.
    if (!done) {
        c.complete = false;
    } else if (!c.complete) {
        c.complete = true;
        Fire(c, &TweenSlot::onComplete);
    }
}

void TweenManager::CompleteNow(uint32_t index) {
    // Restores the previous flag rather than false, so a nested call does not lift an outer quiet,
    // and early returns restore it too.
    struct Quiet {
        bool saved = quietCallbacks;
        Quiet() { quietCallbacks = true; }
        ~Quiet() { quietCallbacks = saved; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;
    };
    TweenSlot& s = At(index);
    {
        Quiet quiet;
        if (!s.started) {
            Startup(index);
            if (!RootAlive()) return;
        }
        if (s.isSequence) {
            SeqGotoEnd(index);
        } else {
            const int loops = PlayedLoops(s);
            ApplyValue(s, loops - 1, s.duration);
            s.completedLoops = loops;
            s.position = s.duration;
        }
        if (!RootAlive()) return;
    }
    // The quiet scope has closed, so these two callbacks run under the caller's own setting.
    Fire(s, &TweenSlot::onUpdate);
    if (!RootAlive()) return;
    Fire(s, &TweenSlot::onComplete);
}

}  // namespace eng
