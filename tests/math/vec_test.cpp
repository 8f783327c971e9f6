/*
 * Checks the builders of vectors, quaternions, planes and lines, vector arithmetic, normalizing,
 * comparison and axis choice, and the scalar helpers for curves, powers of two, rounding,
 * degree-based trigonometry and the fast square root. Most inputs are chosen so the float results
 * are exact and can be compared with EXPECT_EQ. Tables of cases run in loops that print the input
 * on failure.
 */
#include "math_expect.h"

#include <cmath>

namespace vantor {
namespace {

using test::Near;

TEST(VecTest, ConstructorsRepeatThePreviousComponent) {
    // Each missing component repeats the one before it, so Vec3(1, 2) is 1, 2, 2; kRepeat in a
    // slot does the same for that slot.
    EXPECT_EQ(Vec3(1, 2), (TVec3{1, 2, 2}));
    EXPECT_EQ(Vec3(1), (TVec3{1, 1, 1}));
    EXPECT_EQ(Vec3(0), TVec3{});
    EXPECT_EQ(Vec3(1, kRepeat, 3), (TVec3{1, 1, 3}));
    EXPECT_EQ(Vec4(2), (TVec4{2, 2, 2, 2}));
    EXPECT_EQ(Vec4(0.5f, 1), (TVec4{0.5f, 1, 1, 1}));
    EXPECT_EQ(Vec2(3), (TVec2{3, 3}));
    EXPECT_EQ(Quat(1, 2, 3, 4), (TQuat{1, 2, 3, 4}));
    EXPECT_EQ(TQuat{}, Quat(0, 0, 0, 1));
    EXPECT_EQ(Plane(1, 2, 3, 4).d, 4);
    // A Line holds a start and a direction, and EndPoint adds them: 1+4, 2+5, 3+6.
    EXPECT_EQ(Line(1, 2, 3, 4, 5, 6).EndPoint(), (TVec3{5, 7, 9}));
}

TEST(VecTest, Vec3Arithmetic) {
    const TVec3 a{1, 2, 3}, b{4, -5, 6};
    EXPECT_EQ(a.Plus(b), (TVec3{5, -3, 9}));
    EXPECT_EQ(a.Minus(b), (TVec3{-3, 7, -3}));
    EXPECT_EQ(a.Times(b), (TVec3{4, -10, 18}));
    EXPECT_EQ(b.DividedBy(a), (TVec3{4, -2.5f, 2}));
    EXPECT_EQ(a.Scale(2), (TVec3{2, 4, 6}));
    EXPECT_EQ(a.Inverse(), (TVec3{-1, -2, -3}));
    EXPECT_EQ((TVec3{2, 4, -0.5f}).Reciprocal(), (TVec3{0.5f, 0.25f, -2}));
    // Cross gives 2·6 − 3·(−5) = 27, 3·4 − 1·6 = 6 and 1·(−5) − 2·4 = −13; Dot gives 4 − 10 + 18 =
    // 12.
    EXPECT_EQ(Cross(a, b), (TVec3{27, 6, -13}));
    EXPECT_EQ(Dot(a, b), 12);
    EXPECT_EQ(DistanceSquared(a, b), 9 + 49 + 9);
    EXPECT_FLOAT_EQ(PointDistance(a, b), std::sqrt(67.0f));
    EXPECT_EQ(a.Blend(b, 0.5f), (TVec3{2.5f, -1.5f, 4.5f}));
    EXPECT_EQ(a.xz(), (TVec2{1, 3}));
    EXPECT_EQ(a.zy(), (TVec2{3, 2}));
    EXPECT_EQ(a.ToVec4(), (TVec4{1, 2, 3, 1}));
    // The four-part Cross crosses the xyz parts and keeps this vector's w of 7, not the other's 9.
    EXPECT_EQ((TVec4{1, 0, 0, 7}).Cross({0, 1, 0, 9}), (TVec4{0, 0, 1, 7}));
}

TEST(VecTest, NormalizeGivesUnitOrZero) {
    TVec3 out{9, 9, 9};
    // With an out pointer, Normalize writes the result there and returns it too; a zero vector
    // stays zero rather than dividing by its zero length.
    EXPECT_EQ((TVec3{3, 0, 4}).Normalize(&out), (TVec3{0.6f, 0, 0.8f}));
    EXPECT_EQ(out, (TVec3{0.6f, 0, 0.8f}));
    EXPECT_EQ(TVec3{}.Normalize(), TVec3{});
    EXPECT_EQ((TVec2{0, -2}).Normalize(), (TVec2{0, -1}));
    EXPECT_EQ(TVec2{}.Normalize(), TVec2{});
}

TEST(VecTest, CompareAndAxes) {
    const TVec3 a{1, 2, 3};
    EXPECT_EQ(a.Compare(a), 0);
    EXPECT_EQ(a.Compare({1, 2, 2}), 1);
    // Compare does not order by x first: {0, 3, 0} has the smaller x and still compares greater.
    EXPECT_EQ(a.Compare({0, 3, 0}), -1);
    EXPECT_EQ(a.Compare({2, 3, 4}), -1);
    // IsNull takes the value every component is compared with, and it is 0 when left out.
    EXPECT_TRUE(Vec3(5).IsNull(5));
    EXPECT_TRUE(TVec3{}.IsNull());
    EXPECT_FALSE(a.IsNull(1));
    // GetMainAxis counts from 1, MajorAxis from 0, and they break ties differently.
    struct Case {
        TVec3 v;
        int main, major;
    } cases[] = {{{-5, 1, 2}, 1, 0}, {{1, -5, 2}, 2, 1}, {{1, 2, -5}, 3, 2},
                 {{1, 2, 2}, 2, 2},  {{2, 2, 1}, 2, 1},  {{0, 0, 0}, 2, 2}};
    // Values count by size, so -5 wins. In the tie of {1, 2, 2}, GetMainAxis picks y and MajorAxis
    // picks z; {2, 2, 1} gives y both ways; all zeros give y and z.
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.GetMainAxis(), c.main) << c.v.ToString();
        EXPECT_EQ(Plane(c.v.x, c.v.y, c.v.z, 0).MajorAxis(), c.major) << c.v.ToString();
    }
}

