#pragma once
// A model's physics shape: built from a level mesh, kept beside the model
// file as ".phy" so that later runs read it instead of building it again.

#include "core/object.h"

#include <string>

namespace vantor {

class TEntity;
class TPhysicsShape;

// One triangle tree of every surface of every mesh under entity, each in
// its mesh's matrix; null when there are no triangles.
Ref<TPhysicsShape> BuildModelShape(TEntity* entity);
// The shape stored for a model's resolved path, or null.
Ref<TPhysicsShape> LoadModelShape(const std::string& modelPath);
// Stores the shape beside the model, in *file; false when that fails. A
// model inside a package keeps its shape in memory only (true, no file).
bool SaveModelShape(const TPhysicsShape& shape, const std::string& modelPath, std::string* file);

} // namespace vantor
