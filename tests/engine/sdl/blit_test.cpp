// Row blending of the software output: the fast path equals the one-pixel-at-a-time one, and
// that one is the blend formula, rounded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/sdl/sdl_blit.h"

namespace eng::testing {
namespace {

// Source rows mix clear, solid and partly clear pixels, in runs as sprites have them.
std::vector<uint32_t> Row(std::mt19937& rng, int n) {
    std::vector<uint32_t> row(static_cast<size_t>(n));
    // Without arguments the range is the full 32 bits, so all four channels are random.
    std::uniform_int_distribution<uint32_t> any;
    for (int i = 0; i < n; ++i) {
        uint32_t c = any(rng);
        // i / 4 makes runs of four and the random 0 or 1 may push a pixel on to the next kind:
        // pixels 0 to 3 are clear or solid, 4 to 7 solid or left as drawn.
        switch ((i / 4 + rng() % 2) % 3) {
            case 0:
                // The colour bits stay random under zero alpha, so a blend that let them through
                // would show.
                c &= 0x00FFFFFFu;
                break;  // clear
            case 1:
                c |= 0xFF000000u;
                break;  // solid
            default:
                break;
        }
        row[size_t(i)] = c;
    }
    return row;
}

TEST(BlitTest, FastRowsEqualThePixelByPixelBlend) {
    // A fixed seed repeats the same rows on each run.
    std::mt19937 rng(7);
    // The empty row, and lengths such as 5 and 17 that leave a remainder after groups of four.
    for (int n : {0, 1, 3, 4, 5, 8, 17, 64}) {
        for (int k : {0, 1, 127, 200, 254, 255}) {
            for (bool srcAlpha : {false, true}) {
                std::vector<uint32_t> src = Row(rng, n), dst = Row(rng, n);
                // Blending works in place, so both paths need their own copy of the same
                // destination.
                std::vector<uint32_t> fast = dst, slow = dst;
                blit::BlendRow(fast.data(), src.data(), n, uint8_t(k), srcAlpha);
                blit::BlendRowScalar(slow.data(), src.data(), n, uint8_t(k), srcAlpha);
                for (int i = 0; i < n; ++i)
                    EXPECT_EQ(fast[size_t(i)], slow[size_t(i)])
                        << "n " << n << " k " << k << " alpha " << srcAlpha << " pixel " << i;
            }
        }
    }
}

TEST(BlitTest, ThePixelBlendIsTheFormulaRounded) {
    std::mt19937 rng(11);
    std::vector<uint32_t> src = Row(rng, 300), dst = Row(rng, 300);
    for (int k : {255, 90}) {
        std::vector<uint32_t> out = dst;
        blit::BlendRowScalar(out.data(), src.data(), 300, uint8_t(k), true);
        for (size_t i = 0; i < src.size(); ++i) {
            // Alpha 128 with k 90 gives 0.502 × 0.353 = 0.177; a channel of 200 over 100 then
            // becomes about 117.7.
            double a = double(src[i] >> 24) / 255.0 * double(k) / 255.0;
            for (int shift : {16, 8, 0}) {
                double s = double((src[i] >> shift) & 0xFF), d = double((dst[i] >> shift) & 0xFF);
                double want = s * a + d * (1 - a);
                EXPECT_NEAR(double((out[i] >> shift) & 0xFF), want, 1.0) << "pixel " << i;
            }
            double da = double(dst[i] >> 24);
            // Alpha blends as a channel whose source is 255, so a solid destination stays solid:
            // 255a + 255(1 − a) = 255.
            EXPECT_NEAR(double(out[i] >> 24), a * 255 + da * (1 - a), 1.0) << "alpha " << i;
        }
    }
}

}  // namespace
}  // namespace eng::testing
