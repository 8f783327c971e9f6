// Picking vegetation: each instance whose sphere's cube meets the segment is
// tested against its layer's first level of detail in its own space.
#include "assets/material.h"
#include "geometry/surface.h"
#include "math/tform.h"
#include "scene/pick.h"
#include "vegetation/quadtree.h"

namespace vantor {

// Children are visited in order, and the walk stops at the first hit only when the query asks for
// the first hit; otherwise every hit is recorded.
bool TQuadTreeNode::Pick(TPickQuery& q, TEntity* entity) {
    for (auto& c : child) {
        if (c->totalinstances == 0) continue;
        if (c->aabbinvalid) c->UpdateAABB(0);
        if (c->aabb.IntersectsRay(q.start, q.end) && c->Pick(q, entity) && q.firsthit) return true;
    }
    return false;
}

// An instance passes first when the cube around its sphere meets the segment; then each surface of
// level 0 is ray cast in the instance's space. Surfaces whose material type the query ignores are
// skipped, hits without a triangle are dropped, and point and normal return to world space through
// the instance matrix.
bool TQuadTreeLeaf::Pick(TPickQuery& q, TEntity* entity) {
    for (int l = 0; l < kLayers; ++l) {
        const TVegetationLayer& layer = tree->layer[l];
        if (layer.lodcount == 0) continue;
        for (int i = 0; i < instancecount[l]; ++i) {
            if (!SphereCube(InstanceCenter(l, i), instanceradius[l][i])
                     .IntersectsRay(q.start, q.end))
                continue;
            const TMat4 m = InstanceMatrix(l, i);
            for (const Ref<TSurface>& s : layer.vegetationobject[0].surface) {
                const int type = s->material && s->material->reference
                                     ? s->material->reference->collisionType
                                     : -1;
                if (q.collisiontype && type >= 0 && !q.Responds(type)) continue;
                TVec3 a, b, p, n;
                q.ToLocal(m, &a, &b);
                int triangle = -1;
                if (!s->RayCast(a, b, &p, &n, q.radius, q.firsthit ? 0 : 1, &triangle) ||
                    triangle + 1 <= 0)
                    continue;
                q.Record(entity, s.get(), triangle, l, TFormPoint(p, &m, nullptr),
                         TFormNormal(n, &m, nullptr));
                if (q.firsthit) return true;
            }
        }
    }
    return false;
}

} // namespace vantor
