// Bodies under gravity, forces and spin, and the hand-over of matrices
// between the entity and the library.
#include "physics/body_fixture.h"

#include <cmath>

namespace vantor::test {
namespace {

TEST_F(BodyTest, SphereDroppedOnABoxRestsAtItsRadius) {
    Collisions(1, 1, 1);
    Floor();
    TBody* ball = Dynamic(CreateBodySphere(0.5f), {0, 5, 0});
    Run(120);
    // A sphere of radius 0.5 rests with its centre 0.5 above the floor top.
    EXPECT_NEAR(ball->GetPosition(1).y, 0.5f, 0.02f);
}

TEST_F(BodyTest, StackOfTenBoxesSettlesAndSleeps) {
    Collisions(1, 1, 1);
    Floor();
    std::vector<TBody*> boxes;
    for (int i = 0; i < 10; ++i)
        boxes.push_back(Dynamic(CreateBodyBox(1, 1, 1), {0, 0.5f + 1.001f * float(i), 0}));
    Run(600);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(boxes[i]->GetPosition(1).y, 0.5f + float(i), 0.05f);
        EXPECT_NEAR(boxes[i]->GetPosition(1).x, 0, 0.15f);
        // After 600 updates, 10 s, each box has settled at 0.5 + i within 0.15 of the axis, and
        // has gone to sleep.
        EXPECT_EQ(BodyActive(boxes[i]), 0);
    }
}

TEST_F(BodyTest, OmegaOfNinetyDegreesTurnsAQuarterInOneSecond) {
    TBody* body = CreateBodyBox(1, 2, 3);
    body->SetMass(1);
    body->SetGravityMode(0);
    // Gravity and damping are both off, so the spin stays at 90 a second and 60 steps of 1/60 s
    // make a quarter turn.
    body->SetDamping(0, 0);
    body->SetOmega({0, 90, 0}, 1);
    Run(60);
    EXPECT_NEAR(body->GetOmega(1).y, 90, 0.5f);
    // The body's +X has turned onto world -Z.
    const TVec3 x = TFormVector({1, 0, 0}, &body->mat, nullptr);
    // atan2(-z, x) measures the turn from +X towards -Z: after a quarter turn x is (0, 0, -1), and
    // atan2(1, 0) gives 90.
    const float turned = std::atan2(-x.z, x.x) * 180 / 3.14159265f;
    EXPECT_NEAR(turned, 90, 1);
}

TEST_F(BodyTest, ForceInOwnSpaceFollowsTheBodysTurn) {
    for (int global : {0, 1}) {
        SCOPED_TRACE(global);
        TBody* body = CreateBodySphere(0.5f);
        body->SetMass(1);
        body->SetGravityMode(0);
        body->SetRotationf(0, 90, 0);
        // After a 90° yaw, the body's own +X has a z of magnitude 1, while the world's +X has z 0.
        const TVec3 want = global ? TVec3{1, 0, 0} : TFormVector({1, 0, 0}, &body->mat, nullptr);
        ASSERT_NEAR(std::fabs(want.z), float(1 - global), 1e-4f);
        // A force of 60 for one step of 1/60 s on a mass of 1 adds a speed of 1 along the chosen
        // axis.
        body->AddForce({60, 0, 0}, global);
        Run(1);
        const TVec3 v = body->GetVelocity(1);
        EXPECT_NEAR(v.x, want.x, 0.01f);
        EXPECT_NEAR(v.z, want.z, 0.01f);
        body->Free();
    }
}

TEST_F(BodyTest, FixThenResetReturnsWithMotionCleared) {
    TBody* body = Dynamic(CreateBodySphere(0.5f), {1, 5, 2});
    // Fix stores the current position, so the body can fall more than a unit and still return
    // there.
    body->Fix();
    Run(30);
    ASSERT_LT(body->GetPosition(1).y, 4);
    body->Reset();
    EXPECT_EQ(body->GetPosition(1), (TVec3{1, 5, 2}));
    EXPECT_EQ(body->GetVelocity(1), TVec3{});
    Run(1);
    // One step after the reset, the body has barely moved from 5.
    EXPECT_NEAR(body->GetPosition(1).y, 5, 0.01f);
}

TEST_F(BodyTest, MovingTheEntityBetweenStepsMovesTheBody) {
    TBody* body = Dynamic(CreateBodySphere(0.5f), {0, 5, 0});
    body->SetGravityMode(0);
    Run(2);
    body->SetPositionf(3, 7, -1);
    // Setting the entity's position between steps writes it straight into the library body.
    EXPECT_EQ(body->PhysicsBody()->Matrix().Translation(), (TVec3{3, 7, -1}));
    Run(1);
    EXPECT_NEAR(body->GetPosition(1).x, 3, 1e-4f);
    EXPECT_NEAR(body->GetPosition(1).y, 7, 1e-4f);
}

TEST_F(BodyTest, BecomingDynamicStartsFromTheEntity) {
    TBody* body = CreateBodyBox(1, 1, 1);
    body->SetPositionf(0, 10, 0);
    // The box gets its mass after being placed, so it starts falling from the entity's position, y
    // = 10.
    SetBodyMass(body, 0.5f);
    Run(1);
    EXPECT_LT(body->GetPosition(1).y, 10);
    // One step of falling moves it less than 0.1.
    EXPECT_GT(body->GetPosition(1).y, 9.9f);
    EXPECT_FLOAT_EQ(GetBodyMass(body), 0.5f);
}

TEST_F(BodyTest, FrozenBodyWaitsUntilUnfrozen) {
    TBody* body = Dynamic(CreateBodySphere(0.5f), {0, 5, 0});
    FreezeBody(body);
    Run(30);
    // A frozen body keeps its height exactly for thirty updates.
    EXPECT_EQ(body->GetPosition(1).y, 5);
    EXPECT_EQ(BodyFrozen(body), 1);
    UnfreezeBody(body);
    Run(30);
    EXPECT_LT(body->GetPosition(1).y, 4.5f);
}

TEST_F(BodyTest, HiddenBodyGetsNoGravity) {
    TBody* body = Dynamic(CreateBodySphere(0.5f), {0, 5, 0});
    body->Hide();
    Run(30);
    // The library matrix is checked so the hidden entity's own state does not hide a fall.
    EXPECT_NEAR(body->PhysicsBody()->Matrix().Translation().y, 5, 1e-4f);
}

TEST_F(BodyTest, ConeRestsOnItsBase) {
    // Its centre of mass lies a quarter of its height above the base: a
    // cone balanced on its middle would tip.
    Collisions(1, 1, 1);
    Floor();
    TBody* cone = Dynamic(CreateBodyCone(0.5f, 2), {0, 1.01f, 0});
    // The cone has height 2 and rests with its origin at y = 1, so the base is 1 below the origin
    // and the centre of mass sits 0.5 above the base, at -0.5.
    EXPECT_NEAR(cone->centerofmass.y, -0.5f, 0.02f);
    Run(180);
    EXPECT_NEAR(cone->GetPosition(1).y, 1, 0.01f);
    // The cone's up axis stays vertical, so it has not tipped.
    EXPECT_NEAR(TFormVector({0, 1, 0}, &cone->mat, nullptr).y, 1, 0.01f);
}

TEST_F(BodyTest, ScaledEntityScalesItsBody) {
    Collisions(1, 1, 1);
    Floor();
    TBody* ball = CreateBodySphere(0.5f);
    // Scale 2 makes the radius 1, so the ball rests at y = 1.
    ball->SetScalef(2, 2, 2);
    Dynamic(ball, {0, 3, 0});
    Run(120);
    EXPECT_NEAR(ball->GetPosition(1).y, 1, 0.03f);
}

} // namespace
} // namespace vantor::test
