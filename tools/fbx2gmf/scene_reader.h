#pragma once
// Reading a model with Assimp into the engine's conventions.

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <string>

namespace fbx2gmf {

// The scene of path, or null with *error set. The scene is left-handed
// (+Z forward, clockwise front faces) with texture v running downwards, made
// of triangles, with normals and tangents where the file has none, at most
// four bone weights a vertex and no mesh over 65,535 vertices.
const aiScene* ReadScene(Assimp::Importer& importer, const std::string& path, std::string* error);

} // namespace fbx2gmf
