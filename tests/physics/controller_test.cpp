// Controllers in scenes built here; expected values worked out by hand, per
// step of 1/60 s.
#include "physics/controller.h"

#include "body_fixture.h"
#include "scene/entity_api.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace vantor::test {
namespace {

// kGravityStep is the speed gravity adds in one step, about 0.1635.
constexpr float kStep = 1.f / 60;
constexpr float kGravityStep = 9.81f / 60;

class ControllerTest : public BodyTest {
  protected:
    void SetUp() override {
        BodyTest::SetUp();
        // Type 1 against type 1 collides in every test.
        Collisions(1, 1, 1);
    }
    // The controller, standing at p with mass 1.
    TController* Walker(const TVec3& p = {}) {
        // Height 1.8, radius 0.4, step 0.5, slope 45.
        TController* c = CreateController(1.8f, 0.4f, 0.5f, 45);
        c->SetCollisionType(1);
        // Without a mass the controller neither falls nor walks, as the test below checks.
        SetBodyMass(c, 1);
        c->SetPosition(p);
        return c;
    }
    TBody* StaticBox(const TVec3& size, const TVec3& centre, float pitch = 0) {
        TBody* b = CreateBodyBox(size.x, size.y, size.z);
        // The pitch turns the box about x before it is moved to its centre.
        b->SetRotation({pitch, 0, 0});
        b->SetPosition(centre);
        b->SetCollisionType(1);
        return b;
    }
    // Walks forward (+Z) for the given steps, reaching speed at once.
    void Walk(TController* c, float speed, int steps) {
        for (int i = 0; i < steps; ++i) {
            // An acceleration of 1000 a second is about 16.7 per step, more than any speed asked
            // for here, so the speed is reached in the first step.
            UpdateController(c, 0, speed, 0, 0, 1000);
            Run(1);
        }
    }
};

TEST_F(ControllerTest, CreateSetsStepAndCrouchHeights) {
    struct Case {
        float height, radius, step, slope, crouch;
        float wantStep, wantCrouch;
    };
    for (const Case& k :
         {Case{1.8f, 0.4f, 0.5f, 45, 0, 0.51f, 0.9f}, Case{2, 0.5f, 0.3f, 30, 1.2f, 0.31f, 1.2f}}) {
        TController* c = CreateController(k.height, k.radius, k.step, k.slope, k.crouch);
        ASSERT_NE(c, nullptr);
        EXPECT_FLOAT_EQ(c->stepheight, k.wantStep);
        EXPECT_FLOAT_EQ(c->crouchheight, k.wantCrouch);
        EXPECT_FLOAT_EQ(c->maxslope, k.slope);
        EXPECT_EQ(c->GetClass(), CLASS_CONTROLLER);
        EXPECT_EQ(c->GetKey("class"), "Controller");
    }
}

TEST_F(ControllerTest, MassIsStoredAndTheLibraryBodyStaysStatic) {
    TController* c = Walker();
    SetBodyMass(c, 70);
    // A script's GetMass() must not read the library's 0 back into mass.
    EXPECT_FLOAT_EQ(c->GetMass(), 70);
    EXPECT_FLOAT_EQ(c->mass, 70);
    // The library body has mass 0 and stays static.
    EXPECT_FLOAT_EQ(c->PhysicsBody()->Mass(), 0);
}

TEST_F(ControllerTest, WithoutMassItNeitherFallsNorWalks) {
    TController* c = CreateController(1.8f, 0.4f, 0.5f, 45);
    c->SetCollisionType(1);
    c->SetPosition({0, 5, 0});
    Walk(c, 3, 30);
    // After thirty walking steps, it has moved neither down nor forward.
    EXPECT_FLOAT_EQ(c->GetPosition(1).y, 5);
    EXPECT_FLOAT_EQ(c->GetPosition(1).z, 0);
}

TEST_F(ControllerTest, AcceleratesByMaxAccelerationPerSecondUpToTheRequest) {
    struct Case {
        float maxacceleration;
        int steps;
    };
    // Each step adds maxacceleration / 60 up to 3: at 0.5 that is about 0.0083 a step, still far
    // below 3 after 12 steps; at 60 it is 1 a step, so 3 is reached at step 3 and held to step 6.
    for (const Case& k : {Case{0.5f, 12}, Case{60, 6}}) {
        Floor();
        TController* c = Walker();
        float z = 0;
        for (int n = 1; n <= k.steps; ++n) {
            UpdateController(c, 0, 3, 0, 0, k.maxacceleration);
            Run(1);
            const float want = std::min(n * k.maxacceleration / 60, 3.f);
            // The expected position sums each step's speed times 1/60.
            z += want * kStep;
            EXPECT_NEAR(c->GetVelocity(1).z, want, 1e-4f) << "step " << n;
            EXPECT_NEAR(c->GetPosition(1).z, z, 1e-4f) << "step " << n;
            EXPECT_NEAR(c->GetPosition(1).y, 0, 1e-3f);
            EXPECT_EQ(c->IsAirborne(), 0);
        }
        ClearWorld();
        // ClearWorld makes a new world, so the pointer is read again for TearDown to free the
        // right one.
        world = CurrentWorld();
    }
}

TEST_F(ControllerTest, TurnsToTheRequestedYawAndWalksAlongIt) {
    Floor();
    TController* c = Walker();
    UpdateController(c, 90, 3, 0, 0, 1000);
    Run(1);
    // With speed 1 the entity shows the step's result.
    EXPECT_NEAR(c->GetRotation(1).y, 90, 1e-3f);
    // Velocity in its own space is the requested forward 3, while in world space it has moved
    // wholly onto x, with its sign left open.
    EXPECT_NEAR(c->GetVelocity(0).z, 3, 1e-3f);
    EXPECT_NEAR(c->GetVelocity(0).x, 0, 1e-3f);
    const TVec3 v = c->GetVelocity(1);
    EXPECT_NEAR(v.z, 0, 1e-3f);
    EXPECT_NEAR(std::fabs(v.x), 3, 1e-3f);
    // One step has moved the controller by its world speed times 1/60.
    EXPECT_NEAR(c->GetPosition(1).x, v.x * kStep, 1e-4f);
    EXPECT_EQ(c->Active(), 1);
}

TEST_F(ControllerTest, AtHalfSpeedItIsDrawnBetweenItsSteps) {
    Floor();
    TController* c = Walker();
    std::vector<float> drawn;
    for (int i = 0; i < 40; ++i) {
        UpdateController(c, 0, 3, 0, 0, 1000);
        // Two updates of 0.5 make one step, so forty updates are twenty steps.
        UpdateWorld(0.5f);
        drawn.push_back(c->GetPosition(1).z);
    }
    // 20 steps of 0.05; every update draws it a little further.
    const float physics = c->PhysicsBody()->NextMatrix().Translation().z;
    // Twenty steps of 3 / 60 = 0.05 put the physics position at z = 1, and the drawn position lies
    // no more than one step behind it.
    EXPECT_NEAR(physics, 1, 1e-3f);
    EXPECT_GE(drawn.back(), physics - 0.05f - 1e-4f);
    EXPECT_LE(drawn.back(), physics + 1e-4f);
    // From the fifth update on, every drawn position is ahead of the one before.
    for (size_t i = 4; i < drawn.size(); ++i)
        EXPECT_GT(drawn[i], drawn[i - 1]) << i;
}

TEST_F(ControllerTest, WalksUpA40DegreeRampButNotA50DegreeOne) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case& k : {Case{40, true}, Case{50, false}}) {
        Floor();
        // An 8 m ramp rising along +Z from z = 2.
        const float a = k.degrees * std::numbers::pi_v<float> / 180;
        const float len = 8, thick = 0.2f;
        // The centre is placed half a length along the slope and half the thickness below the top
        // face, so the top face starts at y = 0, z = 2.
        const TVec3 centre{0, len / 2 * std::sin(a) - thick / 2 * std::cos(a),
                           2 + len / 2 * std::cos(a) + thick / 2 * std::sin(a)};
        // The negative pitch tilts the box to rise along +Z; 40° is under the 45 allowed, 50° is
        // over it.
        StaticBox({6, thick, len}, centre, -k.degrees);
        TController* c = Walker();
        Walk(c, 3, 120);
        const TVec3 p = c->GetPosition(1);
        if (k.climbs) {
            EXPECT_GT(p.z, 5);
            // Standing on the ramp: the uphill rim touches it.
            EXPECT_NEAR(p.y, (p.z + 0.4f - 2) * std::tan(a), 0.1f);
        } else {
            // On the 50° ramp it stays on the floor, short of where the ramp starts.
            EXPECT_LT(p.z, 2.f);
            EXPECT_LT(p.y, 0.1f);
        }
        ClearWorld();
        world = CurrentWorld();
    }
}

