#pragma once
// An Assimp scene as a GMF entity tree. The root is a mesh that holds every
// skinned surface, so that every bone finds it as the mesh it moves; its
// children follow the scene's nodes with their local matrices. Bones stand
// in their bind pose (from their inverse bind matrices) and carry their keys
// on one timeline.

#include "assets/gmf_writer.h"
#include "material_files.h"
#include "timeline.h"

#include <assimp/scene.h>

#include <string>
#include <vector>

namespace fbx2gmf {

struct TConversion {
    vantor::TGmfEntity root;
    std::vector<TMaterialUse> materials;
    std::vector<TClip> clips;
    int entities = 0, surfaces = 0, vertices = 0, triangles = 0, bones = 0, frames = 0;
};

// False with *error set when the scene does not fit a GMF file.
bool BuildGmf(const aiScene& scene, const std::vector<std::string>& materialNames, TConversion* out,
              std::string* error);

} // namespace fbx2gmf
