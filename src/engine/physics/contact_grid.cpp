// The contact grid's box tests: eight boxes at a time with AVX2 where the processor has it (asked
// once at run time), four at a time with SSE2 otherwise, one by one elsewhere.
#include "engine/physics/contact_grid.h"

#include <bit>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define FRUITSTACK_GRID_X86 1
#include <immintrin.h>
#endif

namespace eng::physics_detail::grid_detail {
namespace {

#if defined(FRUITSTACK_GRID_X86)
// For each 8-bit hit mask, the lanes that hit, first to last: a permutation that packs the ids
// of the hits to the front of a block.
struct PackTable {
    alignas(32) uint32_t lanes[256][8];
};

constexpr PackTable MakePackTable() {
    PackTable t{};
    for (uint32_t mask = 0; mask < 256; ++mask) {
        uint32_t k = 0;
        for (uint32_t lane = 0; lane < 8; ++lane)
            if ((mask >> lane) & 1u) t.lanes[mask][k++] = lane;
    }
    return t;
}

constexpr PackTable kPack = MakePackTable();

__attribute__((target("avx2,popcnt"))) size_t GatherAvx2(const Box& q, const Block* blocks,
                                                         size_t count, uint32_t* out, size_t n) {
    const __m256 q0 = _mm256_set1_ps(q.c[0]), q1 = _mm256_set1_ps(q.c[1]);
    const __m256 q2 = _mm256_set1_ps(q.c[2]), q3 = _mm256_set1_ps(q.c[3]);
    for (size_t i = 0; i < count; ++i) {
        const Block& k = blocks[i];
        const __m256 x = _mm256_and_ps(_mm256_cmp_ps(_mm256_load_ps(k.minX), q2, _CMP_LT_OQ),
                                       _mm256_cmp_ps(q0, _mm256_load_ps(k.maxX), _CMP_LT_OQ));
        const __m256 y = _mm256_and_ps(_mm256_cmp_ps(_mm256_load_ps(k.minY), q3, _CMP_LT_OQ),
                                       _mm256_cmp_ps(q1, _mm256_load_ps(k.maxY), _CMP_LT_OQ));
        const auto hit = unsigned(_mm256_movemask_ps(_mm256_and_ps(x, y)));
        // All eight ids stored at once, the hits packed to the front: no branch per box and no
        // chain of dependent stores.
        const __m256i ids = _mm256_load_si256(reinterpret_cast<const __m256i*>(k.id));
        const __m256i order = _mm256_load_si256(reinterpret_cast<const __m256i*>(kPack.lanes[hit]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n),
                            _mm256_permutevar8x32_epi32(ids, order));
        n += size_t(std::popcount(hit));
    }
    return n;
}

size_t GatherSse2(const Box& q, const Block* blocks, size_t count, uint32_t* out, size_t n) {
    const __m128 q0 = _mm_set1_ps(q.c[0]), q1 = _mm_set1_ps(q.c[1]);
    const __m128 q2 = _mm_set1_ps(q.c[2]), q3 = _mm_set1_ps(q.c[3]);
    for (size_t i = 0; i < count; ++i) {
        const Block& k = blocks[i];
        for (int half = 0; half < 8; half += 4) {
            const __m128 x = _mm_and_ps(_mm_cmplt_ps(_mm_load_ps(k.minX + half), q2),
                                        _mm_cmplt_ps(q0, _mm_load_ps(k.maxX + half)));
            const __m128 y = _mm_and_ps(_mm_cmplt_ps(_mm_load_ps(k.minY + half), q3),
                                        _mm_cmplt_ps(q1, _mm_load_ps(k.maxY + half)));
            const auto hit = unsigned(_mm_movemask_ps(_mm_and_ps(x, y)));
            // Branch-free: most boxes near a lookup miss it, in no order a predictor learns.
            for (int lane = 0; lane < 4; ++lane) {
                out[n] = k.id[half + lane];
                n += (hit >> lane) & 1u;
            }
        }
    }
    return n;
}

bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    }();
    return has;
}
#endif

size_t GatherScalar(const Box& q, const Block* blocks, size_t count, uint32_t* out, size_t n) {
    for (size_t i = 0; i < count; ++i) {
        const Block& k = blocks[i];
        for (int lane = 0; lane < 8; ++lane) {
            out[n] = k.id[lane];
            n += size_t((k.minX[lane] < q.c[2]) & (q.c[0] < k.maxX[lane]) &
                        (k.minY[lane] < q.c[3]) & (q.c[1] < k.maxY[lane]));
        }
    }
    return n;
}

}  // namespace

GatherFn BestGather() {
#if defined(FRUITSTACK_GRID_X86)
    return HasAvx2() ? &GatherAvx2 : &GatherSse2;
#else
    return &GatherScalar;
#endif
}

bool GatherBlocksWith(Isa isa, const Box& q, const Block* blocks, size_t count, uint32_t* out,
                      size_t& n) {
    switch (isa) {
        case Isa::kScalar:
            n = GatherScalar(q, blocks, count, out, n);
            return true;
#if defined(FRUITSTACK_GRID_X86)
        case Isa::kSse2:
            n = GatherSse2(q, blocks, count, out, n);
            return true;
        case Isa::kAvx2:
            if (!HasAvx2()) return false;
            n = GatherAvx2(q, blocks, count, out, n);
            return true;
#else
        case Isa::kSse2:
        case Isa::kAvx2:
            return false;
#endif
    }
    return false;
}

}  // namespace eng::physics_detail::grid_detail
