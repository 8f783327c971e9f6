#pragma once
// The five meshes every terrain sector is drawn with, finest first: each
// covers x, z in [0, 64] at y = 0 with the same 65 vertices along every
// border, so neighbouring sectors of different levels meet without cracks.
// They are made here and carried as embedded files
// "patch<n>.vertexarray" (float x, y, z triples) and "patch<n>.indicearray"
// (16-bit triangle indices), n = 1 ... 5.

#include <cstdint>
#include <vector>

namespace vantor {

struct TPatchMesh {
    std::vector<float> vertices; // x, y, z per vertex
    std::vector<std::uint16_t> indices;
};

inline constexpr int kTerrainPatchLevels = 5;

// level 1 ... 5; an empty mesh otherwise.
TPatchMesh BuildTerrainPatch(int level);
// Registers the ten embedded files once.
void RegisterTerrainPatches();

} // namespace vantor
