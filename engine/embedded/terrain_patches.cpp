#include "embedded/terrain_patches.h"

#include "platform/embedded_files.h"

#include <array>
#include <map>
#include <string>
#include <utility>

namespace vantor {

namespace {

constexpr int kSide = 64;

// Level 1 is the full grid. The others put an n × n grid of spacing 64 / n
// half a step inside the square and stitch its outer row to the 65 border
// vertices of each side.
constexpr std::array<int, 6> kInnerGrid = {0, 65, 32, 16, 8, 4};
// The vertex counts the patches are laid out with: repeated uses of a vertex
// get copies of their own until the count is reached (level 3 then has no
// shared vertices at all). Copies sit at the same place, so no crack opens.
constexpr std::array<int, 6> kVertexCount = {0, 4225, 1536, 2298, 588, 272};

class TPatchBuilder {
  public:
    // Positions in halves of a sample, so that every grid point is an integer.
    std::uint16_t Vertex(int hx, int hz) {
        auto [it, added] = index_.try_emplace({hx, hz}, std::uint16_t(index_.size()));
        if (added) {
            mesh.vertices.insert(mesh.vertices.end(), {hx * 0.5f, 0.0f, hz * 0.5f});
        }
        return it->second;
    }
    // Wound so that the face points up (+y) in the engine's clockwise order.
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const float* v = mesh.vertices.data();
        const float ux = v[b * 3] - v[a * 3], uz = v[b * 3 + 2] - v[a * 3 + 2];
        const float wx = v[c * 3] - v[a * 3], wz = v[c * 3 + 2] - v[a * 3 + 2];
        if (uz * wx - ux * wz < 0) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    TPatchMesh mesh;

  private:
    std::map<std::pair<int, int>, std::uint16_t> index_;
};

// Point k of a row or column: (along, across) to (x, z) in half samples.
using TSidePoint = std::pair<int, int> (*)(int along, int across);

void Grid(TPatchBuilder& b, int n, int first, int step) {
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const int x0 = first + i * step, z0 = first + j * step;
            const auto p = b.Vertex(x0, z0), q = b.Vertex(x0 + step, z0);
            const auto r = b.Vertex(x0 + step, z0 + step), s = b.Vertex(x0, z0 + step);
            b.Triangle(p, q, r);
            b.Triangle(r, s, p);
        }
}

// The strip between a border (65 vertices, corners included) and the
// grid's row beside it (n vertices), zipped in order along the side.
void Strip(TPatchBuilder& b, int n, int first, int step, TSidePoint at, int edge, int row) {
    int i = 0, j = 0;
    auto border = [&](int k) {
        auto [x, z] = at(2 * k, edge);
        return b.Vertex(x, z);
    };
    auto inner = [&](int k) {
        auto [x, z] = at(first + k * step, row);
        return b.Vertex(x, z);
    };
    while (i < kSide || j + 1 < n) {
        const bool alongBorder = j + 1 == n || (i < kSide && 2 * (i + 1) <= first + (j + 1) * step);
        if (alongBorder) {
            b.Triangle(border(i), border(i + 1), inner(j));
            ++i;
        } else {
            b.Triangle(border(i), inner(j + 1), inner(j));
            ++j;
        }
    }
}

// Gives repeated uses of vertices copies of their own until there are
// `count` vertices.
void SplitShared(TPatchMesh& mesh, size_t count) {
    std::vector<bool> used(mesh.vertices.size() / 3);
    for (std::uint16_t& index : mesh.indices) {
        if (mesh.vertices.size() / 3 >= count) return;
        if (!used[index]) {
            used[index] = true;
            continue;
        }
        const float* v = &mesh.vertices[size_t(index) * 3];
        const std::array<float, 3> copy = {v[0], v[1], v[2]};
        index = std::uint16_t(mesh.vertices.size() / 3);
        mesh.vertices.insert(mesh.vertices.end(), copy.begin(), copy.end());
    }
}

std::pair<int, int> AlongX(int along, int across) {
    return {along, across};
}
std::pair<int, int> AlongZ(int along, int across) {
    return {across, along};
}

} // namespace

TPatchMesh BuildTerrainPatch(int level) {
    if (level < 1 || level > kTerrainPatchLevels) return {};
    TPatchBuilder b;
    if (level == 1) {
        Grid(b, kSide + 1, 0, 2);
    } else {
        const int n = kInnerGrid[level];
        const int step = 2 * kSide / n, first = step / 2, last = 2 * kSide - first;
        Grid(b, n, first, step);
        Strip(b, n, first, step, AlongX, 0, first);
        Strip(b, n, first, step, AlongX, 2 * kSide, last);
        Strip(b, n, first, step, AlongZ, 0, first);
        Strip(b, n, first, step, AlongZ, 2 * kSide, last);
    }
    SplitShared(b.mesh, size_t(kVertexCount[level]));
    return std::move(b.mesh);
}

void RegisterTerrainPatches() {
    static const std::array<TPatchMesh, kTerrainPatchLevels> patches = [] {
        std::array<TPatchMesh, kTerrainPatchLevels> made;
        for (int n = 1; n <= kTerrainPatchLevels; ++n)
            made[n - 1] = BuildTerrainPatch(n);
        return made;
    }();
    for (int n = 1; n <= kTerrainPatchLevels; ++n) {
        const TPatchMesh& p = patches[n - 1];
        const std::string name = "patch" + std::to_string(n);
        RegisterEmbeddedFile(name + ".vertexarray", p.vertices.data(),
                             p.vertices.size() * sizeof(float));
        RegisterEmbeddedFile(name + ".indicearray", p.indices.data(),
                             p.indices.size() * sizeof(std::uint16_t));
    }
}

} // namespace vantor
