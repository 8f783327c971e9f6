/*
 * Compares TMat4 with glm and with exact expected values: zero on construction, identity,
 * products, the affine 3×4 product, scale-rotate-move composition, inverses and determinants,
 * quaternion extraction, Euler builders whose yaw turns opposite to glm's, direction builders,
 * transforms of points, normals, planes and lines, left-handed projections, and row access.
 * GLM_ENABLE_EXPERIMENTAL has to be defined before the glm headers because gtx/euler_angles is an
 * experimental extension.
 */
#define GLM_ENABLE_EXPERIMENTAL
#include "math_expect.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace vantor {
namespace {

using test::Near;
using test::SameRotation;
using test::ToGlm;

// Angles are in degrees and packed pitch, yaw, roll as x, y, z before conversion.
TQuat Euler(float pitch, float yaw, float roll) {
    return TVec3{pitch, yaw, roll}.ToQuat();
}

// An affine matrix with rotation, non-uniform scale and translation.
TMat4 Affine() {
    // The scale is non-uniform, so a wrong order of scale, rotation and translation shows up in
    // the tests.
    return TMat4::FromTransRotScale({1, -2, 3}, Euler(20, -35, 60), {2, 0.5f, 3});
}

TEST(Mat4Test, NewIsZeroAndIdentityIsIdentity) {
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(TMat4().Pointer()[i], 0);
    TMat4 m = Affine();
    // LoadIdentity changes m itself and returns it; a tolerance of 0 asks for an exact identity,
    // which the next two lines then compare against.
    EXPECT_TRUE(Near(m.LoadIdentity(), glm::mat4(1), 0));
    EXPECT_EQ(TMat4::Identity(), m);
    EXPECT_EQ(TMat4::FromYawPitchRoll(0, 0, 0), m);
}

TEST(Mat4Test, ProductMatchesGlm) {
    const TMat4 a = Affine();
    const TMat4 b = TMat4::FromFrustum(-1, 2, -1.5f, 1, 0.5f, 100);
    TMat4 out;
    a.Times(b, &out);
    // Both product forms are checked against glm in the same order, a·b and b·a, so the
    // multiplication order matches glm's.
    EXPECT_TRUE(Near(out, ToGlm(a) * ToGlm(b)));
    EXPECT_TRUE(Near(b.Times(a), ToGlm(b) * ToGlm(a)));
}

TEST(Mat4Test, AffineMultiplyComputesTheThreeByFourPart) {
    const TMat4 a = Affine(),
                b = TMat4::FromTransRotScale({-4, 5, 0.5f}, Euler(-10, 80, 5), {1, 1, 1});
    TMat4 out;
    // iw is seeded and expected to keep its value, so AffineMultiply must not write it.
    out.iw = 7;
    AffineMultiply(a, b, &out);
    TMat4 expected = a.Times(b);
    expected.iw = 7;
    EXPECT_TRUE(Near(out, expected));
}

TEST(Mat4Test, TransRotScaleScalesThenRotatesThenMoves) {
    const TQuat q = Euler(20, -35, 60);
    // glm's translate × rotate × scale applies to a point as scale first, then rotation, then
    // translation.
    const glm::mat4 g = glm::translate(glm::mat4(1), {1, -2, 3}) *
                        glm::mat4_cast(test::ToGlmRotation(q)) *
                        glm::scale(glm::mat4(1), {2, 0.5f, 3});
    const TMat4 m = Affine();
    EXPECT_TRUE(Near(m, g));
    TMat4 made;
    EXPECT_TRUE(Near(made.MakeTransRotScale({1, -2, 3}, q, {2, 0.5f, 3}), m));
    const glm::vec4 p = g * glm::vec4(0.5f, -7, 2, 1);
    // A point with w = 1 picks up the translation, while TimesVector, like w = 0, does not.
    EXPECT_TRUE(Near(m.TimesPoint({0.5f, -7, 2}), TVec3{p.x, p.y, p.z}));
    const glm::vec4 v = g * glm::vec4(0.5f, -7, 2, 0);
    EXPECT_TRUE(Near(m.TimesVector({0.5f, -7, 2}), TVec3{v.x, v.y, v.z}));
    // Scale reads back the scale (2, 0.5, 3) from the matrix.
    EXPECT_TRUE(Near(m.Scale(), TVec3{2, 0.5f, 3}));
}

TEST(Mat4Test, InversesMatchGlm) {
    const TMat4 m = Affine();
    EXPECT_TRUE(Near(m.Inverse(), glm::inverse(ToGlm(m))));
    EXPECT_TRUE(Near(m.Times(m.Inverse()), TMat4::Identity()));
    // The determinant is compared with that of the upper 3×3 part only.
    EXPECT_NEAR(m.Determinant(), glm::determinant(glm::mat3(ToGlm(m))), 1e-5f);
    const TMat4 rigid = TMat4::FromTransRotScale({1, -2, 3}, Euler(20, -35, 60), {1, 1, 1});
    // MyInverse is only compared on a unit-scale matrix.
    EXPECT_TRUE(Near(rigid.MyInverse(), rigid.Inverse()));
    EXPECT_TRUE(Near(m.Transpose(), glm::transpose(ToGlm(m))));
}

TEST(Mat4Test, RotationRecoversTheQuaternionOnEveryBranch) {
    // Half turns about each axis and the identity push the extraction down its different branches,
    // next to a general case.
    const TQuat cases[] = {Euler(30, 40, 50), Euler(180, 0, 0),   Euler(0, 180, 0),
                           Euler(0, 0, 180),  Euler(170, 10, -5), TQuat{}};
    for (const TQuat& q : cases) {
        TQuat out;
        TMat4::FromRotation(q).Rotation2(&out);
        EXPECT_TRUE(SameRotation(out, q));
        // Scale is taken out before the extraction.
        EXPECT_TRUE(SameRotation(TMat4::FromTransRotScale({5, 6, 7}, q, {2, 3, 4}).Rotation(), q));
    }
}

TEST(Mat4Test, EulerMatricesAgree) {
    const TVec3 cases[] = {{30, 40, 50}, {-80, 170, 10}, {0, 90, 0}, {45, 0, -30}};
    for (const TVec3& v : cases) {
        SCOPED_TRACE(v.ToString());
        // The vector stores pitch, yaw and roll, but FromYawPitchRoll takes yaw first, so y, x, z
        // are passed.
        const TMat4 m = TMat4::FromYawPitchRoll(v.y, v.x, v.z);
        TVec3 copy = v;
        EXPECT_TRUE(Near(m, TMat4::FromRotation(copy.ToQuat())));
        // The engine's yaw turns the other way round from glm's.
        EXPECT_TRUE(
            Near(m, glm::eulerAngleYXZ(glm::radians(-v.y), glm::radians(v.x), glm::radians(v.z))));
    }
    // A yaw of 90 turns +z to −x.
    EXPECT_TRUE(Near(TMat4::FromYaw(90).TimesPoint({0, 0, 1}), TVec3{-1, 0, 0}));
}

TEST(Mat4Test, YawPitchRollIsExactlyTheProductOfTheThree) {
    const TVec3 cases[] = {{30, 40, 50}, {-80, 170, 10}, {0, 90, 0},
                           {45, 0, -30}, {0, 0, 0},      {7, -3, 0}};
    for (const TVec3& v : cases)
        EXPECT_EQ(TMat4::FromYawPitchRoll(v.y, v.x, v.z),
                  TMat4::FromYaw(v.y).Times(TMat4::FromPitch(v.x)).Times(TMat4::FromRoll(v.z)))
            << v.ToString();
}

TEST(Mat4Test, DirectionBuildersPointTheChosenAxis) {
    const TVec3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {3, -4, 12}, {-1, 2, -0.5f}};
    for (const TVec3& d : dirs) {
        SCOPED_TRACE(d.ToString());
        const TVec3 unit = d.Normalize();
        // The axis argument picks which row receives the normalised direction: 1 for I, 2 for J, 3
        // for K, which is also what the vector's ToMat4 gives.
        EXPECT_TRUE(Near(TMat4::FromDir(d, 3).K(), unit));
        EXPECT_TRUE(Near(d.ToMat4(), TMat4::FromDir(d, 3)));
        EXPECT_TRUE(Near(TMat4::FromDir(d, 1).I(), unit));
        EXPECT_TRUE(Near(TMat4::FromDir(d, 2).J(), unit));
        for (int axis = 1; axis <= 3; ++axis)
            EXPECT_NEAR(TMat4::FromDir(d, axis).Determinant(), 1, 1e-5f);
        TMat4 out = TMat4::FromTranslation({4, 5, 6});
        TMat4::FromDirection(d, {0, 1, 0}, &out);
        EXPECT_TRUE(Near(out.K(), unit));
        EXPECT_NEAR(out.I().y, 0, 1e-6f);
        EXPECT_NEAR(out.Determinant(), 1, 1e-5f);
        EXPECT_EQ(out.Translation(), (TVec3{4, 5, 6}));
    }
}

