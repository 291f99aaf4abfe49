// The board's cover lists through a grid: every checker is filed in the buckets its box
// touches, and each checker is tested only against the higher-floor checkers sharing a bucket.
#include "core/item_tile_cover.h"

#include <cstdint>
#include <utility>

namespace item_tile_cover {

namespace {

/// Bucket coordinates stay within 0 … kMaxBucket; boxes beyond share the edge buckets (slower,
/// never wrong). Real boards span a few dozen buckets.
constexpr int64_t kMaxBucket = int64_t(1) << 20;
/// A box touching more buckets than this on an axis (one with an infinite side, say) is not
/// filed but tested against every box.
constexpr int64_t kMaxSpan = 4;

bool IsFinite(const CheckerBox& b) {
    return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) &&
           std::isfinite(b.maxY);
}

/// The grid over the boxes' extent. A bucket coordinate never falls as the world coordinate
/// grows, so two boxes that share a point share a bucket, whatever the rounding; and two boxes
/// that overlap share a point.
struct Grid {
    double originX = 0, originY = 0, cell = 1;

    static int64_t Index(double v, double origin, double cell) {
        const double i = std::floor((v - origin) / cell);
        if (!(i > 0)) return 0;  // also NaN
        return i >= double(kMaxBucket) ? kMaxBucket : int64_t(i);
    }
    static uint64_t Key(int64_t x, int64_t y) {
        return uint64_t(x) * uint64_t(kMaxBucket + 1) + uint64_t(y);
    }
    /// The buckets a box touches (a box given with its corners swapped as well).
    struct Span {
        int64_t x0, x1, y0, y1;
        bool Wide() const { return x1 - x0 >= kMaxSpan || y1 - y0 >= kMaxSpan; }
    };
    Span Of(const CheckerBox& b) const {
        return {Index(std::min(b.minX, b.maxX), originX, cell),
                Index(std::max(b.minX, b.maxX), originX, cell),
                Index(std::min(b.minY, b.maxY), originY, cell),
                Index(std::max(b.minY, b.maxY), originY, cell)};
    }
};

}  // namespace

std::vector<std::vector<int>> CoveredBy(const std::vector<CheckerBox>& boxes,
                                        const std::vector<int>& floors) {
    const size_t n = boxes.size();
    std::vector<std::vector<int>> out(n);

    // A bucket as large as the largest box: each box touches at most 3 × 3 of them.
    Grid grid;
    double side = 0;
    bool any = false;
    for (const CheckerBox& b : boxes) {
        if (!IsFinite(b)) continue;
        const double x = std::min(b.minX, b.maxX), y = std::min(b.minY, b.maxY);
        grid.originX = any ? std::min(grid.originX, x) : x;
        grid.originY = any ? std::min(grid.originY, y) : y;
        any = true;
        side = std::max({side, std::abs(double(b.maxX) - double(b.minX)),
                         std::abs(double(b.maxY) - double(b.minY))});
    }
    if (side > 0 && std::isfinite(side)) grid.cell = side;

    // The filed boxes by bucket, sorted by key (a bucket is one run) and within a bucket from
    // the highest floor down, so a lookup stops at the first box not above the asking one.
    struct Filed {
        uint64_t key;
        int floor, box;
        bool operator<(const Filed& o) const {
            if (key != o.key) return key < o.key;
            if (floor != o.floor) return floor > o.floor;
            return box < o.box;
        }
    };
    std::vector<Filed> filed;
    filed.reserve(n * 4);
    std::vector<Grid::Span> spans(n);
    std::vector<int> wide;  // boxes tested against all others
    for (size_t i = 0; i < n; ++i) {
        const Grid::Span s = spans[i] = grid.Of(boxes[i]);
        if (!IsFinite(boxes[i]) || s.Wide()) {
            wide.push_back(int(i));
            continue;
        }
        for (int64_t x = s.x0; x <= s.x1; ++x)
            for (int64_t y = s.y0; y <= s.y1; ++y)
                filed.push_back({Grid::Key(x, y), floors[i], int(i)});
    }
    std::sort(filed.begin(), filed.end());

    // seen[j] == i: box j was already tested for box i (boxes share up to nine buckets).
    std::vector<size_t> seen(n, n);
    for (size_t i = 0; i < n; ++i) {
        std::vector<int>& list = out[i];
        const auto consider = [&](int j) {
            if (floors[size_t(j)] <= floors[i] || seen[size_t(j)] == i) return;
            seen[size_t(j)] = i;
            if (Overlaps(boxes[i], boxes[size_t(j)])) list.push_back(j);
        };
        if (!IsFinite(boxes[i]) || spans[i].Wide()) {
            for (size_t j = 0; j < n; ++j) consider(int(j));  // ascending already
            continue;
        }
        const Grid::Span& s = spans[i];
        for (int64_t x = s.x0; x <= s.x1; ++x)
            for (int64_t y = s.y0; y <= s.y1; ++y) {
                const uint64_t key = Grid::Key(x, y);
                auto it = std::lower_bound(filed.begin(), filed.end(), key,
                                           [](const Filed& f, uint64_t k) { return f.key < k; });
                for (; it != filed.end() && it->key == key && it->floor > floors[i]; ++it)
                    consider(it->box);
            }
        for (int j : wide) consider(j);
        std::sort(list.begin(), list.end());
    }
    return out;
}

}  // namespace item_tile_cover
