// The tween manager: slot storage, handles, the per-frame update loop, kills and reset.
#include "engine/tween/tween_manager.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/log.h"

namespace eng {
namespace {

// Stores every tween slot, resolves handles to slots, and drives the top-level tweens once per
// frame. NewSlot lists a slot as a root, Update advances the roots that are live and not paused,
// and Compact later frees the dead trees for reuse. Killing only marks slots, so references held
// further up the call stack stay usable while callbacks run. The updating flag and the callback
// depth show when such calls are in progress: Update then refuses to run and Reset puts off
// freeing.
struct ManagerState {
    uint32_t slotCount = 0;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> roots;  // top-level tweens in creation order (stale entries allowed)
    bool defaultUnscaled = false;
    bool updating = false;
    int callbackDepth = 0;
};

ManagerState& M() {
    static ManagerState m;
    return m;
}

// Frees children first, because resetting the slot discards the item list that names them. A slot
// that is already free is skipped, so it cannot enter the free list twice.
void FreeTree(uint32_t index) {
    ManagerState& m = M();
    TweenSlot& s = TweenManager::At(index);
    if (!s.used) return;
    for (const SeqItem& item : s.items)
        if (item.child != kNoSlot) FreeTree(item.child);
    // The generation survives the reset and moves on by one, which makes old handles to this index
    // stale. On overflow it wraps to 1, the value new slots begin with.
    uint32_t generation = s.generation + 1;
    if (generation == 0) generation = 1;
    s = TweenSlot{};
    s.generation = generation;
    m.freeSlots.push_back(index);
}

// Drops finished, killed and nested entries from the root list and frees the dead trees.
void Compact() {
    ManagerState& m = M();
    TweenManager::rootsDirty = false;
    size_t kept = 0;
    for (uint32_t index : m.roots) {
        TweenSlot& s = TweenManager::At(index);
        // Dropping both cases matters for reuse: a freed index left in the list would appear twice
        // once NewSlot hands it out again, and its tween would advance twice a frame.
        if (!s.used || s.parent != kNoSlot) continue;  // freed with its owner, or owned now
        if (!s.alive) {
            FreeTree(index);
            continue;
        }
        m.roots[kept++] = index;
    }
    m.roots.resize(kept);
}

bool IsLiveRoot(const TweenSlot& s) {
    return s.used && s.alive && !s.completing && s.parent == kNoSlot;
}

// Counts running callbacks by scope, so the depth is also restored when a callback throws.
// Otherwise Update would refuse to run from then on.
struct DepthGuard {
    DepthGuard() { ++M().callbackDepth; }
    ~DepthGuard() { --M().callbackDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

}  // namespace

// An id with a zero low word makes IndexOf wrap to the largest index, which the range check
// rejects. The generation must match too, since the index may have been reused.
TweenSlot* TweenManager::Find(uint64_t id) {
    if (id == 0) return nullptr;
    const uint32_t index = IndexOf(id);
    if (index >= M().slotCount) return nullptr;
    TweenSlot& s = At(index);
    if (!s.used || s.generation != uint32_t(id >> 32) || !s.alive || s.completing) return nullptr;
    return &s;
}

// Storing index + 1 keeps the low word non-zero, so id 0 stays free for empty handles. Slot 0 in
// generation 1 gives 4294967297.
Tween TweenManager::HandleOf(uint32_t index) {
    return Tween((uint64_t(At(index).generation) << 32) | (uint64_t(index) + 1));
}

Sequence TweenManager::SequenceHandleOf(uint32_t index) {
    return Sequence((uint64_t(At(index).generation) << 32) | (uint64_t(index) + 1));
}

uint32_t TweenManager::NewSlot(bool sequence) {
    ManagerState& m = M();
    uint32_t index;
    if (!m.freeSlots.empty()) {
        index = m.freeSlots.back();
        m.freeSlots.pop_back();
    } else {
        index = m.slotCount++;
        // Chunks hold 256 slots, so index 255 still fits the first chunk and index 256 gives 1,
        // equal to the chunk count, and adds the second.
        if ((index >> kChunkBits) >= chunks.size()) chunks.push_back(std::make_unique<Chunk>());
    }
    TweenSlot& s = At(index);
    s.used = true;
    s.alive = true;
    s.isSequence = sequence;
    s.unscaled = m.defaultUnscaled;
    m.roots.push_back(index);
    return index;
}

uint32_t TweenManager::RootOf(uint32_t index) {
    while (At(index).parent != kNoSlot) index = At(index).parent;
    return index;
}

// Handles stop resolving at once, but the slots and their functions stay in place until Compact
// frees them.
void TweenManager::KillSilently(uint32_t index) {
    TweenSlot& s = At(index);
    s.alive = false;
    rootsDirty = true;
    for (const SeqItem& item : s.items)
        if (item.child != kNoSlot) KillSilently(item.child);
}

void TweenManager::ReportFailure(uint32_t root, const char* what) {
    Debug::LogError(std::string("tween: a callback failed (") + what + "); the tween is killed");
    KillSilently(root);
}

void TweenManager::Fire(TweenSlot& s, std::function<void()> TweenSlot::*which) {
    std::function<void()>& slotFn = s.*which;
    if (!slotFn) return;
    std::function<void()> fn = std::move(slotFn);
    // A moved-from function has an unspecified state; clearing it lets the test after the call
    // tell whether the callback installed a replacement.
    slotFn = nullptr;
    {
        DepthGuard depth;
        fn();
    }
    // If the callback throws, this is skipped and the function is not put back; Kill and Update
    // catch the exception and kill the tween.
    if (s.used && !(s.*which)) s.*which = std::move(fn);
}

void TweenManager::Invoke(const std::function<void()>& fn) {
    DepthGuard depth;
    fn();
}

void TweenManager::Kill(uint32_t index, bool complete) {
    TweenSlot& s = At(index);
    if (!s.alive || s.completing) return;
    // An endless tween has no final cycle to jump to, and a destroyed target must not be written
    // to, so both end without callbacks.
    if (!complete || s.loops < 0 || TargetGone(s)) {
        KillSilently(index);
        return;
    }
    // Kill may run from a callback of another tween's update. Restoring the outer root afterwards
    // keeps RootAlive checking the right tween when that update resumes.
    const uint32_t outer = TweenManager::currentRoot;
    TweenManager::currentRoot = index;
    // Handles read a completing tween as inactive, so a callback cannot complete it twice.
    s.completing = true;
    try {
        CompleteNow(index);
    } catch (const std::exception& e) {
        ReportFailure(index, e.what());
    } catch (...) {
        ReportFailure(index, "unknown exception");
    }
    s.completing = false;
    KillSilently(index);
    TweenManager::currentRoot = outer;
}

namespace tween {

// A null target matches nothing, so it does not reach tweens without a target.
int Kill(const Object* target, bool complete) {
    if (!target) return 0;
    ManagerState& m = M();
    const ObjectId id = target->id();
    int killed = 0;
    const size_t count = m.roots.size();  // tweens started by the callbacks below are spared
    for (size_t k = 0; k < count; ++k) {
        const uint32_t index = m.roots[k];
        const TweenSlot& s = TweenManager::At(index);
        if (!IsLiveRoot(s) || !(s.target == id)) continue;
        ++killed;
        TweenManager::Kill(index, complete);
    }
    return killed;
}

int KillAll(bool complete) {
    ManagerState& m = M();
    int killed = 0;
    const size_t count = m.roots.size();
    // Walks by position because completion callbacks may start tweens and grow the list, which
    // would invalidate iterators. Those new tweens lie beyond the saved count and survive.
    for (size_t k = 0; k < count; ++k) {
        const uint32_t index = m.roots[k];
        if (!IsLiveRoot(TweenManager::At(index))) continue;
        ++killed;
        TweenManager::Kill(index, complete);
    }
    return killed;
}

// The list may hold killed or nested entries until the next compaction, so its size would count
// too many.
int ActiveCount() {
    int count = 0;
    for (uint32_t index : M().roots)
        if (IsLiveRoot(TweenManager::At(index))) ++count;
    return count;
}

void SetDefaultUnscaled(bool unscaled) {
    M().defaultUnscaled = unscaled;
}

void Update(float scaledDeltaSeconds, float unscaledDeltaSeconds) {
    ManagerState& m = M();
    // The depth test also covers callbacks run by Kill with completion outside an update, where
    // the updating flag is false.
    if (m.updating || m.callbackDepth > 0) {
        Debug::LogWarning("tween: Update called from inside a tween callback; ignored");
        return;
    }
    m.updating = true;
    // Tweens created by callbacks during this loop get their first update next frame.
    const size_t count = m.roots.size();
    for (size_t k = 0; k < count; ++k) {
        const uint32_t index = m.roots[k];
        TweenSlot& s = TweenManager::At(index);
        if (!IsLiveRoot(s) || s.paused) continue;
        const float dt = s.unscaled ? unscaledDeltaSeconds : scaledDeltaSeconds;
        // The negated comparison also rejects NaN, along with zero and negative deltas.
        if (!(dt > 0) || !std::isfinite(dt)) continue;  // a zero-delta frame does not advance
        TweenManager::currentRoot = index;
        // Caught per root, so one failing callback kills its own tween and the rest still advance
        // this frame.
        try {
            TweenManager::AdvanceRoot(index, dt);
        } catch (const std::exception& e) {
            TweenManager::ReportFailure(index, e.what());
        } catch (...) {
            TweenManager::ReportFailure(index, "unknown exception");
        }
    }
    TweenManager::currentRoot = kNoSlot;
    m.updating = false;
    if (TweenManager::rootsDirty) Compact();
}

// Chunks and generations are kept, so handles from before the reset do not resolve to tweens
// created after it.
void Reset() {
    ManagerState& m = M();
    m.defaultUnscaled = false;
    if (m.updating || m.callbackDepth > 0) {
        // Slots may still be in use up the stack: kill now, free at the end of the update.
        for (uint32_t index : m.roots)
            if (TweenManager::At(index).used) TweenManager::KillSilently(index);
        Debug::LogWarning("tween: Reset inside a tween callback; tweens are freed after it");
        return;
    }
    for (uint32_t index : m.roots)
        if (TweenManager::At(index).used) TweenManager::KillSilently(index);
    // Every root is dead by now, so this empties the list and returns all their slots to the free
    // list.
    Compact();
}

}  // namespace tween
}  // namespace eng
