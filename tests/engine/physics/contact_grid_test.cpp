// The contact grid's box tests: every instruction set finds exactly the boxes the plain rule
// finds, and lookups through the grid find every filed box that overlaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "engine/physics/contact_grid.h"

namespace physicstest {
namespace {

using eng::physics_detail::Box;
using eng::physics_detail::ContactGrid;
using eng::physics_detail::Overlap;
using eng::physics_detail::grid_detail::Block;
using eng::physics_detail::grid_detail::GatherBlocksWith;
using eng::physics_detail::grid_detail::Isa;

Box RandomBox(std::mt19937& rng) {
    std::uniform_real_distribution<float> at(-4, 4), size(0.1f, 2.0f);
    Box b;
    b.c[0] = at(rng);
    b.c[1] = at(rng);
    b.c[2] = b.c[0] + size(rng);
    b.c[3] = b.c[1] + size(rng);
    return b;
}

TEST(ContactGridTest, EveryInstructionSetFindsWhatThePlainRuleFinds) {
    std::mt19937 rng(7);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Three blocks, the last partly filled (its unused places hold a box nothing overlaps).
    std::vector<Block> blocks(3);
    std::vector<Box> boxes;
    for (uint32_t i = 0; i < 24; ++i) {
        Block& k = blocks[i / 8];
        const uint32_t lane = i % 8;
        const Box b = i < 21 ? RandomBox(rng) : Box{{kInf, kInf, -kInf, -kInf}};
        k.minX[lane] = b.c[0];
        k.minY[lane] = b.c[1];
        k.maxX[lane] = b.c[2];
        k.maxY[lane] = b.c[3];
        k.id[lane] = 100 + i;
        boxes.push_back(b);
    }
    for (int round = 0; round < 200; ++round) {
        const Box q = RandomBox(rng);
        std::vector<uint32_t> want;
        for (uint32_t i = 0; i < boxes.size(); ++i)
            if (Overlap(boxes[i], q)) want.push_back(100 + i);
        for (Isa isa : {Isa::kScalar, Isa::kSse2, Isa::kAvx2}) {
            // Found ids go after what is already there; a spare tail may be written.
            std::vector<uint32_t> out(2 + boxes.size() + eng::physics_detail::kGatherSpare, 7);
            size_t n = 2;
            if (!GatherBlocksWith(isa, q, blocks.data(), blocks.size(), out.data(), n)) continue;
            std::vector<uint32_t> got(out.begin() + 2, out.begin() + std::ptrdiff_t(n));
            EXPECT_EQ(got, want) << "instruction set " << int(isa) << ", round " << round;
            EXPECT_EQ(out[0], 7u);
            EXPECT_EQ(out[1], 7u);
        }
    }
}

TEST(ContactGridTest, BoxThatGrowsInPlaceIsStillFound) {
    ContactGrid grid;
    std::vector<ContactGrid::Slot> slots(2);
    grid.Insert(0, {{0.1f, 0.1f, 0.3f, 0.3f}}, slots);
    // Same lower-left corner (same cell), fourteen times wider: it now reaches cells that a
    // lookup sized for the small box would not look back from.
    const Box grown{{0.1f, 0.1f, 2.9f, 2.9f}};
    grid.Move(0, grown, slots);
    std::vector<uint32_t> out;
    const Box q{{2.5f, 2.5f, 2.6f, 2.6f}};  // overlaps only the grown part
    ASSERT_EQ(grid.CollectNear(q, out), 1u);
    EXPECT_EQ(out[0], 0u);
}

TEST(ContactGridTest, LookupsFindEveryOverlappingBoxAcrossMovesAndRemovals) {
    std::mt19937 rng(11);
    ContactGrid grid;
    std::vector<ContactGrid::Slot> slots(64);
    std::vector<Box> boxes(64);
    std::vector<bool> filed(64, false);
    for (uint32_t id = 0; id < 64; ++id) {
        boxes[id] = RandomBox(rng);
        grid.Insert(id, boxes[id], slots);
        filed[id] = true;
    }
    std::vector<uint32_t> out;
    for (int round = 0; round < 300; ++round) {
        const auto id = uint32_t(rng() % 64);
        if (filed[id] && rng() % 4 == 0) {
            grid.Remove(id, slots);
            filed[id] = false;
        } else if (filed[id]) {
            boxes[id] = RandomBox(rng);
            grid.Move(id, boxes[id], slots);
        } else {
            boxes[id] = RandomBox(rng);
            grid.Insert(id, boxes[id], slots);
            filed[id] = true;
        }
        const Box q = RandomBox(rng);
        const size_t n = grid.CollectNear(q, out);
        std::vector<uint32_t> got(out.begin(), out.begin() + std::ptrdiff_t(n));
        std::sort(got.begin(), got.end());
        std::vector<uint32_t> want;
        for (uint32_t i = 0; i < 64; ++i)
            if (filed[i] && Overlap(boxes[i], q)) want.push_back(i);
        ASSERT_EQ(got, want) << "round " << round;
    }
}

}  // namespace
}  // namespace physicstest
