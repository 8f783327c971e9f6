// Shapes: the sizes of the primitives, and point and triangle data checked
// before the library sees it.
#include "physics/physics_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantor::test {
namespace {

// Sizes are full extents: a box of 1, 2, 3 reaches ±0.5, ±1, ±1.5. The capsule's length of 3
// includes its caps. The cylinder's offset of 1 with height 2 puts it between y = 0 and y = 2.
TEST(PhysicsShape, PrimitivesHaveTheirFullSizesAndStandAlongY) {
    struct Case {
        const char* name;
        Ref<TPhysicsShape> shape;
        TVec3 lo, hi;
    };
    const Case cases[] = {
        {"box", TPhysicsShape::CreateBox(1, 2, 3), {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}},
        {"sphere",
         TPhysicsShape::CreateSphere(0.75f),
         {-0.75f, -0.75f, -0.75f},
         {0.75f, 0.75f, 0.75f}},
        {"cylinder",
         TPhysicsShape::CreateCylinder(0.5f, 2, {0, 1, 0}),
         {-0.5f, 0, -0.5f},
         {0.5f, 2, 0.5f}},
        {"cone", TPhysicsShape::CreateCone(1, 2), {-1, -1, -1}, {1, 1, 1}},
        {"capsule",
         TPhysicsShape::CreateCapsule(0.5f, 3),
         {-0.5f, -1.5f, -0.5f},
         {0.5f, 1.5f, 0.5f}},
    };
    // A body is needed to read a shape's box, so each shape is wrapped in a temporary body in this
    // world.
    TPhysicsWorld world(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.shape);
        EXPECT_TRUE(c.shape->Convex());
        EXPECT_TRUE(c.shape->Movable());
        const TAABB box = TPhysicsBody(world, c.shape).GetAABB();
        // Some library shapes pad their boxes by twice a collision margin.
        EXPECT_NEAR(box.x0, c.lo.x, 0.1f);
        EXPECT_NEAR(box.y0, c.lo.y, 0.1f);
        EXPECT_NEAR(box.z0, c.lo.z, 0.1f);
        EXPECT_NEAR(box.x1, c.hi.x, 0.1f);
        EXPECT_NEAR(box.y1, c.hi.y, 0.1f);
        EXPECT_NEAR(box.z1, c.hi.z, 0.1f);
    }
}

// The eight corners of the unit cube, indices 0 to 7; both the hull test and the mesh test use
// them.
const std::vector<TVec3> kCube = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                  {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};

TEST(PhysicsShape, HullNeedsFourPointsWithVolume) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Rejected inputs: no points, only three points, five points all with z = 0, and a point with
    // a NaN coordinate.
    const std::vector<std::vector<TVec3>> bad = {
        {},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 3, 0}}, // flat
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, nan}},
    };
    for (const auto& points : bad)
        EXPECT_FALSE(TPhysicsShape::CreateConvexHull(points));
    auto hull = TPhysicsShape::CreateConvexHull(kCube);
    ASSERT_TRUE(hull);
    EXPECT_TRUE(hull->Convex());
    TPhysicsWorld world(100);
    TPhysicsHit hit;
    TPhysicsBody body(world, hull);
    // Straight down through the cube's middle, the ray meets the top face at y = 1, within 0.05
    // for the hull's margin.
    ASSERT_TRUE(world.RayCast({0.5f, 5, 0.5f}, {0.5f, -5, 0.5f}, &hit));
    EXPECT_NEAR(hit.position.y, 1, 0.05f);
}

TEST(PhysicsShape, TriangleMeshChecksIndicesAndNeverMoves) {
    using Indices = std::vector<std::uint32_t>;
    // Rejected index lists: an empty one, counts of 2 and 4 that are not multiples of three, and
    // index 8, one past the last of the eight points.
    const Indices bad[] = {{}, {0, 1}, {0, 1, 8}, {0, 1, 2, 3}};
    for (const Indices& indices : bad)
        EXPECT_FALSE(TPhysicsShape::CreateTriangleMesh(kCube, indices));

    // Two triangles on the cube's y = 0 face make a flat square floor from 0 to 1 in both x and z.
    auto floor = TPhysicsShape::CreateTriangleMesh(kCube, Indices{0, 4, 1, 1, 4, 5});
    ASSERT_TRUE(floor);
    EXPECT_FALSE(floor->Movable());
    EXPECT_FALSE(floor->Convex());
    PhysicsScene scene;
    // A mass of 10 is asked for, but the mesh is not movable, so it reads 0 and stays exactly at y
    // = 5 while the scene steps.
    TPhysicsBody& body = scene.Add(floor, {0, 5, 0}, 10);
    EXPECT_EQ(body.Mass(), 0);
    scene.Run(10);
    EXPECT_EQ(body.Matrix().ty, 5);
    TPhysicsHit hit;
    // x = z = 0.25 lies inside the floor square, so the ray hits the mesh at its placed height of
    // 5.
    ASSERT_TRUE(scene.world.RayCast({0.25f, 10, 0.25f}, {0.25f, 0, 0.25f}, &hit));
    EXPECT_EQ(hit.body, &body);
    EXPECT_NEAR(hit.position.y, 5, 1e-4);
}

TEST(PhysicsShape, NullShapeCollidesWithNothing) {
    PhysicsScene scene;
    // Falling from y = 1 to below −2 in 60 steps means it passed through the ground, whose top is
    // at y = 0.
    TPhysicsBody& pivot = scene.Add(TPhysicsShape::CreateNull(), {0, 1, 0}, 1);
    scene.Run(60);
    EXPECT_LT(pivot.Matrix().ty, -2);
}

} // namespace
} // namespace vantor::test