TEST(ScalarTest, CurveNeverOvershoots) {
    struct Case {
        float target, current, divisions, result;
    } cases[] = {{10, 0, 2, 5},   {10, 9.9f, 0.5f, 10}, {10, 3, 0, 10},
                 {10, 3, -1, 10}, {-4, 4, 4, 2},        {1, 1, 3, 1}};
    // Curve steps current toward target by the gap over divisions: 0 toward 10 over 2 gives 5, and
    // 4 toward -4 over 4 gives 2. A step that would pass the target, as 9.9 + 0.2 would, and
    // divisions of 0 or less both give the target.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Curve(c.target, c.current, c.divisions), c.result) << c.current;
}

TEST(ScalarTest, PowerOfTwoModes) {
    struct Case {
        int n, mode, result;
    } cases[] = {{8, 0, 8},
                 {8, 1, 8},
                 {8, -1, 8},
                 {5, 0, 4},
                 {6, 0, 8},
                 {5, 1, 8},
                 {7, -1, 4},
                 {1, 1, 1},
                 {1000, 2, 1000},
                 {300, 0, 256},
                 {363, 0, 512},
                 {362, 0, 256},
                 {1 << 30, 1, 1 << 30}};
    // Mode 0 rounds to the nearer power by ratio, not difference: the split between 256 and 512
    // falls between 362 and 363, not at 384. Mode 1 rounds up, -1 rounds down, and mode 2 returns
    // 1000 as it is.
    for (const auto& c : cases)
        EXPECT_EQ(PowerOfTwo(c.n, c.mode), c.result) << c.n << " mode " << c.mode;
}

TEST(ScalarTest, RoundingAndAngles) {
    // Halves round toward positive infinity: 2.5 gives 3 but -2.5 gives -2.
    EXPECT_EQ(RoundToInt(2.5f), 3);
    EXPECT_EQ(RoundToInt(2.49f), 2);
    EXPECT_EQ(RoundToInt(-2.5f), -2);
    EXPECT_EQ(RoundToInt(-2.6f), -3);
    EXPECT_FLOAT_EQ(Log2(8), 3);
    EXPECT_EQ(Clamp(5, 0, 1), 1);
    EXPECT_EQ(Clamp(-5, 0, 1), 0);
    // The trigonometric helpers work in degrees; Cos(90) gets a tolerance because float rounding
    // leaves it near zero, not at it.
    EXPECT_FLOAT_EQ(DegToRad(180), kPi);
    EXPECT_FLOAT_EQ(RadToDeg(kPi / 2), 90);
    EXPECT_FLOAT_EQ(Sin(90), 1);
    EXPECT_NEAR(Cos(90), 0, 1e-7f);
    EXPECT_FLOAT_EQ(ASin(1), 90);
    EXPECT_FLOAT_EQ(ACos(-1), 180);
    EXPECT_FLOAT_EQ(ATan2(1, -1), 135);
}

TEST(ScalarTest, FastSqrtIsCloseAndBitExact) {
    // The result's bits must equal half the input's bits plus a fixed offset, and between 0.01 and
    // 12345 it must stay within 5 percent of std::sqrt.
    EXPECT_EQ(std::bit_cast<int32_t>(FastSqrt(4)),
              (std::bit_cast<int32_t>(4.0f) >> 1) + 0x1FBD22FE);
    for (float x : {0.01f, 1.0f, 2.0f, 100.0f, 12345.0f})
        EXPECT_NEAR(FastSqrt(x) / std::sqrt(x), 1, 0.05f) << x;
}

} // namespace
} // namespace vantor
