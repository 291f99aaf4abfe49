// Internal to the physics module: the uniform grid the trigger pass looks up neighbours in.
//
// Each box is filed once, in the cell of its lower-left corner. The grid remembers the widest
// filed box, so a box overlapping a query box has its corner in the cells from the query's min
// corner less that width to its max corner. Cells wrap around (cell (x, y) is bucket
// (x mod kSide, y mod kSide)), so the grid needs no bounds: far-apart boxes may share a bucket,
// and the overlap test tells them apart. Boxes wider than kMaxExtent, or too far out for the
// cell arithmetic, go in a list that every query walks. A bucket keeps its boxes eight to a
// block, coordinates side by side, so a lookup tests eight boxes at once where the processor
// can (four otherwise); contact_grid.cpp holds the tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace eng::physics_detail {

/// A box as the trigger pass compares it: min corner, and max corner pulled in by the contact
/// slop, so two boxes overlap exactly when each min is below the other's max on both axes.
/// c = {min x, min y, max x, max y}, world units.
struct Box {
    float c[4] = {0, 0, 0, 0};
};

inline bool Overlap(const Box& a, const Box& b) {
    return a.c[0] < b.c[2] && b.c[0] < a.c[2] && a.c[1] < b.c[3] && b.c[1] < a.c[3];
}

inline bool SameBox(const Box& a, const Box& b) {
    return a.c[0] == b.c[0] && a.c[1] == b.c[1] && a.c[2] == b.c[2] && a.c[3] == b.c[3];
}

// How many ids a Gather may write past the ones it reports (it stores whole blocks).
constexpr size_t kGatherSpare = 8;

namespace grid_detail {

/// Boxes eight to a block, coordinates side by side, unused places holding a box nothing
/// overlaps.
struct Block {
    alignas(32) float minX[8];
    alignas(32) float minY[8];
    alignas(32) float maxX[8];
    alignas(32) float maxY[8];
    alignas(32) uint32_t id[8];
};

/// Appends to `out` (from `n` on) the ids of the boxes of `blocks` overlapping `q` and returns
/// the new count. May write up to kGatherSpare places past the count.
using GatherFn = size_t (*)(const Box& q, const Block* blocks, size_t count, uint32_t* out,
                            size_t n);
/// The GatherFn with the best instructions this processor has.
GatherFn BestGather();

/// The instruction sets BestGather chooses from.
enum class Isa { kScalar, kSse2, kAvx2 };
/// A GatherFn with a given instruction set (for tests); false, and nothing written, when this
/// processor or build does not have it.
bool GatherBlocksWith(Isa isa, const Box& q, const Block* blocks, size_t count, uint32_t* out,
                      size_t& n);

}  // namespace grid_detail

// The boxes filed in one cell.
class Bucket {
  public:
    /// Adds a box; returns its index.
    uint32_t Push(const Box& b, uint32_t id) {
        if (count_ % 8 == 0) blocks_.push_back(EmptyBlock());
        Set(count_, b, id);
        return count_++;
    }

    void Set(uint32_t index, const Box& b, uint32_t id) {
        grid_detail::Block& k = blocks_[index / 8];
        const uint32_t lane = index % 8;
        k.minX[lane] = b.c[0];
        k.minY[lane] = b.c[1];
        k.maxX[lane] = b.c[2];
        k.maxY[lane] = b.c[3];
        k.id[lane] = id;
    }

    /// Removes the box at `index` by moving the last one into its place; returns the id that
    /// moved there, or `kNone` when the removed box was the last.
    static constexpr uint32_t kNone = UINT32_MAX;
    uint32_t RemoveAt(uint32_t index) {
        const uint32_t last = count_ - 1;
        uint32_t moved = kNone;
        if (index != last) {
            const grid_detail::Block& from = blocks_[last / 8];
            const uint32_t lane = last % 8;
            moved = from.id[lane];
            Set(index, {{from.minX[lane], from.minY[lane], from.maxX[lane], from.maxY[lane]}},
                moved);
        }
        Set(last, kNothing, 0);
        count_ = last;
        if (count_ % 8 == 0) blocks_.pop_back();
        return moved;
    }

    void Clear() {
        blocks_.clear();
        count_ = 0;
    }

    /// Appends to `out` (from `n` on) the ids whose boxes overlap `q`; returns the new count.
    /// May write up to kGatherSpare places past the count.
    size_t Gather(grid_detail::GatherFn gather, const Box& q, uint32_t* out, size_t n) const {
        return blocks_.empty() ? n : gather(q, blocks_.data(), blocks_.size(), out, n);
    }

  private:
    static constexpr float kInf = std::numeric_limits<float>::infinity();
    static constexpr Box kNothing{{kInf, kInf, -kInf, -kInf}};
    static grid_detail::Block EmptyBlock() {
        grid_detail::Block k;
        for (int lane = 0; lane < 8; ++lane) {
            k.minX[lane] = k.minY[lane] = kInf;
            k.maxX[lane] = k.maxY[lane] = -kInf;
            k.id[lane] = 0;
        }
        return k;
    }

    std::vector<grid_detail::Block> blocks_;
    uint32_t count_ = 0;
};

class ContactGrid {
  public:
    /// Cell edge, world units: about a tile, which keeps a lookup to a few cells of a few boxes.
    static constexpr float kCell = 1.5f;
    /// Where a box is filed.
    struct Slot {
        uint32_t bucket = 0;
        uint32_t index = 0;
    };

