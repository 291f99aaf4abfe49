// Playback of sequences: the playhead moves through each cycle (eased by the sequence's own
// ease, Linear by default), nested tweens are put at their local time, and inserted callbacks
// fire in the update where the playhead passes them.
#include <algorithm>
#include <cmath>

#include "engine/tween/tween_manager.h"

namespace eng {
namespace {

constexpr int kMaxCyclesPerUpdate = 10000;  // a runaway frame of tiny cycles stops here

float Playhead(const TweenSlot& s, int cycle, float pos) {
    const float d = s.duration;
    if (s.loopType == LoopType::Yoyo && (cycle & 1) != 0) pos = d - pos;
    if (s.ease == Ease::Unset || s.ease == Ease::Linear || d <= 0) return pos;
    return d * EvaluateEase(s.ease, pos / d);
}

// Moves from playhead `from` to `to` (seconds). Nested tweens go to their local time in
// timeline order (reverse order when moving back), so a tween that starts where another ends
// reads that one's end value. A callback fires when the playhead crosses its time; `inclusive`
// also takes the starting point (the first step of a cycle, so a callback at 0 fires).
void ProcessItems(uint32_t index, float from, float to, bool inclusive) {
    const std::vector<SeqItem>& items = TweenManager::At(index).items;
    const bool callbacks = !TweenManager::quietCallbacks;
    const size_t n = items.size();
    const bool forward = to >= from;
    for (size_t k = 0; k < n; ++k) {
        const SeqItem& it = items[forward ? k : n - 1 - k];
        if (it.child == kNoSlot) {
            if (!callbacks || !it.callback) continue;
            const bool crossed =
                forward ? (it.at <= to && (it.at > from || (inclusive && it.at == from)))
                        : (it.at >= to && (it.at < from || (inclusive && it.at == from)));
            if (!crossed) continue;
            TweenManager::Invoke(it.callback);
        } else {
            const TweenSlot& c = TweenManager::At(it.child);
            if (!c.started && to < it.at) continue;  // not reached yet: start values unread
            TweenManager::ChildGoto(it.child, to - it.at);
        }
        if (!TweenManager::RootAlive()) return;
    }
}

}  // namespace

void TweenManager::SeqStep(uint32_t index, int cycle, float fromPos, float toPos) {
    TweenSlot& s = At(index);
    const float from = Playhead(s, cycle, fromPos);
    const float to = Playhead(s, cycle, toPos);
    const bool inclusive = s.cycleFresh;
    s.cycleFresh = false;
    s.position = toPos;
    ProcessItems(index, from, to, inclusive);
}

void TweenManager::SeqBeginCycle(uint32_t index) {
    TweenSlot& s = At(index);
    s.position = 0;
    if (s.loopType == LoopType::Yoyo) return;  // the playhead turns: nothing is passed twice
    s.cycleFresh = true;
    if (s.loopType == LoopType::Incremental) {
        for (const SeqItem& it : s.items)
            if (it.child != kNoSlot) ShiftIncrement(it.child);
        return;
    }
    // Restart: every nested tween back to its start, the latest first.
    for (size_t k = s.items.size(); k-- > 0;) {
        const SeqItem& it = s.items[k];
        if (it.child == kNoSlot || !At(it.child).started) continue;
        ChildGoto(it.child, 0);
        if (!RootAlive()) return;
    }
}

bool TweenManager::AdvanceSequence(uint32_t index, float dt) {
    TweenSlot& s = At(index);
    const float d = s.duration;
    const int loops = s.loops;
    float remaining = dt;
    for (int guard = 0; guard < kMaxCyclesPerUpdate; ++guard) {
        const float room = d - s.position;
        if (d > 0 && remaining < room) {
            SeqStep(index, s.completedLoops, s.position, s.position + remaining);
            return false;
        }
        SeqStep(index, s.completedLoops, s.position, d);
        if (!RootAlive()) return false;
        remaining -= room;
        ++s.completedLoops;
        if (loops >= 0 && s.completedLoops >= loops) {
            s.position = d;
            return true;
        }
        SeqBeginCycle(index);
        if (!RootAlive()) return false;
        // A zero-length sequence plays one cycle per update.
        if (remaining <= 0 || d <= 0) return false;
    }
    return false;
}

void TweenManager::SeqMoveTo(uint32_t index, int cycle, float pos) {
    TweenSlot& s = At(index);
    const int loops = PlayedLoops(s);
    const float d = s.duration;
    int cur = std::min(s.completedLoops, loops - 1);
    float curPos = s.completedLoops >= loops ? d : s.position;
    while (cur < cycle) {
        SeqStep(index, cur, curPos, d);
        if (!RootAlive()) return;
        s.completedLoops = ++cur;
        SeqBeginCycle(index);
        if (!RootAlive()) return;
        curPos = 0;
    }
    while (cur > cycle) {
        SeqStep(index, cur, curPos, 0);
        if (!RootAlive()) return;
        s.completedLoops = --cur;
        curPos = d;
    }
    SeqStep(index, cur, curPos, pos);
}

void TweenManager::SeqGotoEnd(uint32_t index) {
    TweenSlot& s = At(index);
    const int loops = PlayedLoops(s);
    if (s.loopType == LoopType::Incremental) {
        // The cycles not played yet still move the nested tweens onward.
        for (int c = std::min(s.completedLoops, loops - 1); c < loops - 1; ++c)
            for (const SeqItem& it : s.items)
                if (it.child != kNoSlot) ShiftIncrement(it.child);
    }
    const bool backward = s.loopType == LoopType::Yoyo && ((loops - 1) & 1) != 0;
    const size_t n = s.items.size();
    for (size_t k = 0; k < n; ++k) {
        const SeqItem& it = s.items[backward ? n - 1 - k : k];
        if (it.child == kNoSlot) continue;
        ChildGoto(it.child, backward ? 0 : it.end - it.at);
        if (!RootAlive()) return;
    }
    s.completedLoops = loops;
    s.position = s.duration;
}

void TweenManager::ShiftIncrement(uint32_t index) {
    TweenSlot& c = At(index);
    if (c.isSequence) {
        for (const SeqItem& it : c.items)
            if (it.child != kNoSlot) ShiftIncrement(it.child);
        return;
    }
    if (!c.started || c.kind == ValueKind::Punch) return;
    // What one full span of this tween moves its value by.
    const int loops = PlayedLoops(c);
    float cycles = 1;
    if (c.loopType == LoopType::Incremental) cycles = float(loops);
    if (c.loopType == LoopType::Yoyo) cycles = (loops & 1) ? 1.0f : 0.0f;
    for (int k = 0; k < c.dims; ++k) {
        const float shift = c.change[k] * cycles;
        c.start[k] += shift;
        c.end[k] += shift;
    }
    c.lastLocal = -1;
    c.complete = false;
}

}  // namespace eng
