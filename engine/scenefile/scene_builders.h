#pragma once
// What each kind of object in a scene file becomes.

#include "scenefile/scene_context.h"
#include "scenefile/scene_reader.h"

namespace vantor {

class TQuadTree;

// A model: placed, parented under the root with its nested entities below
// it, keyed, grouped, recorded for targets and hooks, then fixed.
TSceneItem BuildSceneModel(TSceneContext& scene, const TSceneBlock& block);
// A group under the world's root group with the nested objects in it.
TSceneItem BuildSceneGroup(TSceneContext& scene, const TSceneBlock& block);
// A terrain under the root with its companion files; it yields nothing.
void BuildSceneTerrain(TSceneContext& scene, const TSceneBlock& block);
// Feeds the records of an instance file to the layer; a short last record
// is dropped. The number of records read; -1 when the file cannot be opened.
int LoadSceneVegetation(TQuadTree& tree, const std::string& path, int layer);

} // namespace vantor
