/*
 * Exercises editing a surface: optional colour and normal arrays appearing on first use, the
 * 16-bit limit on indices, Check's index validation at every position, merging one surface into
 * another with and without a transform, one-based surface lookup, smooth and flat normals, tangent
 * frames, flipping, surfaces shared between copies, slicing by a plane and colour conversion to
 * bytes. Surfaces made with a null mesh belong to no mesh and live only through their Ref.
 */
#include "geometry_fixture.h"

#include "scene/entity_api.h"

namespace vantor::test {
namespace {

TEST_F(GeometryTest, ColourArrayAppearsWithTheFirstColourAndWhitensEarlierVertices) {
    Ref<TSurface> s = CreateSurface(nullptr);
    // The position-only form creates neither a colour array nor a normal array.
    s->AddVertex2(0, 0, 0);
    EXPECT_FALSE(s->colorarray);
    EXPECT_FALSE(s->normalarray);
    // Gives the second vertex the normal (0, 1, 0) and, in the last four values, red 255, green 0,
    // blue 0 and alpha 128, as the checks below read them back.
    s->AddVertex2(1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 255, 0, 0, 128);
    ASSERT_TRUE(s->colorarray);
    // Adding the colour array fills the vertex that was already there with white, read back as
    // floats from 0 to 1.
    EXPECT_EQ(s->GetVertexColor(0), (TVec4{1, 1, 1, 1}));
    EXPECT_EQ(s->VertexRed(1), 255);
    EXPECT_EQ(s->VertexGreen(1), 0);
    EXPECT_EQ(s->VertexAlpha(1), 128);
    // The normal array appears at the same time, but the earlier vertex gets a zero normal rather
    // than a default direction.
    EXPECT_EQ(s->GetVertexNormal(0), TVec3{});
    EXPECT_EQ(s->GetVertexNormal(1), (TVec3{0, 1, 0}));
    EXPECT_EQ(s->Check(), 1);
}

TEST_F(GeometryTest, IndicesBeyondSixteenBitsAreRefused) {
    Ref<TSurface> s = CreateSurface(nullptr);
    for (int i = 0; i < 3; ++i)
        s->AddVertex2(float(i), 0, 0);
    // AddTriangle returns the new triangle's number, 0 here and 1 below, or −1 when it refuses.
    EXPECT_EQ(s->AddTriangle(0, 1, 2), 0);
    EXPECT_EQ(s->AddIndice(65536), -1);
    EXPECT_EQ(s->AddIndice(-1), -1);
    EXPECT_EQ(s->AddTriangle(0, 1, 70000), -1);
    // Refused calls add nothing: the triangle with index 70000 adds none of its three indices, so
    // the count stays at 3.
    EXPECT_EQ(s->CountIndices(), 3);
    // 65535 fits in 16 bits and is stored, but there are only three vertices, so Check rejects the
    // surface.
    EXPECT_EQ(s->AddTriangle(0, 1, 65535), 1); // legal, though Check() then fails
    EXPECT_EQ(s->Check(), 0);
}

// Indices are checked many at a time plus a tail: one bad index fails the
// surface wherever it is.
TEST_F(GeometryTest, CheckFindsABadIndexAtAnyPosition) {
    // 1, 5, 6 and 11 triangles give 3, 15, 18 and 33 indices, so the bad index is tried at every
    // position for several lengths.
    for (int triangles : {1, 5, 6, 11}) {
        for (int bad = 0; bad < 3 * triangles; ++bad) {
            Ref<TSurface> s = CreateSurface(nullptr);
            for (int i = 0; i < 3; ++i)
                s->AddVertex2(float(i), 0, 0);
            for (int t = 0; t < triangles; ++t)
                s->AddTriangle(0, 1, 2);
            ASSERT_EQ(s->Check(), 1);
            // 3 is one past the last vertex, 0 to 2, which makes it the smallest index Check must
            // reject.
            s->indicearray->Set(bad, 3);
            EXPECT_EQ(s->Check(), 0) << triangles << " triangles, bad index at " << bad;
        }
    }
}

// 40000 + 40000 = 80000 vertices would not fit 16-bit indices, so the merge returns 0 and the
// target keeps its 40000.
TEST_F(GeometryTest, MergeRefusesToPassTheVertexLimit) {
    Ref<TSurface> a = CreateSurface(nullptr), b = CreateSurface(nullptr);
    for (int i = 0; i < 40000; ++i) {
        a->AddVertex2(float(i), 0, 0);
        b->AddVertex2(0, float(i), 0);
    }
    // Add appends the calling surface into its argument, so here a would be appended to b.
    EXPECT_EQ(a->Add(b.get()), 0);
    EXPECT_EQ(b->CountVertices(), 40000);

    TMesh* cube = CreateCube();
    Ref<TSurface> dst = CreateSurface(nullptr);
    const TMat4 move = TMat4::FromTranslation({5, 0, 0});
    // The first pass adds the cube moved +5 on x, the second adds it unmoved, so dst ends with 24
    // + 24 = 48 vertices.
    ASSERT_EQ(GetSurface(cube, 1)->Add(dst.get(), &move), 1);
    ASSERT_EQ(GetSurface(cube, 1)->Add(dst.get()), 1);
    EXPECT_EQ(dst->CountVertices(), 48);
    // Triangle 12 is the first from the second pass, and its indices are shifted by the 24
    // vertices already present.
    EXPECT_EQ(dst->TriangleVertex(12, 0), 24);
    // The box spans both copies: the moved one reaches 0.5 + 5 = 5.5 and the unmoved one starts at
    // −0.5.
    EXPECT_FLOAT_EQ(dst->aabb.x1, 5.5f);
    EXPECT_FLOAT_EQ(dst->aabb.x0, -.5f);
}

TEST_F(GeometryTest, SurfacesAreCountedFromOne) {
    TMesh* m = CreateMesh();
    // Only the raw pointer is kept, so the test relies on the mesh holding the surface once the
    // temporary Ref is gone.
    TSurface* s = CreateSurface(m).get();
    EXPECT_EQ(GetSurface(m, 1), s);
    EXPECT_EQ(GetSurface(m, 0), nullptr);
    EXPECT_EQ(GetSurface(m, 2), nullptr);
    // With a null key it returns the mesh's only surface here.
    EXPECT_EQ(FindSurface(m, nullptr), s);
}

TEST_F(GeometryTest, SmoothNormalsAreSharedAtSharedPositions) {
    TSurface* s = GetSurface(CreateCube(), 1);
    // 1 averages the normals of vertices at the same position, so the three copies of each cube
    // corner get one normal.
    s->UpdateNormals(1);
    // Vertices 0, 8 and 16 share a corner, and so on.
    for (int i = 0; i < 8; ++i) {
        const TVec3 p = s->GetVertexPosition(i), n = s->GetVertexNormal(i);
        EXPECT_EQ(s->GetVertexNormal(i + 8), n) << "vertex " << i;
        EXPECT_EQ(s->GetVertexNormal(i + 16), n) << "vertex " << i;
        EXPECT_NEAR(n.Length(), 1, 1e-5);
        // For a cube corner the averaged normal of its three faces is (±1, ±1, ±1)/√3, the same as
        // its normalised position, so the dot is about 1; 0.9 leaves slack.
        EXPECT_GT(n.Dot(p.Normalize()), 0.9f) << "vertex " << i;
    }
    s->UpdateNormals(0); // per index: back to flat faces
    // Vertex 0 lies on the −z face, so after the flat rebuild its normal is exactly −z.
    EXPECT_NEAR(s->GetVertexNormal(0).Dot({0, 0, -1}), 1, 1e-5);
}

TEST_F(GeometryTest, TangentFramesFollowTheTextureAxes) {
    TSurface* s = GetSurface(CreatePlane(), 1);
    s->UpdateTangentsAndBinormals();
    for (int i = 0; i < 4; ++i) {
        // u grows toward -z, v toward -x (see the plane's coordinates).
        EXPECT_NEAR(s->GetVertexTangent(i).Dot({0, 0, -1}), 1, 1e-5);
        EXPECT_NEAR(s->GetVertexBinormal(i).Dot({-1, 0, 0}), 1, 1e-5);
    }
    // A triangle that uses vertex 0 twice has no area, so the tangent pass counts one error and
    // writes the warning to the captured log.
    s->AddTriangle(0, 0, 1);
    s->UpdateTangentsAndBinormals();
    EXPECT_EQ(Logged("Warning: 1 mesh errors in surface tangent/binormal calculation."), 1);

    // A surface with only a position gets no tangent array from this call.
    Ref<TSurface> bare = CreateSurface(nullptr);
    bare->AddVertex2(0, 0, 0);
    bare->UpdateTangentsAndBinormals();
    EXPECT_FALSE(bare->tangentarray);
}

// FlipMesh swaps each triangle's first and last corner and negates the vertex normals, so flipping
// twice brings back the original.
TEST_F(GeometryTest, FlipReversesWindingAndNormalsAndTwiceRestores) {
    TMesh* m = CreateCube();
    TSurface* s = GetSurface(m, 1);
    const TVec3 n0 = s->GetVertexNormal(0);
    const int a = s->TriangleVertex(0, 0), c = s->TriangleVertex(0, 2);
    FlipMesh(m);
    EXPECT_EQ(s->GetVertexNormal(0), n0.Inverse());
    EXPECT_EQ(s->TriangleVertex(0, 0), c);
    // The cube sits at the origin, so after the flip face 0's normal points toward the centre and
    // its dot with the centroid turns negative.
    EXPECT_LT(FaceNormal(*s, 0).Dot(Centroid(*s, 0)), 0);
    FlipMesh(m);
    EXPECT_EQ(s->GetVertexNormal(0), n0);
    EXPECT_EQ(s->TriangleVertex(0, 0), a);
}

// CopyEntity makes a second mesh in the world that points at the same surface object, so an edit
// through one is seen through the other.
TEST_F(GeometryTest, CopiesShareSurfaces) {
    TMesh* m = CreateCube();
    auto* copy = static_cast<TMesh*>(CopyEntity(m));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, m);
    ASSERT_EQ(CountSurfaces(copy), 1);
    EXPECT_EQ(GetSurface(copy, 1), GetSurface(m, 1));
    EXPECT_EQ(world->meshes.Count(), 2);
    SetVertexPosition(GetSurface(copy, 1), 0, {-2, -2, -2});
    EXPECT_EQ(GetVertexPosition(GetSurface(m, 1), 0), (TVec3{-2, -2, -2}));
}

TEST_F(GeometryTest, SliceSplitsStraddlingTrianglesOnBothSides) {
    TSurface* s = GetSurface(CreatePlane(), 1);
    Ref<TSurface> front = CreateSurface(nullptr), back = CreateSurface(nullptr);
    // The plane x = 0 crosses both triangles of the 2×2 plane; each splits into a triangle and a
    // quad of two triangles, giving 3 + 3 = 6.
    EXPECT_EQ(s->Slice({1, 0, 0, 0}, front.get(), back.get()), 1);
    EXPECT_EQ(front->CountTriangles() + back->CountTriangles(), 6);
    // Front pieces stay at x ≥ 0 and back pieces at x ≤ 0, with 1e-5 of slack for rounding.
    EXPECT_GE(front->aabb.x0, -1e-5f);
    EXPECT_LE(back->aabb.x1, 1e-5f);
    // Near the plane a corner counts with the others.
    Ref<TSurface> f2 = CreateSurface(nullptr), b2 = CreateSurface(nullptr);
    // The other two corners are at x = 1, so the whole triangle goes to front unsplit and the call
    // returns 0.
    EXPECT_EQ(TSurface::SliceTriangle(f2.get(), b2.get(), {0.0005f, 0, 0}, {1, 0, 1}, {1, 0, -1},
                                      {1, 0, 0, 0}),
              0);
    EXPECT_EQ(f2->CountTriangles(), 1);
    EXPECT_EQ(b2->CountTriangles(), 0);
}

TEST_F(GeometryTest, ColourSetterWritesBytes) {
    TSurface* s = GetSurface(CreateCube(), 1);
    // 0.5 × 255 = 127.5 is stored as 127, and reads back as 127/255 rather than 0.5; vertex 0
    // keeps the cube's white 255.
    SetVertexColor(s, 3, {1, 0.5f, 0, 1});
    EXPECT_EQ(s->VertexGreen(3), 127);
    EXPECT_EQ(s->VertexRed(0), 255);
    EXPECT_NEAR(GetVertexColor(s, 3).y, 127 / 255.f, 1e-6);
}

} // namespace
} // namespace vantor::test
