#pragma once
// Reading GMF models: a tree of tagged blocks describing an entity hierarchy
// with its surfaces, properties, boxes and animation keys.

#include "assets/mesh_loader.h"

#include <string>

namespace vantor {

class TMesh;

class TGMFMeshLoader : public TMeshLoader {
  public:
    TGMFMeshLoader() { extension = "gmf"; }
    Ref<TMesh> Load(const std::string& path) override;
};

// While set, SURFACE blocks and everything below them are skipped, so that a
// load reads only the hierarchy, matrices and animation keys.
void SetGMFAnimationOnly(int on);
int GMFAnimationOnly();

} // namespace vantor