TEST_F(ControllerTest, ClimbsLedgesUpToItsStepHeight) {
    struct Case {
        float ledge;
        bool climbs;
    };
    for (const Case& k : {Case{0.5f, true}, Case{0.6f, false}}) {
        Floor();
        // The ledge's front face is at z = 4.5 - 3 = 1.5; the step height of 0.51 lets 0.5 through
        // but not 0.6.
        StaticBox({6, k.ledge, 6}, {0, k.ledge / 2, 4.5f});
        TController* c = Walker();
        Walk(c, 2, 90);
        const TVec3 p = c->GetPosition(1);
        if (k.climbs) {
            EXPECT_NEAR(p.y, k.ledge, 0.02f) << k.ledge;
            EXPECT_GT(p.z, 2.5f) << k.ledge;
        } else {
            EXPECT_NEAR(p.y, 0, 0.02f) << k.ledge;
            // Blocked, the controller's centre stops one radius, 0.4, short of the face at 1.5.
            EXPECT_LT(p.z, 1.5f - 0.4f + 0.02f) << k.ledge;
        }
        ClearWorld();
        world = CurrentWorld();
    }
}

TEST_F(ControllerTest, StandingUpUnderALowCeilingStaysCrouchedAndRetries) {
    Floor();
    // A crouch height of 0.9 fits under 1.2, a standing height of 1.8 does not.
    TBody* ceiling = StaticBox({4, 0.5f, 4}, {0, 1.45f, 0}); // underside at 1.2
    TController* c = Walker();
    // The last argument is 1 here and 0 in the loop below; the controller stays crouched until the
    // ceiling is gone.
    UpdateController(c, 0, 0, 0, 0, 0.5f, 1, 1);
    Run(10);
    ASSERT_EQ(c->IsCrouched(), 1);
    const TPhysicsBody* crouched = c->PhysicsBody();
    for (int i = 0; i < 3; ++i) {
        UpdateController(c, 0, 0, 0, 0, 0.5f, 1, 0);
        Run(1);
        EXPECT_EQ(c->IsCrouched(), 1);
        EXPECT_EQ(c->crouchcollisionoccured, 1);
        // The crouched body is kept, not rebuilt at every try.
        EXPECT_EQ(c->PhysicsBody(), crouched);
    }
    ceiling->Free();
    // With the ceiling freed, this call alone stands it up, without any step.
    UpdateController(c, 0, 0, 0, 0, 0.5f, 1, 0);
    EXPECT_EQ(c->IsCrouched(), 0);
    EXPECT_EQ(c->crouchcollisionoccured, 0);
}

