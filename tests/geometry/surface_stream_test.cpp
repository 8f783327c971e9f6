/*
 * Saves surfaces to memory streams and loads them back, checking the binary layout byte for byte:
 * a version int, a bit mask of stored vertex banks, a vertex count, the banks themselves, then an
 * index count and 16-bit indices. Loading into a mesh attaches the surface and updates the mesh's
 * box, while truncated or corrupted data and missing files give a null result and attach nothing.
 * The last tests cast rays at a cube surface, pick a mesh by a world-space line and cut a decal
 * from a ground surface.
 */
#include "geometry_fixture.h"

#include "platform/stream.h"
#include "scene/pick.h"

namespace vantor::test {
namespace {

// Saves into a fresh memory stream, rewinds it and returns every byte written.
std::string Saved(const TSurface& s) {
    auto out = MakeRef<TMemoryStream>();
    EXPECT_EQ(s.Save(out.get()), 1);
    out->Seek(0);
    return out->ReadAll();
}

// Writes the bytes into a memory stream, rewinds it and loads from the start, attaching the result
// to mesh when one is given.
Ref<TSurface> Loaded(const std::string& bytes, TMesh* mesh = nullptr) {
    auto in = MakeRef<TMemoryStream>();
    in->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    in->Seek(0);
    return TSurface::Load(in.get(), mesh);
}

// Reads a little-endian 32-bit int; the top byte is widened to unsigned before the 24-bit shift so
// a set high bit does not shift into a signed int.
int32_t IntAt(const std::string& bytes, size_t at) {
    return static_cast<int32_t>(static_cast<uint8_t>(bytes[at]) |
                                static_cast<uint8_t>(bytes[at + 1]) << 8 |
                                static_cast<uint8_t>(bytes[at + 2]) << 16 |
                                static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24);
}

TEST_F(GeometryTest, SurfaceStreamRoundTrip) {
    TSurface* s = GetSurface(CreateCube(), 1);
    // Writing a colour and computing tangents makes sure those banks exist, so six bits are set in
    // the mask.
    s->SetVertexColor(5, 10, 20, 30, 40);
    s->UpdateTangentsAndBinormals();
    const std::string bytes = Saved(*s);
    EXPECT_EQ(IntAt(bytes, 0), 1);
    EXPECT_EQ(IntAt(bytes, 4), 1 | 2 | 4 | 16 | 32 | 64);
    EXPECT_EQ(IntAt(bytes, 8), 24);
    // 12 header bytes, 24 vertices of 60 bytes, a 4-byte index count and 36 two-byte indices: 12 +
    // 1440 + 4 + 72 = 1528.
    EXPECT_EQ(bytes.size(), 12 + 24 * (12 + 12 + 8 + 4 + 12 + 12) + 4 + 36 * 2u);

    TMesh* mesh = CreateMesh();
    Ref<TSurface> r = Loaded(bytes, mesh);
    ASSERT_TRUE(r);
    EXPECT_EQ(GetSurface(mesh, 1), r.get());
    // Saving the loaded surface again must give identical bytes, so nothing is lost or reordered.
    EXPECT_EQ(Saved(*r), bytes);
    EXPECT_EQ(r->VertexBlue(5), 30);
    EXPECT_EQ(r->aabb, s->aabb);
    // Loading into a mesh also updates that mesh's local box to the cube's ±0.5.
    EXPECT_FLOAT_EQ(mesh->localaabb->x1, 0.5f);
}

TEST_F(GeometryTest, PositionsOnlySurfaceStream) {
    Ref<TSurface> s = CreateSurface(nullptr);
    s->AddVertex2(1, 2, 3);
    const std::string bytes = Saved(*s);
    EXPECT_EQ(IntAt(bytes, 4), 1);
    // With one 12-byte position, the index count sits at 12 + 12 = 24.
    EXPECT_EQ(IntAt(bytes, 24), 0); // no indices
    Ref<TSurface> r = Loaded(bytes);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetVertexPosition(0), (TVec3{1, 2, 3}));
    EXPECT_FALSE(r->indicearray);
}

TEST_F(GeometryTest, DamagedSurfaceStreamsFailCleanly) {
    const std::string bytes = Saved(*GetSurface(CreateCylinder(8, 1), 1));
    TMesh* mesh = CreateMesh();
    // Every shorter prefix, down to the empty one, must fail, and none of them may attach a
    // surface to the mesh.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(Loaded(bytes.substr(0, n), mesh)) << "cut at " << n;
    EXPECT_EQ(CountSurfaces(mesh), 0);
    std::string version = bytes;
    // Only the low byte of the version int changes, making it 2, which the loader refuses.
    version[0] = 2;
    EXPECT_FALSE(Loaded(version));
    std::string huge = bytes;
    // Byte 11 is the high byte of the little-endian count at offset 8, so the count becomes at
    // least 0x7f000000.
    huge[11] = 0x7f; // vertex count far past the data
    EXPECT_FALSE(Loaded(huge));
    std::string badIndex = bytes;
    // The last byte is the high byte of the last 16-bit index, which makes that index at least
    // 0x7f00, past the cylinder's vertices.
    badIndex[bytes.size() - 1] = 0x7f;
    EXPECT_FALSE(Loaded(badIndex));
    EXPECT_FALSE(TSurface::Load("/nonexistent/surface.bin", nullptr));
}

TEST_F(GeometryTest, VerticesNeedPositions) {
    // Three vertices declared, with or without three indices in range of
    // that count, but no position bank read for them to describe.
    struct Case {
        const char* what;
        int attribute; // the one bank stored, or -1
        int indices;
    };
    const Case cases[] = {{"no bank", -1, 3},
                          {"normals only", ATTRIB_NORMAL, 3},
                          {"bone weights only, no indices", ATTRIB_BONEWEIGHT, 0}};
    for (const Case& c : cases) {
        TMemoryStream out;
        out.WriteInt(1);
        // The mask has either no bit or the single bit of the chosen bank.
        out.WriteInt(c.attribute < 0 ? 0 : TSurface::AttributeBit(c.attribute));
        out.WriteInt(3);
        // Zero bytes fill three vertices' worth of the one bank, so the data is complete apart
        // from positions.
        for (int i = 0; c.attribute >= 0 && i < 3 * TSurface::AttributeBytes(c.attribute); ++i)
            out.WriteByte(0);
        out.WriteInt(c.indices);
        // Indices 0, 1 and 2 are in range of the three declared vertices, so only the missing
        // positions can cause the refusal.
        for (int v = 0; v < c.indices; ++v)
            out.WriteShort(v);
        EXPECT_FALSE(Loaded(out.Bytes())) << c.what;
    }
}

TEST_F(GeometryTest, RayCastAgainstASurfaceAndPickingAMesh) {
    TMesh* m = CreateCube();
    TSurface* s = GetSurface(m, 1);
    TVec3 hit, normal;
    int triangle = -1;
    // The segment runs along z through (0.1, 0.2), so it first meets the cube's −z face at z =
    // −0.5, on one of that face's two triangles.
    ASSERT_EQ(s->RayCast({0.1f, 0.2f, -5}, {0.1f, 0.2f, 5}, &hit, &normal, 0, 1, &triangle), 1);
    EXPECT_NEAR(hit.z, -0.5f, 1e-5);
    EXPECT_NEAR(normal.z, -1, 1e-5);
    EXPECT_TRUE(triangle == 0 || triangle == 1);
    // x = 2 lies outside the cube's ±0.5, so there is no hit.
    EXPECT_EQ(s->RayCast({2, 0, -5}, {2, 0, 5}, &hit, &normal), 0);

    // Edits rebuild the tree before the next cast.
    TranslateMesh(m, {0, 0, 1});
    // After the +1 z move the cube spans z 0.5 to 1.5, so the first hit is at 0.5.
    ASSERT_EQ(s->RayCast({0, 0, -5}, {0, 0, 5}, &hit, &normal), 1);
    EXPECT_NEAR(hit.z, 0.5f, 1e-5);

    // The entity moves to x = 3 and the pick line is in world space at x = 3.1, which still passes
    // through the moved cube; the earlier vertex move keeps the hit at z = 0.5.
    m->SetPosition({3, 0, 0});
    Ref<TPick> pick = LinePick({3.1f, 0, -10}, {3.1f, 0, 10});
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->entity.get(), m);
    EXPECT_EQ(pick->surface, s);
    EXPECT_NEAR(pick->z, 0.5f, 1e-4);
    EXPECT_NEAR(pick->nz, -1, 1e-4);
}

TEST_F(GeometryTest, DecalTakesTrianglesNearThePoint) {
    TSurface* ground = GetSurface(CreatePlane(), 1);
    // Cuts the ground's triangles near (0.5, 0, 0.5) within 0.25 into a new mesh.
    TMesh* decal = CreateDecal(ground, {0.5f, 0, 0.5f}, 0.25f);
    ASSERT_NE(decal, nullptr);
    TSurface* s = GetSurface(decal, 1);
    EXPECT_GE(s->CountVertices(), 3);
    // The vertex count is a multiple of three, so the decal's triangles share no corners.
    EXPECT_EQ(s->CountVertices() % 3, 0);
    EXPECT_FALSE(s->tangentarray);
    // A point far outside the 2×2 plane gives no decal.
    EXPECT_EQ(CreateDecal(ground, {50, 0, 50}, 1), nullptr);
    EXPECT_EQ(CreateDecal(CreatePlane(), {0, 0, 0}, 1), nullptr);
}

} // namespace
} // namespace vantor::test
