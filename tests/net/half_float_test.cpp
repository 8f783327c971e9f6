// Half floats against the binary16 values worked out by hand.
#include "vantor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vantor;

namespace {

struct TPackCase {
    float value;
    std::uint16_t bits;
};

class PackFloat16Test : public ::testing::TestWithParam<TPackCase> {};

// Each row pairs a float with the binary16 bits it must pack to, and the float is printed when a
// row fails.
TEST_P(PackFloat16Test, GivesTheBinary16Bits) {
    EXPECT_EQ(PackFloat16(GetParam().value), GetParam().bits) << GetParam().value;
}

// 0.1 rounds down to 0x2E66. 1 + 1/2048 lies exactly half a step above 1 and rounds up to 0x3C01,
// so ties go away from zero. 65520, half a step past 65504, likewise becomes infinity. NaN packs
// with every bit set.
INSTANTIATE_TEST_SUITE_P(
    Table, PackFloat16Test,
    ::testing::Values(TPackCase{1.0f, 0x3C00}, TPackCase{-2.0f, 0xC000}, TPackCase{0.5f, 0x3800},
                      TPackCase{0.1f, 0x2E66}, TPackCase{100.25f, 0x5644},
                      TPackCase{65504.0f, 0x7BFF}, TPackCase{65520.0f, 0x7C00},
                      TPackCase{65536.0f, 0x7C00}, TPackCase{1.0f + 1.0f / 2048, 0x3C01},
                      TPackCase{0.0f, 0x0000}, TPackCase{-0.0f, 0x8000},
                      TPackCase{std::numeric_limits<float>::quiet_NaN(), 0xFFFF},
                      TPackCase{std::numeric_limits<float>::infinity(), 0x7C00},
                      TPackCase{-std::numeric_limits<float>::infinity(), 0xFC00},
                      TPackCase{1e-6f, 0x0000}, TPackCase{-1e-6f, 0x8000},
                      // Below the smallest normal half: zero, not a subnormal of another value.
                      TPackCase{1.5f / 32768, 0x0000}, TPackCase{1.0f / 16384, 0x0400}));

// Unpacking, unlike packing, keeps subnormals, so 0x0001 gives 2^-24. 0x7C01 has a nonzero
// mantissa under the all-ones exponent and comes back as NaN.
TEST(UnpackFloat16, GivesTheValues) {
    EXPECT_EQ(UnpackFloat16(0xC000), -2.0f);
    EXPECT_EQ(UnpackFloat16(0x3C00), 1.0f);
    EXPECT_EQ(UnpackFloat16(0x5644), 100.25f);
    EXPECT_EQ(UnpackFloat16(0x7BFF), 65504.0f);
    EXPECT_EQ(UnpackFloat16(0x0001), std::ldexp(1.0f, -24)); // subnormal
    EXPECT_TRUE(std::signbit(UnpackFloat16(0x8000)));
    EXPECT_EQ(UnpackFloat16(0x0000), 0.0f);
    EXPECT_EQ(UnpackFloat16(0x7C00), std::numeric_limits<float>::infinity());
    EXPECT_EQ(UnpackFloat16(0xFC00), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(UnpackFloat16(0x7C01)));
}

// Runs from 0x0400 to 0x7BFF, every finite normal half, in both signs. Subnormals are left out
// because packing turns them into zero.
TEST(UnpackFloat16, EveryNormalHalfComesBackThroughPack) {
    for (int bits = 0x0400; bits < 0x7C00; ++bits)
        for (int sign : {0, 0x8000})
            ASSERT_EQ(PackFloat16(UnpackFloat16(std::uint16_t(bits | sign))), bits | sign) << bits;
}

} // namespace
