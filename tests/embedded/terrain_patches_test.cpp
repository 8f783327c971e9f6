// The terrain's patch meshes as the embedded files carry them: counts, every
// triangle facing up inside the 64 × 64 square and covering it exactly, and
// the same 65 vertices on every border at every level.
#include "embedded/terrain_patches.h"
#include "platform/embedded_files.h"
#include "startup/engine_startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace vantor::test {
namespace {

// Expected counts for one detail level: each vertex has three floats and each triangle three
// 16-bit indices.
struct PatchCase {
    int level, vertices, triangles;
};

constexpr PatchCase kPatches[] = {
    {1, 4225, 8192}, {2, 1536, 2302}, {3, 2298, 766}, {4, 588, 382}, {5, 272, 286}};

// Copies a level's embedded vertex and index arrays into a mesh. A missing file gives an empty
// mesh, which the size checks then reject. Integer division drops any trailing bytes short of one
// element.
TPatchMesh Embedded(int level) {
    TPatchMesh mesh;
    const std::string name = "patch" + std::to_string(level);
    const TEmbeddedFile* v = FindEmbeddedFile(name + ".vertexarray");
    const TEmbeddedFile* i = FindEmbeddedFile(name + ".indicearray");
    if (!v || !i) return mesh;
    mesh.vertices.resize(v->length / sizeof(float));
    mesh.indices.resize(i->length / sizeof(std::uint16_t));
    std::memcpy(mesh.vertices.data(), v->data, mesh.vertices.size() * sizeof(float));
    std::memcpy(mesh.indices.data(), i->data, mesh.indices.size() * sizeof(std::uint16_t));
    return mesh;
}

// Collects the distinct (x, z) of vertices on any edge of the 64 × 64 square, stepping three
// floats per vertex and skipping y.
std::set<std::pair<float, float>> BorderPoints(const TPatchMesh& mesh) {
    std::set<std::pair<float, float>> border;
    for (size_t k = 0; k < mesh.vertices.size(); k += 3) {
        const float x = mesh.vertices[k], z = mesh.vertices[k + 2];
        if (x == 0 || x == 64 || z == 0 || z == 64) border.insert({x, z});
    }
    return border;
}

TEST(TerrainPatchesTest, EmbeddedMeshesAreCrackFreeCoversOfTheSquare) {
    InitializeEngine();
    std::set<std::pair<float, float>> expectedBorder;
    // There are 65 points per edge on four edges; each corner is counted twice, so 260 − 4 = 256.
    for (int k = 0; k <= 64; ++k)
        for (auto p :
             {std::pair{float(k), 0.0f}, {float(k), 64.0f}, {0.0f, float(k)}, {64.0f, float(k)}})
            expectedBorder.insert(p);
    ASSERT_EQ(expectedBorder.size(), 256u);
    for (const PatchCase& c : kPatches) {
        SCOPED_TRACE("patch " + std::to_string(c.level));
        const TPatchMesh mesh = Embedded(c.level);
        ASSERT_EQ(mesh.vertices.size(), size_t(c.vertices) * 3);
        ASSERT_EQ(mesh.indices.size(), size_t(c.triangles) * 3);
        // The builder must reproduce the embedded arrays exactly.
        const TPatchMesh built = BuildTerrainPatch(c.level);
        EXPECT_EQ(built.vertices, mesh.vertices);
        EXPECT_EQ(built.indices, mesh.indices);
        // Marks the vertices used by any triangle, so an unused vertex fails the count below.
        std::vector<bool> used(size_t(c.vertices));
        for (size_t k = 0; k < mesh.vertices.size(); k += 3) {
            EXPECT_EQ(mesh.vertices[k + 1], 0.0f);
            EXPECT_TRUE(mesh.vertices[k] >= 0 && mesh.vertices[k] <= 64);
            EXPECT_TRUE(mesh.vertices[k + 2] >= 0 && mesh.vertices[k + 2] <= 64);
        }
        double area = 0;
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            const float* p[3];
            for (int j = 0; j < 3; ++j) {
                const std::uint16_t index = mesh.indices[t + j];
                ASSERT_LT(index, c.vertices);
                used[index] = true;
                p[j] = &mesh.vertices[size_t(index) * 3];
            }
            // Facing +y: the y of (p1 - p0) × (p2 - p0) is positive.
            const double up = double(p[1][2] - p[0][2]) * (p[2][0] - p[0][0]) -
                              double(p[1][0] - p[0][0]) * (p[2][2] - p[0][2]);
            EXPECT_GT(up, 0) << "triangle " << t / 3;
            // Half the y of the cross product is the triangle's area in the xz plane; the areas
            // must add up to 64 · 64 = 4096, the square's area.
            area += up / 2;
        }
        EXPECT_DOUBLE_EQ(area, 64.0 * 64.0);
        EXPECT_EQ(std::count(used.begin(), used.end(), false), 0);
        // Equal border sets mean every level has a vertex at each of the 65 integer points along
        // every edge and none between them, so neighbouring levels meet without cracks.
        EXPECT_EQ(BorderPoints(mesh), expectedBorder);
    }
}

TEST(TerrainPatchesTest, LevelsOutsideOneToFiveAreEmpty) {
    // Levels 0, 6 and −1 lie outside the table and give no indices.
    for (int level : {0, 6, -1})
        EXPECT_TRUE(BuildTerrainPatch(level).indices.empty());
}

} // namespace
} // namespace vantor::test
