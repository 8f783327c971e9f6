/*
 * Runs picks and visibility tests over the current world. Search brings the octree up to date and
 * walks it with TestEntity as the callback, then tests the terrains. All of these share one
 * TPickQuery whose end moves closer with each hit. TestEntity descends through an entity's
 * renderable children before testing the entity itself, and a zero return stops the whole search
 * when only a first hit is wanted. The public entry points only build the segment and turn the
 * result into a pick or a visible flag.
 */
#include "scene/camera.h"
#include "scene/octree.h"
#include "scene/pick.h"
#include "scene/segment.h"
#include "scene/world.h"
#include "scene/world_api.h"

namespace vantor {

namespace {

// The pick's segment is still long enough to reach box; a thick pick
// reaches a little further.
bool Reaches(const TAABB& box, const TPickQuery& q) {
    return Padded(box, q.radius).IntersectsRay(q.start, q.end);
}

bool Filterable(const TEntity* e) {
    const int c = e->GetClass();
    return c == CLASS_MESH || c == CLASS_TERRAIN || e->ispickable;
}

// 0 stops the whole search. Children are searched through their root
// whatever their own hide state.
int TestEntity(TEntity* e, void* data) {
    TPickQuery& q = *static_cast<TPickQuery*>(data);
    // When the shortened segment no longer reaches the recursive box, the entity and its whole
    // subtree are ruled out.
    if (!Reaches(e->recursiveaabb, q)) return 1;
    int go = 1;
    e->kids.ForEach([&](TEntity* kid) {
        if (go && kid->countrenderableentities) go = TestEntity(kid, data);
    });
    if (!go) return 0;
    // Only entities that Filterable accepts reach the filter; a rejection returns 1, so the search
    // carries on.
    if (q.filter && Filterable(e) && !q.filter(e)) return 1;
    if (!Reaches(e->aabb, q)) return 1;
    return e->RayCast(q) && q.firsthit ? 0 : 1;
}

Ref<TPick> Search(const TVec3& p0, const TVec3& p1, float radius, int collisiontype,
                  TPickFilter filter, int firsthit) {
    TWorld* w = CurrentWorld();
    if (!w || !w->valid) return nullptr;
    w->UpdateOctree();
    TPickQuery q;
    q.start = p0;
    q.end = p1;
    q.radius = radius;
    q.collisiontype = collisiontype;
    q.filter = filter;
    q.firsthit = firsthit;
    // The octree reads the live segment end, so each hit narrows the rest.
    if (w->octree->Raycast(q.start, q.end, TestEntity, &q, radius)) {
        int go = 1;
        w->terrains.ForEach([&](TEntity* t) {
            if (go) go = TestEntity(t, &q);
        });
    }
    return q.pick;
}

TEntity* Live(TEntity* e) {
    return e && e->valid ? e : nullptr;
}

} // namespace

Ref<TPick> LinePick(const TVec3& p0, const TVec3& p1, float radius, int collisiontype,
                    TPickFilter filter) {
    return Search(p0, p1, radius, collisiontype, filter, 0);
}

Ref<TPick> EntityPick(TEntity* entity, float range, float radius, int collisiontype,
                      TPickFilter filter) {
    if (!Live(entity)) return nullptr;
    const TMat4& m = entity->GetMatrix();
    const TVec3 axis = TFormNormal({0, 0, 1}, &m, nullptr);
    const TVec3 p0 = m.Translation();
    return LinePick(p0, p0.Plus(axis.Scale(range)), radius, collisiontype, filter);
}

Ref<TPick> CameraPick(TCamera* camera, const TVec3& screen, float radius, int collisiontype,
                      TPickFilter filter) {
    if (!camera || !camera->valid) return nullptr;
    return LinePick(camera->GetPosition(1), camera->ToWorld(screen), radius, collisiontype, filter);
}

int PointVisible(const TVec3& p0, const TVec3& p1, float radius, int collisiontype,
                 TPickFilter filter) {
    // This is a first-hit search: any pick at all means the line is blocked, so the result is 0.
    return Search(p0, p1, radius, collisiontype, filter, 1) ? 0 : 1;
}

int EntityVisible(TEntity* e0, TEntity* e1, float radius, int collisiontype, TPickFilter filter) {
    if (!Live(e0) || !Live(e1)) return 0;
    return PointVisible(e0->GetPosition(1), e1->GetPosition(1), radius, collisiontype, filter);
}

} // namespace vantor
