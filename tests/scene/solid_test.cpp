// Convex solids: building faces and edges, and the point, ray, box and
// solid tests.

#include "runtime/error.h"
#include "scene/solid.h"
#include "support/box_solid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantor {
namespace {

// The cube from -1 to 1, faces wound either way: they must still face out.
TSolid Cube(const TVec3& at = {}) {
    TSolid s;
    for (int n = 0; n < 8; ++n)
        s.AddVertex(n & 1 ? 1 : -1, n & 2 ? 1 : -1, n & 4 ? 1 : -1);
    test::AddBoxFaces(s);
    s.Translate(at.x, at.y, at.z);
    return s;
}

TAABB Box(float x0, float y0, float z0, float x1, float y1, float z1) {
    TAABB b;
    b.x0 = x0, b.y0 = y0, b.z0 = z0, b.x1 = x1, b.y1 = y1, b.z1 = z1;
    return b.Update();
}

TEST(SolidTest, CubeHasTwelveSharedEdgesAndOutwardFaces) {
    TSolid s = Cube();
    EXPECT_EQ(s.face.size(), 6u);
    EXPECT_EQ(s.solidedge.size(), 12u);
    for (const TSolidEdge& e : s.solidedge) {
        EXPECT_GE(e.face1, 0);
        EXPECT_NE(e.face0, e.face1);
    }
    for (const TFace& f : s.face)
        EXPECT_LT(f.DistanceToPoint({0, 0, 0}), 0);
    EXPECT_NO_THROW(s.Check());
    EXPECT_EQ(s.FindEdge(1, 0), s.FindEdge(0, 1));
    EXPECT_EQ(s.FindEdge(0, 7), -1);
    EXPECT_EQ(s.AddFace({0, 1}), nullptr);
    EXPECT_EQ(s.AddFace({0, 1, 99}), nullptr);
    EXPECT_EQ(s.face.size(), 6u);
    s.face[0].Invert();
    EXPECT_THROW(s.Check(), TRuntimeError);
}

TEST(SolidTest, PointTests) {
    const TSolid s = Cube();
    EXPECT_TRUE(s.IntersectsPoint({0, 0, 0}));
    EXPECT_TRUE(s.IntersectsPoint({1, 1, 1}));
    EXPECT_FALSE(s.IntersectsPoint({1.5f, 0, 0}));
    EXPECT_TRUE(s.IntersectsPoint({1.5f, 0, 0}, 0.5f));
}

TEST(SolidTest, RayTests) {
    const TSolid s = Cube();
    struct Case {
        TVec3 p0, p1;
        bool hit;
    } cases[] = {
        {{-5, 0, 0}, {5, 0, 0}, true},            // straight through
        {{0, 0, 0}, {5, 5, 5}, true},             // starts inside
        {{-5, 0.5f, 0}, {-1.5f, 0.5f, 0}, false}, // stops short
        {{-5, 2, 0}, {5, 2, 0}, false},           // passes above
        {{-3, 0, 0}, {0, 3, 0}, false},           // cuts past the edge's corner
        {{-2, 0, 0}, {0, 2, 0}, true},            // touches the edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.IntersectsRay(c.p0, c.p1), c.hit) << c.p0.ToString() << " " << c.p1.ToString();
}

TEST(SolidTest, BoxTests) {
    const TSolid s = Cube();
    EXPECT_TRUE(s.ContainsAABB(Box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f)));
    EXPECT_FALSE(s.ContainsAABB(Box(-2, -2, -2, 2, 2, 2)));
    struct Case {
        TAABB box;
        bool hit;
    } cases[] = {
        {Box(-2, -2, -2, 2, 2, 2), true},             // encloses the cube
        {Box(0.5f, 0.5f, 0.5f, 3, 3, 3), true},       // overlaps a corner
        {Box(-3, -0.1f, -0.1f, 3, 0.1f, 0.1f), true}, // a bar through it
        {Box(1.5f, -3, -3, 3, 3, 3), false},          // beside it
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.IntersectsAABB(c.box), c.hit) << c.box.ToString();

    // A slanted slab whose box overlaps the query box while the slab misses it.
    TSolid slab;
    for (TVec3 v : {TVec3{0, 3, -1},
                    {3, 0, -1},
                    {3.5f, 0.5f, -1},
                    {0.5f, 3.5f, -1},
                    {0, 3, 1},
                    {3, 0, 1},
                    {3.5f, 0.5f, 1},
                    {0.5f, 3.5f, 1}})
        slab.AddVertex(v.x, v.y, v.z);
    for (auto f : {std::vector<int>{0, 1, 2, 3},
                   {4, 5, 6, 7},
                   {0, 1, 5, 4},
                   {1, 2, 6, 5},
                   {2, 3, 7, 6},
                   {3, 0, 4, 7}})
        slab.AddFace(f);
    EXPECT_FALSE(slab.IntersectsAABB(Box(0, 0, -1, 1, 1, 1)));
    EXPECT_TRUE(slab.IntersectsAABB(Box(1, 1, -1, 2, 2, 1)));
}

TEST(SolidTest, SolidTestsAndTransforms) {
    const TSolid a = Cube();
    EXPECT_TRUE(a.IntersectsSolid(Cube({1.5f, 1.5f, 0})));
    EXPECT_FALSE(a.IntersectsSolid(Cube({2.5f, 0, 0})));
    TSolid turned = Cube({2.3f, 0, 0});
    EXPECT_FALSE(a.IntersectsSolid(turned));
    turned.Translate(-2.3f, 0, 0);
    turned.Rotate(0, 45, 0);
    turned.Translate(2.3f, 0, 0);
    // Turned by 45 degrees its corner reaches sqrt(2) toward the cube.
    EXPECT_TRUE(a.IntersectsSolid(turned));
    EXPECT_NEAR(turned.aabb.x0, 2.3f - std::sqrt(2.0f), 1e-4f);
    turned.Scale(0.5f, 0.5f, 0.5f);
    EXPECT_NEAR(turned.aabb.cx, 1.15f, 1e-4f);
    EXPECT_NO_THROW(turned.Check());
}

} // namespace
} // namespace vantor
