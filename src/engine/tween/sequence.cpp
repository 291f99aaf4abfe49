// Building sequences: Append, Insert, Join, callbacks and intervals. A sequence's timeline is
// fixed once it starts; a tween put into one is owned and played by it from then on.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace eng {
namespace {

// The sequence's slot if things may still be added to it.
TweenSlot* Editable(uint64_t id, const char* op) {
    // An id without a slot is passed over silently; the refusals below are logged. Callers must
    // test for null in both cases.
    TweenSlot* s = TweenManager::Find(id);
    if (!s) return nullptr;
    const char* why = nullptr;
    if (!s->isSequence) {
        why = "this is not a sequence";
    } else if (s->started) {
        why = "the sequence has started";
    } else if (s->parent != kNoSlot) {
        // The outer sequence worked out this one's end when it was placed, so growing it now would
        // leave that end out of date.
        why = "the sequence is inside another sequence";
    }
    if (!why) return s;
    Debug::LogWarning(std::string("tween: Sequence::") + op + " ignored: " + why);
    return nullptr;
}

float CheckedTime(float seconds, const char* op) {
    // isfinite also turns away NaN and infinity, which would otherwise spread into the item times
    // and the duration.
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    Debug::LogWarning(std::string("tween: Sequence::") + op + " at " + std::to_string(seconds) +
                      " s; using 0");
    return 0;
}

// Puts tween `t` at `atSeconds` (plus its own delay) of sequence `seqId`.
void Place(uint64_t seqId, const Tween& t, float atSeconds, const char* op) {
    TweenSlot* seq = Editable(seqId, op);
    if (!seq) return;
    TweenSlot* child = TweenManager::Find(t.id());
    const char* why = nullptr;
    if (!child) {
        why = "the tween is not active";
    } else if (t.id() == seqId) {
        why = "a sequence cannot hold itself";
    } else if (child->parent != kNoSlot) {
        why = "the tween is already in a sequence";
    } else if (child->started) {
        why = "the tween has already started";
    }
    if (why) {
        Debug::LogWarning(std::string("tween: Sequence::") + op + " ignored: " + why);
        return;
    }
    // An endless tween has no finite end to place on the timeline, so this must come before
    // FullLength is asked for.
    if (child->loops < 0) {
        Debug::LogWarning("tween: a tween inside a sequence cannot loop for ever; it plays once");
        child->loops = 1;
    }
    const uint32_t seqIndex = TweenManager::IndexOf(seqId);
    const uint32_t childIndex = TweenManager::IndexOf(t.id());
    child->parent = seqIndex;
    TweenManager::rootsDirty = true;  // it leaves the root list
    SeqItem item;
    // The delay becomes part of the position. Placed at 2 s with a delay of 0.5 and a full length
    // of 1, the tween takes 2.5 to 3.5.
    item.at = atSeconds + child->delay;
    item.end = item.at + TweenManager::FullLength(*child);
    item.child = childIndex;
    // Takes the maximum so that a tween inserted in the middle does not shorten the sequence.
    seq->duration = std::max(seq->duration, item.end);
    // Stored with the delay included, so a joined tween lines up with the moment this one really
    // starts, plus its own delay.
    seq->lastInsert = item.at;
    seq->items.push_back(std::move(item));
}

}  // namespace

// Moves all times by the same amount, which keeps the gaps between items. lastInsert moves too, so
// a following Join still meets the tween it belongs with.
void TweenManager::PrependInterval(uint32_t index, float seconds) {
    TweenSlot& s = At(index);
    for (SeqItem& it : s.items) {
        it.at += seconds;
        it.end += seconds;
    }
    s.lastInsert += seconds;
    s.duration += seconds;
}

Sequence& Sequence::Append(Tween t) {
    if (const TweenSlot* s = TweenManager::Find(id_)) Place(id_, t, s->duration, "Append");
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween t) {
    Place(id_, t, CheckedTime(atSeconds, "Insert"), "Insert");
    return *this;
}

// Callbacks and appended intervals leave lastInsert alone, so Join after either still starts with
// the last placed tween.
Sequence& Sequence::Join(Tween t) {
    if (const TweenSlot* s = TweenManager::Find(id_)) Place(id_, t, s->lastInsert, "Join");
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    TweenSlot* s = Editable(id_, "InsertCallback");
    if (!s) return *this;
    if (!fn) {
        Debug::LogWarning("tween: Sequence::InsertCallback ignored: no function");
        return *this;
    }
    SeqItem item;
    // A callback takes no time, so its start and end are the same.
    item.at = item.end = CheckedTime(atSeconds, "InsertCallback");
    item.callback = std::move(fn);
    // A callback beyond the end stretches the sequence so the playhead can reach it: one at 5 s
    // makes a 3 s sequence 5 s long.
    s->duration = std::max(s->duration, item.at);
    s->items.push_back(std::move(item));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (const TweenSlot* s = TweenManager::Find(id_)) InsertCallback(s->duration, std::move(fn));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // No item is stored; only the duration grows. The next Append starts later, and a trailing
    // interval keeps the sequence running.
    if (TweenSlot* s = Editable(id_, "AppendInterval"))
        s->duration += CheckedTime(seconds, "AppendInterval");
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    // Only the check is needed here, as the slot is addressed by its index.
    if (Editable(id_, "PrependInterval"))
        TweenManager::PrependInterval(TweenManager::IndexOf(id_),
                                      CheckedTime(seconds, "PrependInterval"));
    return *this;
}

namespace tween {

Sequence NewSequence() {
    return TweenManager::SequenceHandleOf(TweenManager::NewSlot(true));
}

}  // namespace tween
}  // namespace eng
