/*
 * Holds the state a pick carries through its ray tests: the hook to the physics response table,
 * the collision-type check, and the local-space box test each entity runs.
 */
#include "scene/pick.h"

#include "scene/entity.h"
#include "scene/segment.h"

namespace vantor {

namespace {

TCollisionResponseFn collisionResponse = nullptr;

} // namespace

void SetPickCollisionResponse(TCollisionResponseFn fn) {
    collisionResponse = fn;
}

bool TPickQuery::Responds(int type) const {
    // A pick with collision type 0 responds to every type; otherwise the registered table decides,
    // and with none registered nothing responds.
    if (collisiontype == 0) return true;
    return collisionResponse && collisionResponse(type, collisiontype) != 0;
}

void TPickQuery::Record(TEntity* entity, TSurface* surface, int triangle, int vegetationindex,
                        const TVec3& position, const TVec3& normal) {
    if (!pick) pick = MakeRef<TPick>();
    pick->entity = entity;
    pick->surface = surface;
    pick->triangle = triangle;
    pick->vegetationindex = vegetationindex;
    pick->position = position;
    pick->normal = normal;
    pick->x = position.x, pick->y = position.y, pick->z = position.z;
    pick->nx = normal.x, pick->ny = normal.y, pick->nz = normal.z;
    end = position;
}

void TPickQuery::ToLocal(const TMat4& m, TVec3* a, TVec3* b) const {
    const TSpaceChange toLocal(nullptr, &m);
    *a = toLocal.Point(start);
    *b = toLocal.Point(end);
}

bool TEntity::RayCast(TPickQuery& q) {
    if (!ispickable || !localaabb || !q.Responds(static_cast<int>(collisiontype))) return false;
    TVec3 a, b, n;
    float t = 0;
    q.ToLocal(mat, &a, &b);
    // t is the entry fraction on the local segment, so a segment that starts inside the padded box
    // records no hit.
    if (!SegmentEntersBox(Padded(*localaabb, q.radius), a, b, &t, &n)) return false;
    const TVec3 hit = a.Plus(b.Minus(a).Scale(t));
    q.Record(this, nullptr, -1, -1, TFormPoint(hit, &mat, nullptr), TFormNormal(n, &mat, nullptr));
    return true;
}

} // namespace vantor
