/*
 * Checks the engine's Euler and quaternion conversions against its own matrix builders and against
 * glm as an independent reference. Euler triples are pitch, yaw and roll in degrees. Cases go
 * through ToQuat, FromRotation or FromYawPitchRoll and compare the moved point or the resulting
 * quaternion with Near or SameRotation from math_expect.h. Where glm takes part, its quaternions
 * are built with w first and read back through Quat(x, y, z, w). The tests share no state.
 */
#include "math_expect.h"

#include <cmath>

namespace vantor {
namespace {

using test::Near;
using test::SameRotation;

// One expected turn: the point from, rotated by the Euler angles in rotation, must land on to.
struct TurnCase {
    TVec3 rotation; // pitch, yaw, roll
    TVec3 from, to;
};

// Each axis alone, then pairs that tell the order of application apart.
const TurnCase kTurns[] = {
    {{0, 90, 0}, {0, 0, 1}, {-1, 0, 0}},  {{0, 90, 0}, {1, 0, 0}, {0, 0, 1}},
    {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}},
    {{90, 90, 0}, {0, 1, 0}, {-1, 0, 0}}, // pitch before yaw
    {{0, 90, 90}, {0, 1, 0}, {0, 0, -1}}, // roll before yaw
    {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // roll before pitch
};

// The quaternion route through FromRotation and the direct FromYawPitchRoll must agree on every
// case; FromYawPitchRoll takes yaw first, so the vector's y goes in before x.
TEST(EulerTest, TurnsAsDocumentedThroughQuaternionAndMatrix) {
    for (const auto& c : kTurns) {
        SCOPED_TRACE(c.rotation.ToString());
        // A mutable copy, since ToQuat rewrites its vector (see the next test) and c is const.
        TVec3 v = c.rotation;
        EXPECT_TRUE(Near(TMat4::FromRotation(v.ToQuat()).TimesPoint(c.from), c.to));
        const TMat4 m = TMat4::FromYawPitchRoll(c.rotation.y, c.rotation.x, c.rotation.z);
        EXPECT_TRUE(Near(m.TimesPoint(c.from), c.to));
    }
}

TEST(EulerTest, ToQuatWrapsTheVectorInPlace) {
    // 370 and -370 are one full turn past 10 and -10, so ToQuat must bring them back into range
    // and still give the quaternion of the small angles.
    TVec3 v{370, 0, -370};
    const TQuat q = v.ToQuat();
    EXPECT_EQ(v, (TVec3{10, 0, -10}));
    TVec3 small{10, 0, -10};
    EXPECT_TRUE(Near(q, small.ToQuat()));
}

TEST(EulerTest, QuaternionIsRollThenPitchThenYaw) {
    TVec3 v{30, 40, 50};
    TVec3 p{30, 0, 0}, y{0, 40, 0}, r{0, 0, 50};
    // Under the left-first rule of Times checked below, the product r·p·y applies roll first, then
    // pitch, then yaw.
    EXPECT_TRUE(Near(v.ToQuat(), r.ToQuat().Times(p.ToQuat()).Times(y.ToQuat())));
}

TEST(EulerTest, RoundTripsThroughQuaternion) {
    const TVec3 cases[] = {
        {30, 40, 50}, {-45, 170, -120}, {10, -80, 0}, {0, 0, 0}, {89, -179, 179}};
    for (TVec3 v : cases) {
        const TVec3 original = v;
        // The 2e-3 degree tolerance covers float rounding in the inverse trigonometry; {89, -179,
        // 179} lies near the pole and near the wrap at 180.
        EXPECT_TRUE(Near(v.ToQuat().ToEuler(), original, 2e-3f));
        // The static FromEuler and FromQuat must give the same results as the member ToQuat and
        // ToEuler.
        EXPECT_TRUE(Near(TVec3::FromQuat(TQuat::FromEuler(original)), original, 2e-3f));
    }
}

// Yaw and roll merge at the pole; only the pitch is sure to come back.
TEST(EulerTest, PitchOfNinetyComesBackWithoutNaN) {
    // Both poles, with yaw or roll also set, show that the merged angles do not spoil the pitch.
    for (TVec3 v : {TVec3{90, 0, 0}, TVec3{90, 30, 0}, TVec3{-90, 0, 20}}) {
        const TQuat q = v.ToQuat();
        TVec3 e;
        q.ToEuler(&e);
        EXPECT_FALSE(std::isnan(e.x) || std::isnan(e.y) || std::isnan(e.z)) << e.ToString();
        // asin is steep at 1: a float rounding step of the sine is 0.02 degrees there.
        EXPECT_NEAR(e.x, v.x, 0.05f);
    }
}

TEST(QuatTest, ProductAppliesLeftFirstAndIsHamilton) {
    TVec3 a{10, 20, 30}, b{-40, 50, 60};
    const TQuat q1 = a.ToQuat(), q2 = b.ToQuat();
    TQuat out;
    // out is q1 followed by q2: its matrix equals FromRotation(q2).Times(FromRotation(q1)).
    q1.Times(q2, &out);
    EXPECT_TRUE(
        Near(TMat4::FromRotation(out), TMat4::FromRotation(q2).Times(TMat4::FromRotation(q1))));
    // glm's operator* is the Hamilton product, so the engine's out must match it component by
    // component.
    const glm::quat g = glm::quat(q1.w, q1.x, q1.y, q1.z) * glm::quat(q2.w, q2.x, q2.y, q2.z);
    EXPECT_TRUE(Near(out, Quat(g.x, g.y, g.z, g.w)));
}

TEST(QuatTest, MatrixMatchesGlmOfTheConjugate) {
    TVec3 v{25, -70, 130};
    const TQuat q = v.ToQuat();
    // ToGlmRotation hands glm the conjugate, since FromRotation holds the matrix of q's conjugate;
    // the two matrices must agree to kTol.
    EXPECT_TRUE(Near(TMat4::FromRotation(q), glm::mat4_cast(test::ToGlmRotation(q))));
}

TEST(QuatTest, InverseUndoesAUnitRotation) {
    TVec3 v{25, -70, 130};
    const TQuat q = v.ToQuat();
    // TQuat{} is the identity (0, 0, 0, 1), and IsNull is true for it, not just for all-zero
    // components.
    EXPECT_TRUE(Near(q.Times(q.Inverse()), TQuat{}));
    EXPECT_TRUE(TQuat{}.IsNull());
    EXPECT_FALSE(q.IsNull());
}

TEST(QuatTest, SlerpWithItselfOrItsNegationGivesItself) {
    TVec3 v{30, 40, 50};
    const TQuat q = v.ToQuat();
    // -q is the same rotation, so slerp toward it must stay at q for every t rather than swing the
    // long way.
    const TQuat neg{-q.x, -q.y, -q.z, -q.w};
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        EXPECT_TRUE(Near(q.Slerp(q, t), q)) << t;
        EXPECT_TRUE(Near(q.Slerp(neg, t), q)) << t;
    }
}

TEST(QuatTest, SlerpMatchesGlmOnBothArcs) {
    TVec3 a{10, 20, 30}, b{-60, 100, 15};
    const TQuat q1 = a.ToQuat(), q2 = b.ToQuat();
    const TQuat q2neg{-q2.x, -q2.y, -q2.z, -q2.w};
    const glm::quat g1(q1.w, q1.x, q1.y, q1.z);
    // The target is q2 and then its negation, and each arc is compared with glm::slerp at the same
    // t.
    for (const TQuat& target : {q2, q2neg}) {
        const glm::quat g2(target.w, target.x, target.y, target.z);
        for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
            const glm::quat g = glm::slerp(g1, g2, t);
            TQuat out;
            q1.Slerp(target, t, &out);
            EXPECT_TRUE(Near(out, Quat(g.x, g.y, g.z, g.w))) << t;
        }
    }
}