TEST(Mat4Test, NormalsAndPlanesStayPerpendicular) {
    const TMat4 m = Affine();
    const TPlane plane = TPlane::FromTriangle({1, 0, 0}, {0, 2, 0}, {0, 0, 3});
    const TVec3 a = m.TimesPoint({1, 0, 0}), b = m.TimesPoint({0, 2, 0}),
                c = m.TimesPoint({0, 0, 3});
    // Under the non-uniform scale a plain direction transform would not stay perpendicular to the
    // moved edges, so TimesNormal is checked against both of them.
    const TVec3 n = m.TimesNormal(plane.Normal());
    EXPECT_NEAR(n.Dot(b.Minus(a)), 0, 1e-5f);
    EXPECT_NEAR(n.Dot(c.Minus(a)), 0, 1e-5f);
    // The moved plane has a unit normal and still holds all three moved points.
    const TPlane moved = m.TimesPlane(plane);
    EXPECT_NEAR(moved.Normal().Length(), 1, 1e-6f);
    for (const TVec3& p : {a, b, c})
        EXPECT_NEAR(moved.DistanceToPoint(p), 0, 1e-5f);
    const TLine line = m.TimesLine(TLine::FromEndPoints({1, 0, 0}, {0, 2, 0}));
    EXPECT_TRUE(Near(line.Origin(), a));
    EXPECT_TRUE(Near(line.EndPoint(), b));
}

