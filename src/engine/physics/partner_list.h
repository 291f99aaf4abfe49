// Internal to the physics module: the proxies a collider overlaps, kept in place for the few a
// tile has and on the heap past that.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::physics_detail {

/// An unordered list of proxy ids, the first kInline of them stored in the list itself, so that
/// looking through a collider's partners reads one cache line.
class PartnerList {
  public:
    static constexpr uint32_t kInline = 28;
    static_assert(kInline % 4 == 0, "find reads whole groups of four");

    uint32_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    uint32_t* data() { return heap_ ? heap_.get() : inline_; }
    const uint32_t* data() const { return heap_ ? heap_.get() : inline_; }
    uint32_t* begin() { return data(); }
    uint32_t* end() { return data() + count_; }
    const uint32_t* begin() const { return data(); }
    const uint32_t* end() const { return data() + count_; }

    void push_back(uint32_t id) {
        if (count_ == capacity_) Grow();
        data()[count_++] = id;
    }
    bool contains(uint32_t id) const { return find(id) != count_; }
    /// Removes one `id` (if there) by moving the last entry into its place.
    void erase_one(uint32_t id) {
        const uint32_t i = find(id);
        if (i == count_) return;
        uint32_t* d = data();
        d[i] = d[--count_];
    }
    /// The index of `id`, or size() when it is not there.
    uint32_t find(uint32_t id) const {
        const uint32_t* d = data();
#if defined(__SSE2__)
        if (count_ <= 64) {
            // Every place at once, without a branch per entry: where the search stops is
            // different every time, so a loop would mostly guess wrong. Reads whole groups of
            // four, which the capacity (a multiple of four) always holds.
            const __m128i key = _mm_set1_epi32(int(id));
            uint64_t hits = 0;
            for (uint32_t i = 0; i < count_; i += 4) {
                const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
                const auto m =
                    unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, key))));
                hits |= uint64_t(m) << i;
            }
            hits &= count_ == 64 ? ~uint64_t(0) : (uint64_t(1) << count_) - 1;
            return hits ? uint32_t(std::countr_zero(hits)) : count_;
        }
#endif
        for (uint32_t i = 0; i < count_; ++i)
            if (d[i] == id) return i;
        return count_;
    }
    /// Keeps the first `n` entries.
    void shrink_to(uint32_t n) {
        count_ = std::min(count_, n);
    }
    void clear() {
        count_ = 0;
    }

  private:
    void Grow() {
        const uint32_t capacity = capacity_ * 2;
        auto bigger = std::make_unique<uint32_t[]>(capacity);
        std::copy(begin(), end(), bigger.get());
        heap_ = std::move(bigger);
        capacity_ = capacity;
    }

    uint32_t count_ = 0;
    uint32_t capacity_ = kInline;
    std::unique_ptr<uint32_t[]> heap_;  // null while the entries fit in `inline_`
    uint32_t inline_[kInline] = {};
};

}  // namespace eng::physics_detail