TEST_F(ControllerTest, RidesAMovingPlatformAndKeepsItsSpeedFadingAfterward) {
    Floor();
    // Heavy, weightless and 0.2 above the floor: only the controller touches it.
    TBody* platform = Dynamic(CreateBodyBox(8, 0.2f, 8), {0, 0.3f, 0}, 1, 1000);
    SetBodyGravityMode(platform, 0);
    TController* c = Walker({0, 0.4f, 0});
    for (int i = 0; i < 30; ++i) {
        // The platform's speed is set again before every update.
        SetBodyVelocity(platform, {2, 0, 0});
        UpdateController(c, 0, 0, 0, 0, 1000);
        Run(1);
    }
    EXPECT_NEAR(c->groundvelocity.x, 2, 1e-3f);
    EXPECT_NEAR(c->GetVelocity(1).x, 2, 1e-2f);
    EXPECT_NEAR(c->GetPosition(1).x, platform->GetPosition(1).x, 0.1f);
    EXPECT_NEAR(c->GetPosition(1).y, 0.4f, 1e-2f);
    HideEntity(platform);
    const float left = c->groundvelocity.x;
    // Once the platform is hidden, the ground speed drops by 0.1 each step: 1.9, 1.8 and so on.
    for (int n = 1; n <= 5; ++n) {
        UpdateController(c, 0, 0, 0, 0, 1000);
        Run(1);
        EXPECT_NEAR(c->groundvelocity.x, left - 0.1f * n, 1e-4f) << "step " << n;
    }
}

