// Row blending for the software output: 32-bit pixels 0xAARRGGBB (ARGB8888, or XRGB8888 whose
// top byte is ignored), blended as SDL's "blend" mode does: colour = src·a + dst·(1 − a),
// alpha = a + dst.a·(1 − a). SIMD where the compiler offers SSE2, plain C++ elsewhere.
#pragma once

#include <cstdint>

namespace eng::blit {

/// Blends `n` pixels of `src` over `dst`. The weight of a source pixel is its alpha
/// (`srcAlpha`; otherwise 255) times `k`/255. `k` = 255 without alpha is a plain copy.
void BlendRow(uint32_t* dst, const uint32_t* src, int n, uint8_t k, bool srcAlpha);

/// The same, one pixel at a time: the reference the fast path must equal.
void BlendRowScalar(uint32_t* dst, const uint32_t* src, int n, uint8_t k, bool srcAlpha);

}  // namespace eng::blit
