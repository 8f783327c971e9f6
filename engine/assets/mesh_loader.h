#pragma once
// Loading meshes by file extension, cached by resolved path (see
// mesh_reference.h). FBX and COLLADA files are converted to GMF first.

#include "assets/loader_registry.h"
#include "core/object.h"

#include <string>

namespace vantor {

class TEntity;
class TMesh;
class TWorld;

class TMeshLoader {
  public:
    virtual ~TMeshLoader() = default;
    std::string extension;
    // The mesh read from a resolved path, or null.
    virtual Ref<TMesh> Load(const std::string& path) = 0;
};

using TMeshLoaders = TLoaderRegistry<TMeshLoader>;

// Flags: LOAD_QUIET (1) keeps "Path not found" out of the log; LOAD_UNIQUE
// (2) loads a mesh of its own, in the current world, with no reference.
TMesh* LoadMesh(const std::string& path, TEntity* parent = nullptr, int flags = 0);
// The path of the mesh's reference; empty for built and unique meshes.
std::string MeshName(const TMesh* mesh);

// The private world where cached base meshes and models live, made on first
// need. The current world is left as it was.
TWorld* LoadingWorld();

} // namespace vantor
