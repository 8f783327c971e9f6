// Block 11: a surface's tree stored in the file, as a ".phy" file holds it.
#include "assets/gmf_fixture.h"
#include "geometry/surface.h"
#include "physics/physics_triangle_query.h"
#include "physics/shape.h"
#include "platform/memory_stream.h"

namespace vantor::test {
namespace {

// Serialises the shape with its own Save into memory, giving the bytes that a block 11 carries.
std::string Stored(const Ref<TShape>& shape) {
    TMemoryStream out;
    shape->Save(out);
    return out.Bytes();
}

TEST_F(GmfTest, StoredTreeBecomesTheSurfacesTree) {
    // A tree unlike the surface's own triangle, so that its use shows.
    const std::vector<TVec3> points = {{0, 0, 5}, {9, 0, 5}, {0, 9, 5}};
    // The tree lies at z = 5 while the surface's triangle is at z = 0, so a hit at 5 can only come
    // from the stored tree.
    const std::string tree = Stored(CreateTreeShape(points, std::vector<std::uint32_t>{0, 1, 2}));
    Ref<TMesh> mesh = Load(FileBlock({MeshBlock({TriangleSurface({Block(11, tree)})})}));
    ASSERT_TRUE(mesh);
    TSurface* s = mesh->GetSurface(1);
    ASSERT_TRUE(s->newtonCollision);
    // Zero shows that the stored tree was taken as it is and no rebuild is pending.
    EXPECT_EQ(s->updateCollisionNeeded, 0);
    TTriangleHit hit;
    EXPECT_TRUE(RayCastTriangleShape(*s->newtonCollision, {1, 1, 10}, {1, 1, 0}, &hit));
    EXPECT_NEAR(hit.position.z, 5, 1e-4f);
}

TEST_F(GmfTest, UnusableStoredShapeLeavesTheSurfaceToBuildItsOwn) {
    const std::string good =
        Stored(CreateTreeShape(std::vector<TVec3>{{0, 0, 5}, {9, 0, 5}, {0, 9, 5}},
                               std::vector<std::uint32_t>{0, 1, 2}));
    // Every case must still load the mesh. "other version" swaps the first four bytes of a good
    // tree, and "not a tree" is a valid shape of another kind.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 3)},
        {"other version", TBytes().Int(219).s + good.substr(4)},
        {"not a tree", Stored(CreateBoxShape(1, 1, 1))},
        {"noise", std::string(40, '\x7f')},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        Ref<TMesh> mesh = Load(FileBlock({MeshBlock({TriangleSurface({Block(11, bytes)})})}));
        ASSERT_TRUE(mesh);
        TSurface* s = mesh->GetSurface(1);
        // One means the block was dropped and the tree will be built from the surface's own
        // triangles.
        EXPECT_EQ(s->updateCollisionNeeded, 1);
        TVec3 hit;
        // Its own triangle, in the XY plane.
        EXPECT_EQ(s->RayCast({0.2f, 0.2f, 1}, {0.2f, 0.2f, -1}, &hit, nullptr, 0, 1, nullptr), 1);
        // z = 0 at (0.2, 0.2) is the surface's own triangle, not the stored one at z = 5.
        EXPECT_NEAR(hit.z, 0, 1e-4f);
    }
}

} // namespace
} // namespace vantor::test
