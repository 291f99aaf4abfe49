// Row blending for the software output (see sdl_blit.h).
#include "engine/sdl/sdl_blit.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::blit {
namespace {

// x / 255 rounded, for x in 0 … 255·255 + 127.
inline uint32_t Div255(uint32_t x) {
    // Replaces the division with shifts: 38300 becomes 38428, adding its upper part 150 gives
    // 38578, and the last shift yields 150, which is 38300 / 255 rounded.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Weights of 0 and 255 skip the arithmetic. Otherwise, red 200 over red 100 at weight 128 is
// (200·128 + 100·127) / 255 = 150.
inline uint32_t BlendPixel(uint32_t d, uint32_t s, uint32_t a) {
    if (a == 0) return d;
    // The top byte is forced to opaque because a source used without alpha may hold anything
    // there.
    if (a == 255) return s | 0xFF000000u;
    uint32_t na = 255 - a;
    uint32_t r = Div255(((s >> 16) & 0xFF) * a + ((d >> 16) & 0xFF) * na);
    uint32_t g = Div255(((s >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * na);
    uint32_t b = Div255((s & 0xFF) * a + (d & 0xFF) * na);
    // Source alpha enters as 255 since its weight is already in `a`; an opaque destination
    // therefore stays at 255.
    uint32_t al = Div255(255 * a + (d >> 24) * na);
    return al << 24 | r << 16 | g << 8 | b;
}

}  // namespace

void BlendRowScalar(uint32_t* dst, const uint32_t* src, int n, uint8_t k, bool srcAlpha) {
    for (int i = 0; i < n; ++i) {
        uint32_t a = srcAlpha ? src[i] >> 24 : 255;
        // Scales the pixel's alpha by the row's: 128 with k = 128 gives 64.
        if (k != 255) a = Div255(a * k);
        dst[i] = BlendPixel(dst[i], src[i], a);
    }
}

void BlendRow(uint32_t* dst, const uint32_t* src, int n, uint8_t k, bool srcAlpha) {
    if (n <= 0) return;
    if (!srcAlpha && k == 255) {
        for (int i = 0; i < n; ++i) dst[i] = src[i] | 0xFF000000u;
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i c128 = _mm_set1_epi16(128);
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i kk = _mm_set1_epi16(short(k));
    // Holds 255 in the alpha word of both widened pixels and 0 in their colour words.
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    // Same steps as Div255 in unsigned 16-bit lanes. The largest input, 255·255 = 65025, reaches
    // 65407 after both additions, so it cannot wrap; the shifts must be logical because such
    // values have the top bit set.
    auto div255 = [&](__m128i x) {
        x = _mm_add_epi16(x, c128);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    // Two pixels widened to 16 bits per channel, blended with their weights `a`.
    auto blend2 = [&](__m128i s, __m128i d, __m128i a) {
        s = _mm_or_si128(s, alphaLane);  // the alpha lane becomes a + dst.a·(1 − a)
        __m128i t =
            _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(c255, a)));
        return div255(t);
    };
    // The quads have no per-pixel shortcut for weights 0 and 255, yet match the scalar code: v·255
    // divided by 255 gives back exactly v.
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (srcAlpha && k == 255) {
            // Whole runs of clear or solid pixels, as sprites mostly are.
            __m128i a = _mm_and_si128(s, alphaMask);
            int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(a, zero));
            // All four pixels are clear, so the destination is left as it is without being read.
            if (clear == 0xFFFF) continue;
            int solid = _mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask));
            // Storing the source directly is right only with k = 255; a smaller k would make solid
            // pixels translucent.
            if (solid == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
                continue;
            }
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
        __m128i alo, ahi;
        if (srcAlpha) {
            // Copies each pixel's alpha word over its four lanes, so every channel is multiplied
            // by the same weight.
            alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF);
            ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF);
            if (k != 255) {
                alo = div255(_mm_mullo_epi16(alo, kk));
                ahi = div255(_mm_mullo_epi16(ahi, kk));
            }
        } else {
            alo = ahi = kk;
        }
        // Narrows the two halves back to bytes in their original pixel order.
        __m128i out = _mm_packus_epi16(blend2(slo, dlo, alo), blend2(shi, dhi, ahi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    // Finishes what the quads left: for n = 10 the last two pixels, or the whole row without SSE2.
    BlendRowScalar(dst + i, src + i, n - i, k, srcAlpha);
}

}  // namespace eng::blit
