#include "physics/physics_world.h"
#include "scene/pick.h"
#include "scene/world.h"
#include "terrain/terrain.h"
#include "vegetation/quadtree.h"

namespace vantor {

namespace {

// Holes in a row a ray can pass through before the pick gives up on it.
constexpr int kMaxHolesCrossed = 16;

} // namespace

void TTerrain::UpdateLocalAABB() {
    // Heights are normalised in the terrain's own space; the scale makes
    // them world heights.
    const float half = size / 2;
    const float edge = half + meterspertile;
    TAABB box;
    box.x0 = -edge, box.y0 = 0, box.z0 = -edge;
    box.x1 = edge, box.y1 = 1, box.z1 = edge;
    box.Update();
    localaabb = box;
    InvalidateRecursiveAABB();
}

bool TTerrain::RayCast(TPickQuery& query) {
    const bool surface = PickSurface(query);
    if ((surface && query.firsthit) || !quadtree) return surface;
    // A recorded hit moves the segment's end, so instances behind the
    // surface's hit are left out and the nearest hit wins.
    const TVec3 end = query.end;
    const bool first = quadtree->root->Pick(query, this);
    return first || surface || end.x != query.end.x || end.y != query.end.y || end.z != query.end.z;
}

bool TTerrain::PickSurface(TPickQuery& query) {
    if (!query.Responds(static_cast<int>(collisiontype))) return false;
    const TPhysicsBody* own = PhysicsBody();
    if (!own || !world || !world->Physics()) return false;
    const auto onlyThis = [own](const TPhysicsBody& b) { return &b == own; };
    // The physics ray sees hidden triangles: step past each one it meets.
    TVec3 from = query.start;
    const TVec3 step = query.end.Minus(query.start).Normalize().Scale(1e-3f);
    for (int crossed = 0; crossed <= kMaxHolesCrossed; ++crossed) {
        TPhysicsHit hit;
        if (!world->Physics()->RayCast(from, query.end, &hit, onlyThis)) return false;
        if (SolidAt(hit.position)) {
            query.Record(this, nullptr, -1, -1, hit.position, hit.normal);
            return true;
        }
        from = hit.position.Plus(step);
    }
    return false;
}

} // namespace vantor
