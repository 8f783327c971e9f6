// World queries: ray cast, convex cast, box query and pair contacts.
#include "physics/physics_scene.h"

#include <gtest/gtest.h>

namespace vantor::test {
namespace {

constexpr float kEps = 1e-3f;

// Compares two vectors one component at a time, each within eps, so a failure names the component
// that is off.
void ExpectVec(const TVec3& got, const TVec3& want, float eps = kEps) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

// Each test gets a fresh scene: the ground box with its top at y = 0, plus a static sphere (mass
// 0) of radius 0.5 centred at y = 2, so its surface spans y 1.5 to 2.5.
class PhysicsQuery : public ::testing::Test {
  protected:
    // The sphere's user data points at the sphere itself, so a hit's UserData() can be checked
    // against the body.
    PhysicsQuery() : sphere(scene.AddSphere({0, 2, 0}, 0)) { sphere.SetUserData(&sphere); }

    PhysicsScene scene;
    TPhysicsBody& sphere;
    // Refuses only the fixture's sphere; passing it to a query makes that query look past the
    // sphere to the ground.
    TBodyFilter notSphere = [this](const TPhysicsBody& b) { return &b != &sphere; };
};

// The ray runs from y = 10 to y = −10, a length of 20. It meets the sphere's top at y = 2.5 after
// 7.5, so the fraction is 7.5 / 20 = 0.375.
TEST_F(PhysicsQuery, RayCastGivesTheClosestHit) {
    TPhysicsHit hit;
    ASSERT_TRUE(scene.world.RayCast({0, 10, 0}, {0, -10, 0}, &hit));
    EXPECT_EQ(hit.body, &sphere);
    EXPECT_EQ(hit.body->UserData(), &sphere);
    ExpectVec(hit.position, {0, 2.5f, 0});
    ExpectVec(hit.normal, {0, 1, 0});
    EXPECT_NEAR(hit.fraction, 7.5f / 20, kEps);

    ASSERT_TRUE(scene.world.RayCast({0, 10, 0}, {0, -10, 0}, &hit, notSphere));
    EXPECT_EQ(hit.body, scene.ground);
    ExpectVec(hit.position, {0, 0, 0});
}

// The first ray stops at y = 3, above the sphere's top at 2.5. The second has zero length. The
// third has a filter that refuses every body. A null hit pointer is passed because only the answer
// matters.
TEST_F(PhysicsQuery, RayCastMisses) {
    EXPECT_FALSE(scene.world.RayCast({0, 10, 0}, {0, 3, 0}, nullptr));
    EXPECT_FALSE(scene.world.RayCast({0, 10, 0}, {0, 10, 0}, nullptr));
    EXPECT_FALSE(scene.world.RayCast({0, 10, 0}, {0, -10, 0}, nullptr,
                                     [](const TPhysicsBody&) { return false; }));
}

// A ball of radius 0.5 first touches the sphere when its centre reaches y = 3, after 7 of 20
// (fraction 7/20), at the contact point y = 2.5. It reaches the ground with its centre at y = 0.5,
// after 9.5. A limit of 1 keeps only the nearest hit.
TEST_F(PhysicsQuery, ConvexCastListsHitsInOrderAlongTheSweep) {
    auto ball = TPhysicsShape::CreateSphere(0.5f);
    const TMat4 start = TMat4::FromTranslation({0, 10, 0});
    auto hits = scene.world.ConvexCast(*ball, start, {0, -10, 0}, 10);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].body, &sphere);
    ExpectVec(hits[0].position, {0, 2.5f, 0});
    ExpectVec(hits[0].normal, {0, 1, 0});
    EXPECT_NEAR(hits[0].fraction, 7.f / 20, kEps);
    EXPECT_EQ(hits[1].body, scene.ground);
    EXPECT_NEAR(hits[1].fraction, 9.5f / 20, kEps);

