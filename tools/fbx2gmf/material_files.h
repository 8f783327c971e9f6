#pragma once
// Materials by name: each surface names "<material>.mat", and a .mat is
// written beside the model for every material that has none there yet.

#include <assimp/scene.h>

#include <string>
#include <vector>

namespace fbx2gmf {

// The .mat file name of each of the scene's materials: its name made safe
// as a file name, unique within the scene.
std::vector<std::string> MaterialFileNames(const aiScene& scene);

enum TMaterialUse { MATERIAL_UNUSED, MATERIAL_RIGID, MATERIAL_SKINNED };

// Writes the missing .mat files of the used materials into folder; skinned
// ones get the skinning shaders. The number written, or -1 on failure.
int WriteMissingMaterials(const aiScene& scene, const std::vector<std::string>& names,
                          const std::vector<TMaterialUse>& use, const std::string& folder);

} // namespace fbx2gmf