TEST_F(ControllerTest, OnlyTheLargestJumpBeforeAStepCounts) {
    // Two jump requests come before one step, in both orders; whichever order they come in, only 5
    // counts.
    for (const auto& jumps : {std::pair{5.f, 3.f}, std::pair{3.f, 5.f}}) {
        Floor();
        TController* c = Walker();
        Run(2);
        UpdateController(c, 0, 0, 0, jumps.first);
        UpdateController(c, 0, 0, 0, jumps.second);
        Run(1);
        // After the step the upward speed is 5 less one step of gravity, and the jump input has
        // been cleared.
        EXPECT_NEAR(c->GetVelocity(1).y, 5 - kGravityStep, 1e-3f);
        EXPECT_EQ(c->IsAirborne(), 1);
        EXPECT_EQ(c->moveinput.y, 0);
        Run(1);
        EXPECT_NEAR(c->GetVelocity(1).y, 5 - 2 * kGravityStep, 1e-3f);
        ClearWorld();
        world = CurrentWorld();
    }
}

TEST_F(ControllerTest, PushesDynamicBodiesAwayWithItsMass) {
    Floor();
    // The crate starts 1.5 ahead; a controller of mass 5 pushes it past 1.8 while still walking on
    // itself.
    TBody* crate = Dynamic(CreateBodyBox(1, 1, 1), {0, 0.5f, 1.5f}, 1, 1);
    TController* c = Walker();
    SetBodyMass(c, 5);
    Walk(c, 2, 60);
    EXPECT_GT(crate->GetPosition(1).z, 1.8f);
    EXPECT_GT(c->GetPosition(1).z, 0.5f);
}

TEST_F(ControllerTest, PressedAgainstAWallItStaysGroundedAndSlidesAlong) {
    Floor();
    // The wall's face is at x = 1, on the side the controller pushes towards.
    StaticBox({1, 3, 20}, {1.5f, 1.5f, 0}); // face at x = 1
    TController* c = Walker();
    for (int i = 0; i < 90; ++i) {
        // Forward along the wall while pushing into it.
        UpdateController(c, 0, 2, 2, 0, 1000);
        Run(1);
        EXPECT_EQ(c->IsAirborne(), 0) << i;
        EXPECT_NEAR(c->GetPosition(1).y, 0, 0.01f) << i;
    }
    // It ends one radius from the face, and has still moved more than 2.5 along the wall.
    EXPECT_NEAR(c->GetPosition(1).x, 1 - 0.4f, 0.02f);
    EXPECT_GT(c->GetPosition(1).z, 2.5f);
}

TEST_F(ControllerTest, StepModeZeroBodiesAreNeverStoodOn) {
    for (int stepmode : {1, 0}) {
        Floor();
        // A step 0.3 high with its front at z = 1.5, under the step height.
        TBody* step = StaticBox({6, 0.3f, 6}, {0, 0.15f, 4.5f});
        SetBodyStepMode(step, stepmode);
        TController* c = Walker();
        Walk(c, 2, 90);
        const TVec3 p = c->GetPosition(1);
        // Step mode 1 lets it stand on top at 0.3; with mode 0 it stays on the floor, blocked one
        // radius short of the front.
        EXPECT_NEAR(p.y, stepmode ? 0.3f : 0, 0.02f) << stepmode;
        if (!stepmode) {
            EXPECT_LT(p.z, 1.5f - 0.4f + 0.02f);
        }
        ClearWorld();
        world = CurrentWorld();
    }
}

TEST_F(ControllerTest, ReportOnlyPairsAreRecordedButNeitherBlockNorPush) {
    // Types 1 and 2 only report; the type-2 wall stands in the path at z = 2, and a type-2 crate
    // at z = 5.
    Collisions(1, 2, 2);
    Floor();
    TBody* wall = StaticBox({6, 3, 0.5f}, {0, 1.5f, 2});
    wall->SetCollisionType(2);
    // Weightless: the floor lets it through as well.
    TBody* crate = Dynamic(CreateBodyBox(1, 1, 1), {0, 0.5f, 5}, 2, 1);
    SetBodyGravityMode(crate, 0);
    TController* c = Walker();
    c->SetCallback(CountCollision, CALLBACK_COLLISION);
    wall->SetCallback(CountCollision, CALLBACK_COLLISION);
    Walk(c, 2, 180);
    // The controller passes through both the wall and the crate, and leaves the crate where it
    // was, yet both it and the wall get records.
    EXPECT_GT(c->GetPosition(1).z, 5.5f);
    EXPECT_NEAR(crate->GetPosition(1).z, 5, 1e-3f);
    EXPECT_NEAR(crate->GetPosition(1).y, 0.5f, 1e-3f);
    EXPECT_GT(CollisionCounts()[c], 0);
    EXPECT_GT(CollisionCounts()[wall], 0);
}

} // namespace
} // namespace vantor::test