TEST(QuatTest, AngleAxisBothWays) {
    // FromAngleAxis takes degrees, so 90 about +Y is the same as yaw 90.
    const TQuat q = TQuat::FromAngleAxis(90, {0, 1, 0});
    TVec3 yaw{0, 90, 0};
    EXPECT_TRUE(Near(q, yaw.ToQuat()));
    // Seeded with -1 so the check shows that ToAngleAxis really writes the angle.
    float angle = -1;
    TVec3 axis;
    q.ToAngleAxis(&angle, &axis);
    EXPECT_NEAR(angle, 90, 1e-4f);
    EXPECT_TRUE(Near(axis, TVec3{0, 1, 0}));
    // The identity has no defined axis; ToAngleAxis must report angle 0 and a zero axis.
    TQuat{}.ToAngleAxis(&angle, &axis);
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(axis, TVec3{});
}

TEST(QuatTest, AverageOmegaIsTheShortTurnPerTime) {
    TVec3 e{10, 20, 30};
    const TQuat start = e.ToQuat();
    const TVec3 axis = Normalize({1, 2, 3});
    // end is start followed by a 40 degree turn about axis, by the left-first order of Times.
    const TQuat end = start.Times(TQuat::FromAngleAxis(40, axis));
    const TQuat endNeg{-end.x, -end.y, -end.z, -end.w};
    struct Case {
        TQuat from, to;
        float dt;
        TVec3 omega;
    } cases[] = {
        {TQuat{}, TQuat::FromAngleAxis(30, {0, 1, 0}), 2, {0, 15, 0}},
        {start, end, 4, axis.Scale(10)},
        {start, endNeg, 4, axis.Scale(10)},
        {TQuat{}, TQuat::FromAngleAxis(350, {0, 1, 0}), 2, {0, -5, 0}}, // the short way round
        {start, start, 1, {0, 0, 0}},
    };
    // Omega is the turn angle divided by dt, along the axis: 30 degrees in 2 gives 15 about Y; 40
    // degrees in 4 gives 10 along axis, and so does the negated end. 350 degrees is the short turn
    // -10, so in 2 it gives -5.
    for (const auto& c : cases)
        EXPECT_TRUE(Near(c.from.CalcAverageOmega(c.to, c.dt), c.omega, 2e-3f)) << c.to.ToString();
}

TEST(QuatTest, YawPitchRollMatchToEuler) {
    TVec3 v{30, 40, 50};
    const TQuat q = v.ToQuat();
    const TVec3 e = q.ToEuler();
    // Pitch, Yaw and Roll must each equal one component of ToEuler exactly, and normalizing a unit
    // quaternion must leave it unchanged.
    EXPECT_FLOAT_EQ(q.Pitch(), e.x);
    EXPECT_FLOAT_EQ(q.Yaw(), e.y);
    EXPECT_FLOAT_EQ(q.Roll(), e.z);
    EXPECT_TRUE(Near(q.Normalize(), q));
}

} // namespace
} // namespace vantor
