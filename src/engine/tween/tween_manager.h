// Internal to eng_tween: the slot that holds one running tween or sequence, and the
// process-wide manager that owns every slot and advances them once per frame.
//
// Slots live in fixed-size chunks so that their addresses stay put while a callback creates new
// tweens in the middle of an update. A handle is (generation << 32) | (index + 1); a slot's
// generation changes when it is freed, so old handles stop resolving. Slots are freed only by
// the compaction at the end of `Update` (or by `Reset` outside an update), never while
// callbacks may still be running on them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace eng {

constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

/// What a tweener moves. Rotate and Punch are floats / Vec3 with their own start-up rules.
enum class ValueKind : uint8_t { Float, Vec2, Vec3, Color, Rotate, Punch };

template <class T>
struct Access {
    std::function<T()> get;
    std::function<void(T)> set;
};
using AnyAccess =
    std::variant<std::monostate, Access<float>, Access<Vec2>, Access<Vec3>, Access<Color>>;

/// One entry of a sequence's timeline: a nested tween or a callback.
struct SeqItem {
    float at = 0;              // start in the sequence's cycle, seconds
    float end = 0;             // at + the nested tween's whole length, seconds
    uint32_t child = kNoSlot;  // nested slot, or kNoSlot for a callback
    std::function<void()> callback;
};

// Fields read every frame come first, so a frame touches as few cache lines as it can.
struct TweenSlot {
    uint32_t generation = 1;
    bool used = false;
    bool alive = false;       // not killed and not finished
    bool completing = false;  // inside Kill(true): handles already read it as inactive
    bool isSequence = false;
    bool started = false;  // start values read (sequence: timeline sealed)
    bool paused = false;
    bool unscaled = false;
    bool relative = false;
    bool complete = false;    // nested: sits at the end of its span
    bool cycleFresh = false;  // sequence: the next step includes its starting point
    ValueKind kind = ValueKind::Float;
    uint8_t dims = 1;
    Ease ease = Ease::Unset;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // −1: endless
    int completedLoops = 0;
    uint32_t parent = kNoSlot;  // owning sequence
    ObjectId target;
    float delay = 0;         // seconds before the first cycle (tweeners only)
    float delayElapsed = 0;  // seconds
    float duration = 0;      // one cycle, seconds
    float position = 0;      // seconds into the current cycle
    float lastLocal = -1;    // nested: last local time applied, seconds
    std::array<float, 4> start{};
    std::array<float, 4> end{};  // as given until start-up, then absolute
    std::array<float, 4> change{};
    AnyAccess access;
    std::function<void()> onUpdate;
    // Rarely read.
    std::function<void()> onComplete;
    std::vector<Vec3> waypoints;  // punch: the offsets of the N waypoints, the last one zero
    std::vector<SeqItem> items;   // sequence timeline
    float lastInsert = 0;         // seconds: where the last tween went in (for Join)
};

class TweenManager {
  public:
    static constexpr uint32_t kChunkBits = 8;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    using Chunk = std::array<TweenSlot, kChunkSize>;

    static TweenSlot& At(uint32_t index) {
        return (*chunks[index >> kChunkBits])[index & (kChunkSize - 1)];
    }
    /// The slot of a live handle (not finished, not killed, not completing), else null.
    static TweenSlot* Find(uint64_t id);
    static uint32_t IndexOf(uint64_t id) { return uint32_t(id & 0xFFFFFFFFu) - 1; }
    static Tween HandleOf(uint32_t index);
    static Sequence SequenceHandleOf(uint32_t index);
    /// A fresh slot registered as a top-level tween.
    static uint32_t NewSlot(bool sequence);

    /// The root (outermost sequence or the tween itself) of a slot.
    static uint32_t RootOf(uint32_t index);
    /// Stops a slot and everything nested in it without any callback.
    static void KillSilently(uint32_t index);
    /// Kill(complete) of a top-level tween; callbacks that throw are caught.
    static void Kill(uint32_t index, bool complete);
    /// True when a tween's target was set and the object is gone.
    static bool TargetGone(const TweenSlot& s) {
        return !s.target.IsNull() && ObjectTable::Get(s.target) == nullptr;
    }
    /// Reports a callback failure and kills the tween it came from.
    static void ReportFailure(uint32_t root, const char* what);

    // Playback of tweeners (tween_play.cpp).
    static void Startup(uint32_t index);
    static void ApplyValue(TweenSlot& s, int cycle, float pos);
    /// The punch offset at `t` seconds into a cycle: OutQuad along each waypoint segment.
    static Vec3 PunchOffsetAt(const TweenSlot& s, float t);
    /// One frame of a top-level tween: delay, start-up, value, OnUpdate, OnComplete.
    static void AdvanceRoot(uint32_t index, float dt);
    static bool AdvanceTweener(TweenSlot& s, float dt);
    /// Puts a nested tween at `local` seconds of its span (clamped), with its callbacks.
    static void ChildGoto(uint32_t index, float local);
    /// Kill(true): the end values, then OnUpdate and OnComplete.
    static void CompleteNow(uint32_t index);

    // Playback of sequences (sequence_play.cpp).
    static bool AdvanceSequence(uint32_t index, float dt);
    /// Moves the playhead within one cycle from `fromPos` to `toPos` (seconds, uneased).
    static void SeqStep(uint32_t index, int cycle, float fromPos, float toPos);
    static void SeqBeginCycle(uint32_t index);
    static void SeqMoveTo(uint32_t index, int cycle, float pos);
    static void SeqGotoEnd(uint32_t index);
    /// Moves a nested tween onward by what one cycle of it changed (incremental loops).
    static void ShiftIncrement(uint32_t index);
    /// Shifts everything in a sequence later by `seconds` (also a sequence's SetDelay).
    static void PrependInterval(uint32_t index, float seconds);
    /// Runs an inserted callback (counted as a callback for Reset and Update re-entry).
    static void Invoke(const std::function<void()>& fn);
    /// Set while Kill(true) runs: inserted callbacks are skipped.
    static inline bool quietCallbacks = false;
    /// The top-level tween being advanced or completed, kNoSlot between updates.
    static inline uint32_t currentRoot = kNoSlot;
    /// Something died or was nested since the last compaction of the root list.
    static inline bool rootsDirty = false;
    /// Slot storage in fixed chunks: addresses stay put while callbacks add tweens.
    static inline std::vector<std::unique_ptr<Chunk>> chunks;

    /// Loops of a slot as it plays: nested tweens never loop for ever.
    static int PlayedLoops(const TweenSlot& s) { return s.loops < 0 ? 1 : s.loops; }
    /// Seconds a nested tween spans: its cycles, without delay.
    static float FullLength(const TweenSlot& s) { return s.duration * float(PlayedLoops(s)); }
    /// The root being advanced is still alive (callbacks may kill it at any time).
    static bool RootAlive() { return currentRoot == kNoSlot || At(currentRoot).alive; }
    /// Runs a slot's callback; the function is moved out while it runs, so a callback that
    /// replaces it, or kills the tween, is safe.
    static void Fire(TweenSlot& s, std::function<void()> TweenSlot::*which);
};

}  // namespace eng
