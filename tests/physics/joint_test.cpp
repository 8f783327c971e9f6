// Joints between bodies: limits, the pendulum's period, the fixed joint's
// hold, and the bookkeeping when a body goes.
#include "physics/body_fixture.h"
#include "physics/joint_api.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace vantor::test {
namespace {

constexpr float kDegrees = 180 / std::numbers::pi_v<float>;

using JointTest = BodyTest;

// A static anchor at the origin that touches nothing.
TBody* Anchor() {
    return CreateBodyBox(0.2f, 0.2f, 0.2f);
}

TBody* Moving(TBody* body, const TVec3& position, float mass = 1) {
    body->SetPosition(position);
    body->SetMass(mass);
    return body;
}

TEST_F(JointTest, CreatorsGiveNullWithoutBothBodies) {
    const std::function<TJoint*(TBody*, TBody*)> creators[] = {
        [](TBody* p, TBody* c) { return CreateJointBall(p, c); },
        [](TBody* p, TBody* c) {
            return CreateJointHinge(p, c, {}, {0, 0, 1});
        },
        [](TBody* p, TBody* c) {
            return CreateJointSlider(p, c, {}, {1, 0, 0});
        },
        [](TBody* p, TBody* c) { return CreateJointFixed(p, c); },
    };
    TBody* body = Anchor();
    for (const auto& create : creators) {
        EXPECT_EQ(create(nullptr, body), nullptr);
        EXPECT_EQ(create(body, nullptr), nullptr);
        EXPECT_EQ(create(nullptr, nullptr), nullptr);
        EXPECT_EQ(create(body, body), nullptr);
    }
    EXPECT_TRUE(body->joints.Empty());
}

// A 2 m bar hinged at one end about Z, released level: gravity swings it down.
TEST_F(JointTest, HingeLimitsHoldTheSwing) {
    struct Case {
        float min, max;
        float most;  // largest angle below level it may reach
        float reach; // and must reach
    } cases[] = {{-45, 45, 47, 43}, {0, 0, 181, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        TBody* anchor = Anchor();
        TBody* bar = Moving(CreateBodyBox(2, 0.1f, 0.1f), {1, 0, 0});
        bar->SetDamping(0, 0);
        TJoint* hinge = CreateJointHinge(anchor, bar, {0, 0, 0}, {0, 0, 1});
        ASSERT_NE(hinge, nullptr);
        SetHingeJointLimits(hinge, c.min, c.max);
        float most = 0;
        for (int i = 0; i < 240; ++i) {
            Run(1);
            const TVec3 p = bar->GetPosition(1);
            float below = std::atan2(-p.y, p.x) * kDegrees;
            if (below < -90) below += 360;
            most = std::max(most, below);
        }
        EXPECT_LE(most, c.most);
        EXPECT_GE(most, c.reach);
        EXPECT_NEAR(bar->GetPosition(1).Length(), 1, 0.02f);
        anchor->Free();
        bar->Free();
    }
}

// A block slides down along a pin that points down.
TEST_F(JointTest, SliderLimitsKeepTheBlockInRangeOrLetItGo) {
    struct Case {
        float min, max;
        float lowest, highest; // the farthest travel along the pin must lie here
    } cases[] = {{0, 1, 0.98f, 1.05f}, {2, 1, 4, 1e9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.min);
        TBody* anchor = Anchor();
        TBody* block = Moving(CreateBodyBox(0.5f, 0.5f, 0.5f), {0, 0, 0});
        TJoint* slider = CreateJointSlider(anchor, block, {0, 0, 0}, {0, -1, 0});
        ASSERT_NE(slider, nullptr);
        SetSliderJointLimits(slider, c.min, c.max);
        float low = 0, high = 0;
        for (int i = 0; i < 60; ++i) {
            Run(1);
            const TVec3 p = block->GetPosition(1);
            EXPECT_NEAR(p.x, 0, 1e-3f);
            EXPECT_NEAR(p.z, 0, 1e-3f);
            low = std::min(low, -p.y), high = std::max(high, -p.y);
        }
        EXPECT_GE(low, -0.02f);
        EXPECT_GE(high, c.lowest);
        // The stop catches the block within a step of its 4.4 m/s arrival
        // and then holds it at the end of the range.
        EXPECT_LE(high, c.highest);
        if (c.max >= c.min) {
            EXPECT_NEAR(-block->GetPosition(1).y, c.max, 0.005f);
        }
        anchor->Free();
        block->Free();
    }
}

// 2π·√(1 / 9.81) for a 1 m pendulum released 5° out.
TEST_F(JointTest, BallJointPendulumKeepsItsPeriod) {
    TBody* anchor = Anchor();
    const float a = 5 / kDegrees;
    // A bob of 0.1 m: the library's iterative solver handles a far smaller
    // one (a tiny inertia beside a 1 m lever) badly. Its own turn adds 0.2 %.
    TBody* bob = Moving(CreateBodySphere(0.1f), {std::sin(a), -std::cos(a), 0});
    bob->SetDamping(0, 0);
    // Its speed stays below the library's sleep threshold all the time.
    bob->SetAutoSleepMode(0);
    // No pivot and no pin: at the anchor, toward it.
    ASSERT_NE(CreateJointBall(anchor, bob), nullptr);
    std::vector<float> crossings;
    float last = bob->GetPosition(1).x;
    for (int i = 1; i <= 600; ++i) {
        Run(1);
        const float x = bob->GetPosition(1).x;
        if (last < 0 && x >= 0) crossings.push_back((float(i) - x / (x - last)) / 60);
        last = x;
    }
    ASSERT_GE(crossings.size(), 3u);
    const float period = (crossings.back() - crossings.front()) / float(crossings.size() - 1);
    EXPECT_NEAR(period, 2.006f, 2.006f * 0.03f);
    EXPECT_NEAR(bob->GetPosition(1).Length(), 1, 0.01f);
}

// A hanging 1 m rod spun at 4 rad/s swings up to 63°; limited to a 30° cone
// about its hanging pose it swings no farther.
TEST_F(JointTest, BallJointConeLimitsTheSwing) {
    struct Case {
        bool limited;
        float most, reach;
    } cases[] = {{true, 33, 28}, {false, 65, 58}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limited);
        TBody* anchor = Anchor();
        TBody* rod = Moving(CreateBodyBox(0.1f, 1, 0.1f), {0, -0.5f, 0});
        const TVec3 pin{0, 1, 0};
        TJoint* ball = CreateJointBall(anchor, rod, nullptr, &pin);
        if (c.limited) SetBallJointLimits(ball, 30, -10, 10);
        rod->SetVelocity({2, 0, 0});
        rod->SetOmega({0, 0, 4 * kDegrees});
        float most = 0;
        for (int i = 0; i < 180; ++i) {
            Run(1);
            const TVec3 p = rod->GetPosition(1);
            most = std::max(most, std::atan2(std::hypot(p.x, p.z), -p.y) * kDegrees);
        }
        EXPECT_LE(most, c.most);
        EXPECT_GE(most, c.reach);
        anchor->Free();
        rod->Free();
    }
}

// A twist range that leaves out the starting pose turns the child into it,
// about the pin by the right-hand rule (the stop's push carries it a few
// degrees on).
TEST_F(JointTest, BallJointTwistRangeIsCentredOnItsMiddle) {
    struct Case {
        float min, max;
    } cases[] = {{20, 40}, {-40, -20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.min);
        TBody* anchor = Anchor();
        TBody* rod = Moving(CreateBodyBox(0.3f, 1, 0.1f), {0, -0.5f, 0});
        rod->SetGravityMode(0);
        const TVec3 pin{0, 1, 0};
        SetBallJointLimits(CreateJointBall(anchor, rod, nullptr, &pin), 10, c.min, c.max);
        Run(120);
        const TVec3 i = rod->mat.I();
        const float twist = std::atan2(-i.z, i.x) * kDegrees;
        EXPECT_GE(twist, c.min - 1);
        EXPECT_LE(twist, c.max + 1);
        anchor->Free();
        rod->Free();
    }
}

// A block held out sideways and turned: the joint must hold both its place
// and its turn against gravity's torque.
TEST_F(JointTest, FixedJointHoldsTheChildsPose) {
    TBody* anchor = Anchor();
    TBody* block = Moving(CreateBodyBox(1, 0.3f, 0.3f), {2, 0.5f, 0.3f}, 2);
    block->SetRotationf(10, 30, 0);
    const TMat4 start = block->mat;
    TJoint* joint = CreateJointFixed(anchor, block);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(GetJointStiffness(joint), 1);
    Run(120);
    const TMat4& now = block->mat;
    EXPECT_LT(now.Translation().Minus(start.Translation()).Length(), 1e-2f);
    for (const auto& [a, b] : {std::pair{now.I(), start.I()}, {now.J(), start.J()}})
        EXPECT_LT(a.Minus(b).Length(), 1e-2f);
}

TEST_F(JointTest, FreeingEitherBodyTakesTheJointOffTheOther) {
    for (int freeParent : {0, 1}) {
        SCOPED_TRACE(freeParent);
        TBody* anchor = Anchor();
        TBody* block = Moving(CreateBodyBox(), {0, -2, 0});
        Ref<TJoint> joint = CreateJointBall(anchor, block);
        ASSERT_EQ(anchor->joints.Count(), 1);
        ASSERT_EQ(block->joints.Count(), 1);
        TBody* gone = freeParent ? anchor : block;
        TBody* kept = freeParent ? block : anchor;
        gone->Free();
        EXPECT_TRUE(kept->joints.Empty());
        EXPECT_EQ(joint->parent, nullptr);
        EXPECT_EQ(joint->child, nullptr);
        Run(30);
        // The block falls free of its anchor.
        if (freeParent) {
            EXPECT_LT(block->GetPosition(1).y, -3);
        }
        kept->Free();
    }
}

TEST_F(JointTest, FreeJointLeavesBothBodies) {
    TBody* anchor = Anchor();
    TBody* block = Moving(CreateBodyBox(), {0, -2, 0});
    Ref<TJoint> joint = CreateJointSlider(anchor, block, {}, {1, 0, 0});
    FreeJoint(joint);
    EXPECT_TRUE(anchor->joints.Empty());
    EXPECT_TRUE(block->joints.Empty());
    Run(30);
    EXPECT_LT(block->GetPosition(1).y, -3);
    FreeJoint(joint);
}

// A new library body for the child (a new shape) keeps the joint working.
TEST_F(JointTest, JointOutlivesANewShapeOfItsChild) {
    TBody* anchor = Anchor();
    TBody* block = Moving(CreateBodyBox(0.5f, 0.5f, 0.5f), {0, 0, 0});
    TJoint* slider = CreateJointSlider(anchor, block, {0, 0, 0}, {0, -1, 0});
    SetSliderJointLimits(slider, 0, 1);
    block->SetShape(CreateSphereShape(0.3f));
    Run(60);
    EXPECT_NEAR(block->GetPosition(1).y, -1, 0.02f);
    EXPECT_EQ(block->joints.Count(), 1);
}

// A body's moves reach the matrix callbacks of its joints.
TEST_F(JointTest, MovingABodyCallsItsJointsMatrixCallback) {
    static int calls;
    calls = 0;
    TBody* anchor = Anchor();
    TBody* block = Moving(CreateBodyBox(), {0, -2, 0});
    TJoint* joint = CreateJointBall(anchor, block);
    joint->UpdateMatrixCallback = [](TJoint*) { return ++calls; };
    block->SetPositionf(0, -3, 0);
    EXPECT_GE(calls, 1);
    const int before = calls;
    FreeJoint(joint);
    block->SetPositionf(0, -4, 0);
    EXPECT_EQ(calls, before);
}

} // namespace
} // namespace vantor::test
