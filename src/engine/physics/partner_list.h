// Internal to the physics module: the proxies a collider overlaps, kept in place for the few a
// tile has and on the heap past that.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

namespace eng::physics_detail {

/// An unordered list of proxy ids, the first kInline of them stored in the list itself, so that
/// looking through a collider's partners reads one cache line.
class PartnerList {
  public:
    static constexpr uint32_t kInline = 12;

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
    bool contains(uint32_t id) const {
        const uint32_t* d = data();
        for (uint32_t i = 0; i < count_; ++i)
            if (d[i] == id) return true;
        return false;
    }
    /// Removes one `id` (if there) by moving the last entry into its place.
    void erase_one(uint32_t id) {
        uint32_t* d = data();
        for (uint32_t i = 0; i < count_; ++i)
            if (d[i] == id) {
                d[i] = d[--count_];
                return;
            }
    }
    /// Keeps the first `n` entries.
    void shrink_to(uint32_t n) { count_ = std::min(count_, n); }
    void clear() { count_ = 0; }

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