    EXPECT_EQ(scene.world.ConvexCast(*ball, start, {0, -10, 0}, 1).size(), 1u);
    EXPECT_EQ(scene.world.ConvexCast(*ball, start, {0, -10, 0}, 10, notSphere).size(), 1u);
    EXPECT_TRUE(scene.world.ConvexCast(*ball, start, {0, 10, 0}, 10).empty());
}

// Because of the {0, 1, 0} offset, the cylinder's base sits at the cast's origin. From (5, 5, 0)
// to (5, −10, 0), away from the sphere, the base meets the ground top after 5 of 15. A non-convex
// triangle mesh yields no hits.
TEST_F(PhysicsQuery, ConvexCastSweepsAnOffsetShapeAtItsOffset) {
    // A cylinder standing on its origin, as a walking character's.
    auto feet = TPhysicsShape::CreateCylinder(0.4f, 2, {0, 1, 0});
    const TMat4 start = TMat4::FromTranslation({5, 5, 0});
    auto hits = scene.world.ConvexCast(*feet, start, {5, -10, 0}, 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].fraction, 5.f / 15, kEps);
    EXPECT_NEAR(hits[0].position.y, 0, kEps);

    auto mesh = TPhysicsShape::CreateTriangleMesh(
        std::vector<TVec3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, std::vector<std::uint32_t>{0, 1, 2});
    EXPECT_TRUE(scene.world.ConvexCast(*mesh, start, {5, -10, 0}, 10).empty());
}

TEST_F(PhysicsQuery, AabbQueryVisitsOverlappingBodiesTouchingIncluded) {
    struct Case {
        TAABB box;
        std::vector<TPhysicsBody*> want;
    };
    // Fills in the corners and returns the box as Update() gives it back.
    auto box = [](TVec3 lo, TVec3 hi) {
        TAABB b;
        b.x0 = lo.x, b.y0 = lo.y, b.z0 = lo.z, b.x1 = hi.x, b.y1 = hi.y, b.z1 = hi.z;
        return b.Update();
    };
    // The sphere's box spans y 1.5 to 2.5. A query starting at exactly 2.5 touches it and counts,
    // while one starting at 2.6 misses. The box at x 5 to 6 reaches down into the ground only.
    const Case cases[] = {
        {box({-1, 1, -1}, {1, 3, 1}), {&sphere}}, {box({-1, 2.5f, -1}, {1, 3, 1}), {&sphere}},
        {box({-1, 2.6f, -1}, {1, 3, 1}), {}},     {box({5, -1, 5}, {6, 0.5f, 6}), {scene.ground}},
        {box({30, 30, 30}, {31, 31, 31}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box.ToString());
        std::vector<TPhysicsBody*> seen;
        scene.world.ForEachBodyInAABB(c.box, [&](TPhysicsBody& b) { seen.push_back(&b); });
        EXPECT_EQ(seen, c.want);
    }
}

// A unit box centred at y = 0.4 has its bottom at −0.1, so it sinks 0.1 into the ground. The
// normal points toward the first body, so swapping the order flips it. The sphere, whose bottom is
// at 1.5, does not touch the ground. A point limit of 0 gives nothing.
TEST_F(PhysicsQuery, CollideGivesPenetrationWithNormalTowardTheFirstBody) {
    TPhysicsBody& upper = scene.Add(TPhysicsShape::CreateBox(1, 1, 1), {0, 0.4f, 0});
    auto points = scene.world.Collide(upper, *scene.ground, 64);
    ASSERT_FALSE(points.empty());
    for (const TCollidePoint& p : points) {
        ExpectVec(p.normal, {0, 1, 0});
        EXPECT_NEAR(p.penetration, 0.1f, 0.01f);
    }
    for (const TCollidePoint& p : scene.world.Collide(*scene.ground, upper, 64))
        ExpectVec(p.normal, {0, -1, 0});
    EXPECT_TRUE(scene.world.Collide(sphere, *scene.ground, 64).empty());
    EXPECT_TRUE(scene.world.Collide(upper, *scene.ground, 0).empty());
}

} // namespace
} // namespace vantor::test
