// Stepping: the reference drop, the engine's force plumbing and the list of
// bodies moved by the steps.
#include "physics/physics_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantor::test {
namespace {

TEST(PhysicsStep, DroppedSphereFollowsTheReferenceCurve) {
    PhysicsScene scene;
    TPhysicsBody& sphere = scene.AddSphere({0, 5, 0});
    // Gravity reaches the body only as the engine's own force: gravity × mass.
    scene.world.SetGravity({0, -9.81f, 0});
    struct Sample {
        int step;
        float prev, next;
    };
    // One exact step per call, so after step n the previous matrix holds the
    // height after step n − 1: the reference numbers.
    const Sample samples[] = {{30, 3.8146f, 3.7329f}, {60, 0.4972f, 0.4977f}, {120, 0.5f, 0.5f}};
    int done = 0;
    for (const Sample& s : samples) {
        scene.Run(s.step - done);
        done = s.step;
        SCOPED_TRACE(s.step);
        EXPECT_NEAR(sphere.NextMatrix().ty, s.next, 1e-4);
        EXPECT_NEAR(sphere.Matrix().ty, s.next, 1e-4);
        EXPECT_NEAR(sphere.PrevMatrix().ty, s.prev, 1e-4);
    }
    EXPECT_EQ(scene.world.Steps(), 120);
}

TEST(PhysicsStep, ForceAndTorqueInDegreesActForOneStepThenClear) {
    PhysicsScene scene;
    TPhysicsBody& sphere = scene.AddSphere({0, 5, 0}, 2);
    sphere.SetGravityMode(false);
    sphere.AddForce({3, 0, 0});
    sphere.AddForce({3, 0, 0});
    // Sphere inertia 2/5 · 2 · 0.25 = 0.2: 12 degree units give 1°/s in a step.
    sphere.AddTorque({0, 12, 0});
    scene.Run(1);
    EXPECT_NEAR(sphere.Velocity().x, 6.f / 2 / 60, 1e-6);
    EXPECT_NEAR(sphere.Omega().y, 3.14159265f / 180, 1e-6);
    EXPECT_EQ(sphere.Force(), TVec3{});
    EXPECT_EQ(sphere.Torque(), TVec3{});
    scene.Run(1);
    EXPECT_NEAR(sphere.Velocity().x, 0.05f, 1e-6);
}

TEST(PhysicsStep, GravityIsWeightedByMassAndCanBeCancelled) {
    PhysicsScene scene;
    TPhysicsBody& floating = scene.AddSphere({0, 5, 0}, 3);
    floating.SetForce({0, 9.81f * 3, 0});
    TPhysicsBody& falling = scene.AddSphere({5, 5, 0}, 3);
    scene.Run(1);
    EXPECT_NEAR(floating.Matrix().ty, 5, 1e-6);
    EXPECT_NEAR(falling.Velocity().y, -9.81f / 60, 1e-5);
}

TEST(PhysicsStep, HiddenBodyKeepsItsVelocityAndGatheredForce) {
    PhysicsScene scene;
    TPhysicsBody& sphere = scene.AddSphere({0, 5, 0});
    sphere.SetHidden(true);
    sphere.SetVelocity({1, 0, 0});
    sphere.AddForce({0, 100, 0});
    scene.Run(6);
    EXPECT_NEAR(sphere.Matrix().tx, 0.1f, 1e-5);
    EXPECT_NEAR(sphere.Matrix().ty, 5, 1e-6);
    EXPECT_EQ(sphere.Force(), (TVec3{0, 100, 0}));
    sphere.SetHidden(false);
    scene.Run(1);
    EXPECT_EQ(sphere.Force(), TVec3{});
    EXPECT_GT(sphere.Velocity().y, 0);
}

TEST(PhysicsStep, MovedBodiesAreListedOnceWithOldAndNewMatrix) {
    PhysicsScene scene;
    TPhysicsBody& a = scene.AddSphere({0, 5, 0});
    TPhysicsBody& b = scene.AddSphere({3, 5, 0});
    scene.Run(1);
    const TMat4 afterFirst = a.Matrix();
    scene.Run(1);
    auto listed = scene.world.ActiveBodies();
    ASSERT_EQ(listed.size(), 2u); // the static ground never moves
    EXPECT_EQ(std::count(listed.begin(), listed.end(), &a), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), &b), 1);
    EXPECT_EQ(a.PrevMatrix(), afterFirst);
    EXPECT_EQ(a.NextMatrix(), a.Matrix());
    EXPECT_LT(a.NextMatrix().ty, a.PrevMatrix().ty);

    scene.world.ClearActiveBodies();
    EXPECT_TRUE(scene.world.ActiveBodies().empty());
    scene.bodies.erase(scene.bodies.begin() + 2); // b leaves while listed
    scene.Run(1);
    EXPECT_EQ(scene.world.ActiveBodies(), std::vector<TPhysicsBody*>{&a});
}

TEST(PhysicsStep, PlacingByHandResetsBothMatricesAndWakesTheBody) {
    PhysicsScene scene;
    TPhysicsBody& sphere = scene.AddSphere({0, 0.5f, 0});
    scene.Run(200);
    ASSERT_FALSE(sphere.Active());
    // Scale is dropped for the library but kept in the engine's matrices.
    TMat4 placed = TMat4::FromScale({2, 2, 2});
    placed.ty = 3;
    sphere.SetMatrix(placed);
    EXPECT_EQ(sphere.PrevMatrix(), placed);
    EXPECT_EQ(sphere.NextMatrix(), placed);
    EXPECT_NEAR(sphere.Matrix().jy, 1, 1e-6);
    EXPECT_TRUE(sphere.Active());
    scene.world.InvalidateCache();
    scene.Run(1);
    EXPECT_LT(sphere.Matrix().ty, 3);
}

TEST(PhysicsStep, BodyOutlivingItsWorldIsDetached) {
    auto world = std::make_unique<TPhysicsWorld>(100);
    TPhysicsBody body(*world, TPhysicsShape::CreateSphere(1));
    body.SetMass(1);
    world->Step();
    world.reset();
    EXPECT_EQ(body.World(), nullptr);
    body.SetMatrix(TMat4::Identity());
    body.SetMass(2);
    EXPECT_EQ(body.Mass(), 2);
}

} // namespace
} // namespace vantor::test
