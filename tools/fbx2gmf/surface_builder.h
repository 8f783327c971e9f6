#pragma once
// One Assimp mesh as one GMF surface.

#include "assets/gmf_writer.h"

#include <assimp/mesh.h>

#include <string>
#include <vector>

namespace fbx2gmf {

// bake carries the vertices into the space of the entity that holds the
// surface; slots gives each of the mesh's bones its skeleton index.
vantor::TGmfSurface BuildSurface(const aiMesh& mesh, const aiMatrix4x4& bake,
                                 const std::vector<int>& slots, const std::string& material);

// Four bone slots and weights summing to 255 per vertex. Vertices without
// weights hang on bone 0.
void SkinWeights(const aiMesh& mesh, const std::vector<int>& slots,
                 std::vector<std::uint8_t>* index, std::vector<std::uint8_t>* weight);

} // namespace fbx2gmf
