/*
 * Runs a table of built-in primitives through one parameterised test that checks vertex and
 * triangle counts per surface, outward winding against an interior point, unit vertex normals and
 * the mesh's local box. Two plain tests then check that segment counts outside the accepted range
 * give no mesh, and that a mesh registers in the fixture's world, gets an octree node once placed,
 * and leaves the world when freed.
 */
#include "geometry_fixture.h"

#include <functional>

namespace vantor::test {
namespace {

// One row per primitive: how to build it and what each of its surfaces and its box must look like.
struct TPrimitiveCase {
    const char* name;
    // Called once per test, so each run builds its mesh in that test's fresh world.
    std::function<TMesh*()> make;
    // Entry i describes surface i + 1, because GetSurface counts from one.
    std::vector<std::pair<int, int>> counts; // vertices, triangles per surface
    TVec3 lo, hi;
    // The origin is used unless set; the plane needs {0, -1, 0} because its faces lie at y = 0,
    // where the origin sits on them.
    TVec3 inside = {}; // a point behind every face
};

class PrimitiveTest : public GeometryTest, public ::testing::WithParamInterface<TPrimitiveCase> {};

TEST_P(PrimitiveTest, CountsBoundsAndOutwardFaces) {
    const TPrimitiveCase& c = GetParam();
    TMesh* m = c.make();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(CountSurfaces(m), static_cast<int>(c.counts.size()));
    for (int i = 0; i < CountSurfaces(m); ++i) {
        TSurface* s = GetSurface(m, i + 1);
        EXPECT_EQ(s->CountVertices(), c.counts[i].first) << c.name << " surface " << i + 1;
        EXPECT_EQ(s->CountTriangles(), c.counts[i].second) << c.name << " surface " << i + 1;
        EXPECT_EQ(s->Check(), 1);
        EXPECT_EQ(s->updateCollisionNeeded, 1); // the tree waits for its first ray cast
        for (int t = 0; t < s->CountTriangles(); ++t) {
            const TVec3 n = FaceNormal(*s, t);
            if (n.Length() < 1e-6f) continue; // the cone cap's closing triangle
            // Outward means the face normal points away from the interior point, so its dot with
            // (centroid − inside) must be positive.
            EXPECT_GT(n.Dot(Centroid(*s, t).Minus(c.inside)), 0) << c.name << " triangle " << t;
        }
        for (int v = 0; v < s->CountVertices(); ++v)
            EXPECT_NEAR(s->GetVertexNormal(v).Length(), 1, 1e-4) << c.name << " vertex " << v;
    }
    // Checked with ASSERT so the loop below never dereferences a null box.
    ASSERT_TRUE(m->localaabb);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m->localaabb->MinExtent().Pointer()[k], c.lo.Pointer()[k], 1e-5) << c.name;
        EXPECT_NEAR(m->localaabb->MaxExtent().Pointer()[k], c.hi.Pointer()[k], 1e-5) << c.name;
    }
    // The mesh has not been moved, so its world box still matches the local one on x1.
    EXPECT_EQ(m->aabb.x1, m->localaabb->x1);
}

// The side surface of the cylinder holds 2·(segments + 1) vertices: 34 for 16 segments here and
// 402 for 200 below; the two sphere rows fit (n + 1)(2n + 1) vertices and 4n² − 4n triangles,
// giving 153 and 224 for n = 8 and 15 and 8 for n = 2. Each test is named after its row's name
// field.
INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveTest,
    ::testing::Values(
        TPrimitiveCase{
            "plane", [] { return CreatePlane(); }, {{4, 2}}, {-1, 0, -1}, {1, 0, 1}, {0, -1, 0}},
        TPrimitiveCase{"cube", [] { return CreateCube(); }, {{24, 12}}, Vec3(-.5f), Vec3(.5f)},
        TPrimitiveCase{
            "sphere", [] { return CreateSphere(8); }, {{153, 224}}, Vec3(-.5f), Vec3(.5f)},
        TPrimitiveCase{"sphere2", [] { return CreateSphere(2); }, {{15, 8}}, Vec3(-.5f), Vec3(.5f)},
        TPrimitiveCase{"cylinder",
                       [] { return CreateCylinder(16, 1); },
                       {{34, 32}, {32, 28}},
                       Vec3(-.5f),
                       Vec3(.5f)},
        TPrimitiveCase{
            "cone", [] { return CreateCone(16, 1); }, {{33, 16}, {17, 15}}, Vec3(-1), Vec3(1)}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the counts tested here are proven: 1 and 101 fail for spheres, 2 and 101 for cones, and 2
// and 32768 for cylinders, while 200 is accepted for a cylinder.
TEST_F(GeometryTest, PrimitivesRefuseSegmentCountsOutOfRange) {
    EXPECT_EQ(CreateSphere(1), nullptr);
    EXPECT_EQ(CreateSphere(101), nullptr);
    EXPECT_EQ(CreateCylinder(2, 1), nullptr);
    EXPECT_EQ(CreateCylinder(32768, 0), nullptr);
    EXPECT_EQ(CreateCone(2, 1), nullptr);
    EXPECT_EQ(CreateCone(101, 1), nullptr);
    // With 0 as the second argument the cylinder has only one surface, the side, where 16-segment
    // cylinders with 1 have two.
    TMesh* cylinder = CreateCylinder(200, 0);
    ASSERT_NE(cylinder, nullptr);
    EXPECT_EQ(CountSurfaces(cylinder), 1);
    EXPECT_EQ(CountVertices(GetSurface(cylinder, 1)), 402);
}

// Creating the cube adds it to the current world's mesh list, and Free takes it out again.
TEST_F(GeometryTest, MeshesJoinTheWorldAndTheOctree) {
    TMesh* m = CreateCube();
    EXPECT_EQ(m->GetClass(), CLASS_MESH);
    EXPECT_EQ(m->GetKey("class"), "Mesh");
    EXPECT_EQ(world->meshes.Count(), 1);
    m->SetPosition({10, 0, 0});
    // The node is only checked after an explicit octree update.
    world->UpdateOctree();
    EXPECT_NE(m->octreenode, nullptr);
    // The cube spans ±0.5, so at x = 10 its world box starts at 10 − 0.5 = 9.5.
    EXPECT_FLOAT_EQ(m->aabb.x0, 9.5f);
    m->Free();
    EXPECT_EQ(world->meshes.Count(), 0);
}

} // namespace
} // namespace vantor::test
