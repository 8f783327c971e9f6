// Batches and the depth-sort order without a display.

#include "geometry/surface.h"
#include "render/batch.h"
#include "render/shader.h"
#include "render/zsort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vantor {
namespace {

// Only the x translation varies, so each instance can be recognised by element 12 of its 16
// floats.
TMat4 Placement(float x) {
    return TMat4::FromTranslation({x, 2, 3});
}

TEST(BatchTest, InstanceColourRidesInTheFourthRow) {
    TBatch batch;
    const TVec4 red{1, 0, 0, 0.5f};
    // A null colour pointer stands for white; instance 0 gets red with alpha 0.5.
    batch.AddInstance(Placement(1), nullptr, &red);
    batch.AddInstance(Placement(2), nullptr, nullptr);
    ASSERT_EQ(batch.instance_count, 2);
    const float* m = batch.instanceMatrix.data();
    EXPECT_EQ(m[12], 1);
    // Elements 3, 7, 11 and 15 hold the colour, and the translation sits in 12 to 14, so the
    // colour can share the 16 floats of each matrix.
    EXPECT_EQ((std::vector<float>{m[3], m[7], m[11], m[15]}), (std::vector<float>{1, 0, 0, .5f}));
    EXPECT_EQ(m[16 + 12], 2);
    EXPECT_EQ((std::vector<float>{m[19], m[23], m[27], m[31]}), (std::vector<float>{1, 1, 1, 1}));
}

TEST(BatchTest, CapacityDoublesAndBlocksGrowByTheirSize) {
    TBatch batch;
    for (int i = 0; i < 5; ++i)
        batch.AddInstance(Placement(float(i)), nullptr, nullptr);
    // Room grows by doubling, so after five single additions capacity is 8.
    EXPECT_EQ(batch.maxinstances, 8);
    std::vector<float> block(16 * 7, 0.25f);
    // A block of 7 on top of 5 grows capacity to exactly 12, not to a doubled 16.
    batch.AddInstances(block.data(), 7);
    EXPECT_EQ(batch.instance_count, 12);
    EXPECT_EQ(batch.maxinstances, 12);
    EXPECT_EQ(batch.instanceMatrix[16 * 11], 0.25f);
    // Instances already stored keep their place: instance 4 still has x = 4 after the growth.
    EXPECT_EQ(batch.instanceMatrix[16 * 4 + 12], 4);
    batch.Clear();
    EXPECT_EQ(batch.instance_count, 0);
    // Clear resets both the count and the sort distance.
    EXPECT_EQ(batch.sortdist, 8388610.0f);

    TBatch fresh; // storage not yet allocated
    // An empty batch allocates exactly one instance's 16 floats for a block of one.
    fresh.AddInstances(block.data(), 1);
    ASSERT_EQ(fresh.instanceMatrix.size(), 16u);
    EXPECT_EQ(fresh.instanceMatrix[15], 0.25f);
}

TEST(BatchTest, DrawCallsFollowThePassSize) {
    struct TCase {
        int instances, instancing, passsize, calls;
    };
    // The loop overwrites these globals, so they are saved here and restored after it; EXPECT
    // failures do not stop the loop, so the restore always runs.
    const int oldPass = MaxPassSize, oldInstancing = InstancingSupported;
    TSurface* surface = nullptr;
    // 130 at 64 needs 64 + 64 + 2, three calls; 32 at 32 fits one; without instancing every
    // instance is a call; an empty batch makes none.
    for (const TCase c : {TCase{130, 1, 64, 3}, TCase{130, 1, 32, 5}, TCase{32, 1, 32, 1},
                          TCase{130, 0, 1, 130}, TCase{0, 1, 32, 0}}) {
        MaxPassSize = c.passsize;
        InstancingSupported = c.instancing;
        TBatch batch;
        for (int i = 0; i < c.instances; ++i)
            batch.AddInstance(Placement(float(i)), nullptr, nullptr);
        Ref<TSurface> s = MakeRef<TSurface>();
        surface = s.get();
        ResetBatchDrawCalls();
        // With no display the calls are counted and not drawn.
        batch.Draw(surface, false); // no display: counted, not drawn
        EXPECT_EQ(BatchDrawCalls(), c.calls) << c.instances << " at " << c.passsize;
    }
    MaxPassSize = oldPass;
    InstancingSupported = oldInstancing;
}

TEST(ZSortTest, HigherOrderThenFarToNearAndTiesKept) {
    // The third value orders by distance, the fourth by order and the fifth is the serial: serial
    // 3 has order 2 and leads though it is nearest; serial 1 at distance 9 comes next.
    TZSortList list = {{nullptr, nullptr, 4, 0, 0},
                       {nullptr, nullptr, 9, 0, 1},
                       {nullptr, nullptr, 4, 0, 2},
                       {nullptr, nullptr, 1, 2, 3}};
    std::sort(list.begin(), list.end(), TZSortLess());
    std::vector<int> serials;
    for (const auto& z : list)
        serials.push_back(z.serial);
    // std::sort is not stable, so serial 0 before 2 at equal distance 4 is guaranteed only if
    // TZSortLess itself breaks ties by serial.
    EXPECT_EQ(serials, (std::vector<int>{3, 1, 0, 2}));
    EXPECT_FALSE(TZSortLess()(list[2], list[2])); // irreflexive: a strict weak order
}

} // namespace
} // namespace vantor
