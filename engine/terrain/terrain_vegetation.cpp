// The terrain's forwarders to its vegetation layers.
#include "terrain/terrain.h"
#include "vegetation/quadtree.h"
#include "vegetation/vegetation_model.h"

namespace vantor {

namespace {

// Layers here count from 0, unlike the alpha layers. Reads through a member pointer and returns a
// value-initialised T, which is 0 for these fields, when there is no quadtree or l is outside 0
// ... 31.
template <class T> T Get(const TTerrain& terrain, int l, T TVegetationLayer::*field) {
    if (!terrain.quadtree || !TQuadTree::ValidLayer(l)) return T{};
    return terrain.quadtree->layer[l].*field;
}

// Under the same conditions the call does nothing, so setters on a terrain without vegetation have
// no effect.
template <class T> void Set(TTerrain& terrain, int l, T TVegetationLayer::*field, T value) {
    if (terrain.quadtree && TQuadTree::ValidLayer(l)) terrain.quadtree->layer[l].*field = value;
}

} // namespace

// False without a quadtree. The vantor:: qualification calls the free function rather than
// recursing into this member.
bool TTerrain::SetVegetationModel(const std::string& path, int l) {
    return quadtree && vantor::SetVegetationModel(*quadtree, path, l);
}

// clang-format off
float TTerrain::GetVegetationDensity(int l) const { return Get(*this, l, &TVegetationLayer::density); }
// Each setter writes its field directly, with no further bookkeeping in the tree.
void TTerrain::SetVegetationDensity(int l, float v) { Set(*this, l, &TVegetationLayer::density, v); }
float TTerrain::GetVegetationRandomScale(int l) const { return Get(*this, l, &TVegetationLayer::randomscale); }
void TTerrain::SetVegetationRandomScale(int l, float v) { Set(*this, l, &TVegetationLayer::randomscale, v); }
float TTerrain::GetVegetationRandomTilt(int l) const { return Get(*this, l, &TVegetationLayer::randomtilt); }
void TTerrain::SetVegetationRandomTilt(int l, float v) { Set(*this, l, &TVegetationLayer::randomtilt, v); }
int TTerrain::GetVegetationRandomRotation(int l) const { return Get(*this, l, &TVegetationLayer::randomrotation); }
void TTerrain::SetVegetationRandomRotation(int l, int v) { Set(*this, l, &TVegetationLayer::randomrotation, v); }
int TTerrain::GetVegetationAlignToTerrain(int l) const { return Get(*this, l, &TVegetationLayer::aligntoterrain); }
void TTerrain::SetVegetationAlignToTerrain(int l, int v) { Set(*this, l, &TVegetationLayer::aligntoterrain, v); }
float TTerrain::GetVegetationLODDistance(int l) const { return Get(*this, l, &TVegetationLayer::lodDistance); }
void TTerrain::SetVegetationLODDistance(int l, float v) { Set(*this, l, &TVegetationLayer::lodDistance, v); }
float TTerrain::GetVegetationViewRange(int l) const { return Get(*this, l, &TVegetationLayer::viewrange); }
// Writes viewrange only. The nodes' cached view distances are flagged stale by
// TQuadTree::SetLayerViewDistance, not here.
void TTerrain::SetVegetationViewRange(int l, float v) { Set(*this, l, &TVegetationLayer::viewrange, v); }
// The value is compared by ShadowModeAdmits, and 0 keeps the layer out of every shadow pass.
int TTerrain::GetVegetationCastShadows(int l) const { return Get(*this, l, &TVegetationLayer::castshadows); }
// clang-format on

} // namespace vantor
