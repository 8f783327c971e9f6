#pragma once
// Loading a model into a vegetation layer.

#include <string>

namespace vantor {

class TQuadTree;

// The layer takes the model's levels of detail that have surfaces, the box
// of the last one and the model's shape. An empty path empties the layer;
// false for it and for a model that does not load (nothing changed then).
bool SetVegetationModel(TQuadTree& tree, const std::string& path, int layer);

} // namespace vantor