    ContactGrid() : buckets_(kSide * kSide + 1) {}

    /// Files `id` with box `b`; `slots[id]` records where.
    void Insert(uint32_t id, const Box& b, std::vector<Slot>& slots) {
        InsertIn(BucketOf(b), id, b, slots);
    }

    /// Takes `id` out; the box moved into its place gets its new index in `slots`.
    void Remove(uint32_t id, std::vector<Slot>& slots) {
        const Slot s = slots[id];
        uint32_t moved = buckets_[s.bucket].RemoveAt(s.index);
        if (moved != Bucket::kNone) slots[moved].index = s.index;
        --count_;
    }

    /// The box of `id` changed to `b`.
    void Move(uint32_t id, const Box& b, std::vector<Slot>& slots) {
        const uint32_t bucket = BucketOf(b);
        if (bucket == slots[id].bucket && bucket != kLoose) {
            // It may have grown where it is: lookups must reach that far.
            maxExtent_ = std::max(maxExtent_, std::max(b.c[2] - b.c[0], b.c[3] - b.c[1]));
            buckets_[bucket].Set(slots[id].index, b, id);
            return;
        }
        Remove(id, slots);
        InsertIn(bucket, id, b, slots);
    }

    /// Whether the box filed at `s` sits in the list that every lookup walks.
    static bool IsLoose(const Slot& s) { return s.bucket == kLoose; }

    /// Writes to `out` the ids of the filed boxes that overlap `q` (its own id too, if filed),
    /// each once, and returns how many. `q` must not be loose (see `IsLoose`).
    size_t CollectNear(const Box& q, std::vector<uint32_t>& out) const {
        if (out.size() < count_ + kGatherSpare) out.resize(count_ + kGatherSpare);
        uint32_t* dst = out.data();
        size_t n = 0;
        const float reach = maxExtent_ + kExtentSlack;
        const int x0 = CellOf(q.c[0] - reach), x1 = CellOf(q.c[2]);
        const int y0 = CellOf(q.c[1] - reach), y1 = CellOf(q.c[3]);
        for (int y = y0; y <= y1; ++y) {
            const uint32_t row = uint32_t(y & int(kMask)) * kSide;
            for (int x = x0; x <= x1; ++x)
                n = buckets_[row + uint32_t(x & int(kMask))].Gather(gather_, q, dst, n);
        }
        return buckets_[kLoose].Gather(gather_, q, dst, n);
    }

    /// As CollectNear, for any box, by looking at every filed box.
    size_t CollectAll(const Box& q, std::vector<uint32_t>& out) const {
        if (out.size() < count_ + kGatherSpare) out.resize(count_ + kGatherSpare);
        uint32_t* dst = out.data();
        size_t n = 0;
        for (const Bucket& b : buckets_) n = b.Gather(gather_, q, dst, n);
        return n;
    }

    /// Forgets every box (keeps the memory of the list of buckets).
    void Clear() {
        for (Bucket& b : buckets_) b.Clear();
        count_ = 0;
        maxExtent_ = 0;
    }

  private:
    void InsertIn(uint32_t bucket, uint32_t id, const Box& b, std::vector<Slot>& slots) {
        Slot s;
        s.bucket = bucket;
        if (bucket != kLoose)
            maxExtent_ = std::max(maxExtent_, std::max(b.c[2] - b.c[0], b.c[3] - b.c[1]));
        s.index = buckets_[bucket].Push(b, id);
        slots[id] = s;
        ++count_;
    }

    static constexpr uint32_t kSide = 64;  // buckets per axis (a power of two)
    static constexpr uint32_t kMask = kSide - 1;
    static constexpr uint32_t kLoose = kSide * kSide;  // the last bucket
    static constexpr float kInvCell = 1.0f / kCell;
    // The widest box (world units) filed in a cell. A lookup spans at most twice this plus two
    // cells, which must stay under kSide so that no bucket is walked twice.
    static constexpr float kMaxExtent = 2 * kCell;
    // Beyond this (world units) from the origin a float has too few bits below the unit for
    // the cell arithmetic; boxes out there are loose.
    static constexpr float kReach = 65536.0f;
    // Covers the rounding of a width and of the subtraction that widens a lookup (at kReach a
    // float step is 1/128 world unit).
    static constexpr float kExtentSlack = 1.0f / 32;

    // floor(v / kCell), for |v| up to a little beyond kReach.
    static int CellOf(float v) {
        float s = v * kInvCell;
        int i = int(s);
        return i - int(s < float(i));
    }

    static uint32_t BucketOf(const Box& b) {
        bool small = b.c[2] - b.c[0] <= kMaxExtent && b.c[3] - b.c[1] <= kMaxExtent;
        bool near = std::fabs(b.c[0]) <= kReach && std::fabs(b.c[1]) <= kReach &&
                    std::fabs(b.c[2]) <= kReach && std::fabs(b.c[3]) <= kReach;
        if (!small || !near) return kLoose;
        return uint32_t(CellOf(b.c[1]) & int(kMask)) * kSide +
               uint32_t(CellOf(b.c[0]) & int(kMask));
    }

    std::vector<Bucket> buckets_;  // kSide × kSide cells, then the loose list
    grid_detail::GatherFn gather_ = grid_detail::BestGather();
    size_t count_ = 0;
    float maxExtent_ = 0;  // of the boxes filed in cells since the last Clear, world units
};

}  // namespace eng::physics_detail
