/*
 * Rand draws integers from an inclusive range given in either order, and Rnd draws floats below
 * the upper bound. SeedRnd makes a sequence repeat, and fixed seeds keep each run the same.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <set>

namespace vantor {
namespace {

TEST(Random, RandCoversItsInclusiveRangeInEitherOrder) {
    SeedRnd(7);
    std::set<int> seen, swapped;
    for (int i = 0; i < 2000; ++i) {
        seen.insert(Rand(-2, 2));
        swapped.insert(Rand(2, -2));
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(swapped, seen);
    EXPECT_EQ(Rand(1000, 1000), 1000);
}

TEST(Random, RndStaysBelowItsUpperBound) {
    SeedRnd(11);
    for (int i = 0; i < 10000; ++i) {
        float unit = Rnd();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LT(unit, 1.0f);
        // Near 10 a float step is 2^-20, about 9.5e-7, so this range spans a single step and only
        // 10 itself may come out.
        float v = Rnd(10.0f, 10.000001f);
        ASSERT_GE(v, 10.0f);
        ASSERT_LT(v, 10.000001f);
    }
}

TEST(Random, SeedRndRepeatsTheSequence) {
    SeedRnd(1234);
    int a = Rand(0, 1 << 30);
    float b = Rnd(-5, 5);
    SeedRnd(1234);
    EXPECT_EQ(Rand(0, 1 << 30), a);
    EXPECT_EQ(Rnd(-5, 5), b);
}

} // namespace
} // namespace vantor
