/*
 * Copies each layer's settings from one tree to another, then its instances, adding them under
 * bulk loading and trimming the arrays afterwards. The source's collision type is then applied,
 * which rebuilds proxies and body when it differs from the destination's.
 */
#include "vegetation/vegetation_copy.h"

#include "vegetation/quadtree.h"

namespace vantor {

void CopyVegetation(TQuadTree& from, TQuadTree& to) {
    for (int l = 0; l < TQuadTree::kLayers; ++l) {
        const TVegetationLayer& a = from.layer[l];
        TVegetationLayer& b = to.layer[l];
        // The models' surfaces and shape are shared; bodies, proxies and
        // batches belong to each tree.
        b.shape = a.shape;
        b.aabb = a.aabb;
        b.lodDistance = a.lodDistance;
        b.vegetationobject = a.vegetationobject;
        b.lodcount = a.lodcount;
        b.radius = a.radius;
        b.castshadows = a.castshadows;
        b.density = a.density;
        b.viewrange = a.viewrange;
        b.randomscale = a.randomscale;
        b.randomtilt = a.randomtilt;
        b.aligntoterrain = a.aligntoterrain;
        b.randomrotation = a.randomrotation;
        b.minslope = a.minslope, b.maxslope = a.maxslope;
        b.minheight = a.minheight, b.maxheight = a.maxheight;
        b.usebillboards = a.usebillboards;
        b.path = a.path;
        // Instances are appended to those the destination layer already holds; with mindistance 0
        // none are rejected.
        const std::vector<TMat4> instances = from.Instances(l);
        if (instances.empty()) continue;
        // Bulk loading makes AddInstance grow arrays by doubling; it is reset before the arrays
        // are trimmed.
        VegetationBulkLoading() = 1;
        for (const TMat4& m : instances)
            to.AddInstance(m, l, 0);
        VegetationBulkLoading() = 0;
        to.root->ClipInstances();
        to.SetCollisionType(l, a.collisiontype);
    }
}

} // namespace vantor
