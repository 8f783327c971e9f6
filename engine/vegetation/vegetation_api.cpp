/*
 * Entry points taking a terrain pointer and a layer index. Tree returns null for a null terrain, a
 * terrain without a quadtree or an invalid layer, and then each function does nothing or returns
 * 0.
 */
#include "vegetation/vegetation_api.h"

#include "terrain/terrain.h"
#include "vegetation/quadtree.h"
#include "vegetation/vegetation_file.h"
#include "vegetation/vegetation_generate.h"
#include "vegetation/vegetation_model.h"

namespace vantor {

namespace {

TQuadTree* Tree(TTerrain* terrain, int layer) {
    return terrain && terrain->quadtree && TQuadTree::ValidLayer(layer) ? terrain->quadtree.get()
                                                                        : nullptr;
}

} // namespace

int SetVegetationModel(TTerrain* terrain, const std::string& path, int layer) {
    TQuadTree* tree = Tree(terrain, layer);
    // Success from the tree is reduced to 1, failure to 0.
    return tree && SetVegetationModel(*tree, path, layer) ? 1 : 0;
}

void AddVegetationInstance(TTerrain* terrain, const TMat4& matrix, int layer, float mindistance) {
    if (TQuadTree* tree = Tree(terrain, layer)) tree->AddInstance(matrix, layer, mindistance);
}

int CountVegetationInstances(TTerrain* terrain, int layer) {
    TQuadTree* tree = Tree(terrain, layer);
    return tree ? tree->InstanceCount(layer) : 0;
}

int GenerateVegetation(TTerrain* terrain, int layer, int mode) {
    // Generation takes the terrain itself, not its tree.
    return Tree(terrain, layer) ? GenerateVegetation(*terrain, layer, mode) : 0;
}

int LoadVegetation(TTerrain* terrain, const std::string& path, int layer) {
    TQuadTree* tree = Tree(terrain, layer);
    // The loader's result is passed back unchanged, not reduced to 1 or 0.
    return tree ? LoadVegetationInstances(*tree, path, layer) : 0;
}

int SaveVegetation(TTerrain* terrain, const std::string& path, int layer) {
    TQuadTree* tree = Tree(terrain, layer);
    return tree && SaveVegetationInstances(*tree, path, layer) ? 1 : 0;
}

void SetVegetationCollisionType(TTerrain* terrain, int layer, int type) {
    if (TQuadTree* tree = Tree(terrain, layer)) tree->SetCollisionType(layer, type);
}

void SetVegetationViewDistance(TTerrain* terrain, int layer, float distance) {
    if (TQuadTree* tree = Tree(terrain, layer)) tree->SetLayerViewDistance(layer, distance);
}

// Sets one global mode for every tree, with no terrain or layer check.
void SetVegetationShadowMode(int mode) {
    VegetationShadowMode() = mode;
}

} // namespace vantor
