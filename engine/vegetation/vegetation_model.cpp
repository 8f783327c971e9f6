/*
 * Replaces a layer's meshes, box, shape and path with those of a loaded model, then refreshes that
 * layer's collision, billboards and boxes in the tree.
 */
#include "vegetation/vegetation_model.h"

#include "assets/model.h"
#include "assets/model_load.h"
#include "geometry/mesh.h"
#include "vegetation/quadtree.h"

namespace vantor {

bool SetVegetationModel(TQuadTree& tree, const std::string& path, int l) {
    if (!TQuadTree::ValidLayer(l)) return false;
    if (path.empty()) {
        tree.DeleteLayer(l);
        return false;
    }
    TModel* model = LoadModel(path);
    if (!model) return false;
    // Keeps a reference to the model while its levels are read.
    Ref<TEntity> keep(model);
    TVegetationLayer& layer = tree.layer[l];
    const TModelRef& ref = *model->reference;
    std::vector<TVegetationObject> objects;
    const TMesh* last = nullptr;
    for (int i = 0; i < ref.LOD_count && i < kModelLODs; ++i) {
        const auto* mesh = dynamic_cast<const TMesh*>(ref.LODEntity[i].get());
        // Skipped levels are not counted, so lodcount is the number kept; when none are kept, the
        // box and radius keep their old values.
        if (!mesh || mesh->surfaces.empty()) continue;
        objects.push_back({mesh->surfaces});
        last = mesh;
    }
    if (last && last->localaabb) {
        layer.aabb = *last->localaabb;
        layer.radius = layer.aabb.radius;
    }
    layer.vegetationobject = std::move(objects);
    layer.lodcount = static_cast<int>(layer.vegetationobject.size());
    layer.shape = ref.shape;
    tree.root->RebuildCollision(l, 0);
    layer.path = ref.path;
    model->Free();
    tree.root->FreeBillboards(l);
    tree.root->InvalidateAABBDown(l);
    return true;
}

} // namespace vantor