TEST(Mat4Test, ProjectionsMatchGlmLeftHanded) {
    // LH_NO is glm's left-handed form with depth mapped to −1 to 1, the convention these builders
    // are checked against.
    EXPECT_TRUE(Near(TMat4::FromOrtho(-2, 3, -1, 4, 0.5f, 50),
                     glm::orthoLH_NO(-2.f, 3.f, -1.f, 4.f, 0.5f, 50.f)));
    EXPECT_TRUE(Near(TMat4::FromFrustum(-2, 3, -1, 4, 0.5f, 50),
                     glm::frustumLH_NO(-2.f, 3.f, -1.f, 4.f, 0.5f, 50.f)));
}

TEST(Mat4Test, RowsAndParts) {
    const TMat4 m = Affine();
    // The translation sits in row 3 with a 1 at its end; rows outside 0 to 3 give an empty result.
    EXPECT_EQ(m.GetRow(3), (TVec4{1, -2, 3, 1}));
    EXPECT_EQ(m.GetRow(0)->xyz(), m.I());
    EXPECT_FALSE(m.GetRow(4));
    EXPECT_FALSE(m.GetRow(-1));
    // ToMat3 drops the translation, and writing tx, ty, tz back restores m exactly.
    TMat4 back = m.ToMat3().ToMat4();
    back.tx = 1, back.ty = -2, back.tz = 3;
    EXPECT_EQ(back, m);
    // Normalize makes every axis unit length and keeps the translation.
    const TMat4 n = m.Normalize();
    EXPECT_TRUE(Near(n.Scale(), TVec3{1, 1, 1}));
    EXPECT_EQ(n.Translation(), m.Translation());
    TMat4 flat = m;
    flat.jx = flat.jy = flat.jz = 0;
    // A zero J row stays zero after SelfNormalize instead of being divided by zero.
    EXPECT_EQ(flat.SelfNormalize().J(), TVec3{});
    EXPECT_EQ(TMat4::FromScale({2, 3, 4}).TimesPoint({1, 1, 1}), (TVec3{2, 3, 4}));
}

} // namespace
} // namespace vantor
