/*
 * Checks the TForm functions that carry points, vectors, normals, quaternions, planes and boxes
 * from the space of one matrix to the space of another. A null matrix stands for world space: the
 * value goes through the source matrix into world space, then through the inverse of the
 * destination. The fixture gives the tests two turned and translated matrices and one test point.
 * Each result is compared with the same steps done by hand with TimesPoint, TimesVector, Inverse
 * and Rotation.
 */
#include "math_expect.h"

namespace vantor {
namespace {

using test::Near;
using test::SameRotation;

class TFormTest : public ::testing::Test {
  protected:
    // Angles are in degrees, in TVec3's order of pitch, yaw, roll.
    TQuat Euler(float pitch, float yaw, float roll) { return TVec3{pitch, yaw, roll}.ToQuat(); }
    // src scales by 2 in every direction, so a result that drops or keeps the scale by mistake
    // shows up.
    const TMat4 src = TMat4::FromTransRotScale({1, 2, 3}, Euler(10, 60, -20), {2, 2, 2});
    const TMat4 dst = TMat4::FromTransRotScale({-5, 0, 4}, Euler(-30, 15, 45), {1, 1, 1});
    const TVec3 p{0.5f, -1, 2};
};

TEST_F(TFormTest, PointsGoThroughSourceThenInverseOfDestination) {
    EXPECT_EQ(TFormPoint(p, nullptr, nullptr), p);
    EXPECT_TRUE(Near(TFormPoint(p, &src, nullptr), src.TimesPoint(p)));
    EXPECT_TRUE(Near(TFormPoint(p, nullptr, &dst), dst.Inverse().TimesPoint(p)));
    // There and back with the two spaces swapped must return p.
    EXPECT_TRUE(Near(TFormPoint(TFormPoint(p, &src, &dst), &dst, &src), p));
}

TEST_F(TFormTest, VectorsAndNormalsIgnoreTranslation) {
    EXPECT_EQ(TFormVector(p, nullptr, nullptr), p);
    EXPECT_TRUE(Near(TFormVector(p, &src, nullptr), src.TimesVector(p)));
    const TVec3 v = TFormVector(p, &src, &dst);
    // A vector equals the difference of two moved points, so translation cancels; 1e-4 covers the
    // subtraction of large moved coordinates.
    EXPECT_TRUE(Near(v, TFormPoint(p, &src, &dst).Minus(TFormPoint({}, &src, &dst)), 1e-4f));
    // Both matrices scale the same in every direction, so the moved normal is just the moved
    // vector normalized.
    EXPECT_TRUE(Near(TFormNormal(p, &src, &dst), v.Normalize()));
}

TEST_F(TFormTest, QuaternionsComposeWithTheSpaces) {
    const TQuat q = Euler(5, -70, 30);
    EXPECT_EQ(TFormQuat(q, nullptr, nullptr), q);
    const TQuat world = TFormQuat(q, &src, nullptr);
    // Times applies its left factor first, so q acts before the source rotation; SameRotation
    // accepts either sign.
    EXPECT_TRUE(SameRotation(world, q.Times(src.Rotation())));
    const TQuat there = TFormQuat(q, &src, &dst);
    EXPECT_TRUE(SameRotation(there, world.Times(dst.Rotation().Inverse())));
    // The result stays unit length even though src scales by 2.
    EXPECT_NEAR(there.Dot(there), 1, 1e-6f);
}

TEST_F(TFormTest, PlanesKeepTheirPoints) {
    // Plane(0, 1, 0, -5) is y = 5: lifted by 2 it becomes y = 7, and seen from a space lifted by 2
    // it becomes y = 3.
    const TPlane ground5 = Plane(0, 1, 0, -5);
    EXPECT_EQ(TFormPlane(ground5, nullptr, nullptr), ground5);
    const TMat4 lift = TMat4::FromTranslation({0, 2, 0});
    EXPECT_EQ(TFormPlane(ground5, &lift, nullptr), Plane(0, 1, 0, -7));
    EXPECT_EQ(TFormPlane(ground5, nullptr, &lift), Plane(0, 1, 0, -3));
    const TPlane slanted = Plane(1, 2, -2, 6);
    const TPlane moved = TFormPlane(slanted, &src, &dst);
    // SolveX, SolveY and SolveZ fill in the missing coordinate so the point lies on slanted; each
    // point moved like the plane must lie on the moved plane.
    for (TVec3 onPlane :
         {slanted.SolveX({0, 1, 1}), slanted.SolveY({3, 0, -1}), slanted.SolveZ({2, 2, 0})})
        EXPECT_NEAR(moved.DistanceToPoint(TFormPoint(onPlane, &src, &dst)), 0, 1e-4f);
}

TEST_F(TFormTest, BoxEnclosesItsMovedCorners) {
    TAABB box;
    box.x1 = 2, box.y1 = 1, box.z1 = 4;
    // The min corner is left at 0, so the box spans 0 to 2, 0 to 1 and 0 to 4.
    box.Update();
    const TMat4 turn = TMat4::FromTransRotScale({10, 0, 0}, Euler(0, 90, 0), {1, 1, 1});
    TAABB out;
    box.TForm(&turn, nullptr, &out);
    // Yaw 90 takes +X to +Z and +Z to -X.
    TAABB expected;
    // x from 0 to 2 becomes z from 0 to 2; z from 0 to 4 becomes x from -4 to 0, and the
    // translation of 10 makes that 6 to 10; y stays 0 to 1.
    expected.x0 = 6, expected.y0 = 0, expected.z0 = 0, expected.x1 = 10, expected.y1 = 1,
    expected.z1 = 2;
    EXPECT_TRUE(Near(out, expected.Update()));
    // A null source with turn as destination undoes the turn and gives back the original box.
    EXPECT_TRUE(Near(out.TForm(nullptr, &turn), box.Copy()));
}

// The box taken to world space is exactly the box around its eight corners
// each moved by TimesPoint, for turns, mirrors, flat boxes and zero axes.
TEST_F(TFormTest, WorldBoxIsExactlyTheBoxAroundItsMovedCorners) {
    TMat4 mirrored = src;
    mirrored.ix = -mirrored.ix, mirrored.jy = 0;
    const TMat4 cases[] = {
        src, dst, mirrored,
        TMat4::FromTransRotScale({0.1f, -7, 3e3f}, Euler(33, -71, 12), {0.3f, -2, 5})};
    TAABB flat;
    // A flat box has y0 equal to y1.
    flat.x0 = -1.5f, flat.y0 = 0, flat.z0 = 0.25f, flat.x1 = 3.75f, flat.y1 = 0, flat.z1 = 9;
    TAABB small;
    small.x0 = small.y0 = small.z0 = -0.5f;
    small.x1 = small.y1 = small.z1 = 0.5f;
    for (const TMat4& m : cases)
        for (const TAABB& box : {flat.Update(), small.Update()}) {
            TAABB corners;
            for (int c = 0; c < 8; ++c)
                corners.Enclose(m.TimesPoint(box.Corner(c)), c == 0);
            TAABB out;
            box.TForm(&m, nullptr, &out);
            EXPECT_EQ(out.x0, corners.x0);
            EXPECT_EQ(out.y0, corners.y0);
            EXPECT_EQ(out.z0, corners.z0);
            EXPECT_EQ(out.x1, corners.x1);
            EXPECT_EQ(out.y1, corners.y1);
            EXPECT_EQ(out.z1, corners.z1);
        }
}

} // namespace
} // namespace vantor
