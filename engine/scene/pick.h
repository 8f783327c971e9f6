#pragma once
// Picking: the closest hit along a segment, found through the world's
// octree. Every hit shortens the segment, so later candidates must be
// closer and the result needs no sorting.

#include "math/math.h"
#include "core/object.h"

namespace vantor {

class TCamera;
class TEntity;
class TSurface;

// One hit. Positions and normals are global.
class TPick : public TObject {
  public:
    Ref<TEntity> entity;
    // The mesh surface hit, or the vegetation layer model's; null otherwise.
    TSurface* surface = nullptr;
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    int triangle = -1;
    int vegetationindex = -1;
    TVec3 position;
    TVec3 normal;
};

// 0 rejects a mesh or terrain (its children are still tested).
using TPickFilter = int (*)(TEntity* entity);
// The collision response of two types; 0 means they never touch.
using TCollisionResponseFn = int (*)(int type0, int type1);

// The physics layer hands its response table to the picks. Until it does,
// no pair of types responds, as with an empty table.
void SetPickCollisionResponse(TCollisionResponseFn fn);

// The state of one pick, seen by the entities' ray tests.
struct TPickQuery {
    TVec3 start, end;
    float radius = 0;
    int collisiontype = 0;
    TPickFilter filter = nullptr;
    // Stop at the first hit instead of looking for the closest.
    int firsthit = 0;
    Ref<TPick> pick;

    // Whether something of collision type `type` can be hit by this pick.
    bool Responds(int type) const;
    // Keeps the hit and makes its position the new segment end.
    void Record(TEntity* entity, TSurface* surface, int triangle, int vegetationindex,
                const TVec3& position, const TVec3& normal);
    // The segment in the space of the global matrix m.
    void ToLocal(const TMat4& m, TVec3* a, TVec3* b) const;
};

// The closest hit on the segment p0→p1 in the current world, or null.
Ref<TPick> LinePick(const TVec3& p0, const TVec3& p1, float radius = 0, int collisiontype = 0,
                    TPickFilter filter = nullptr);
// Along the entity's global +Z axis from its global position, range units long.
Ref<TPick> EntityPick(TEntity* entity, float range, float radius = 0, int collisiontype = 0,
                      TPickFilter filter = nullptr);
// From the camera to the world point under screen pixel (x, y) at depth z.
Ref<TPick> CameraPick(TCamera* camera, const TVec3& screen, float radius = 0, int collisiontype = 0,
                      TPickFilter filter = nullptr);
// 1 when nothing lies between p0 and p1; stops at the first hit.
int PointVisible(const TVec3& p0, const TVec3& p1, float radius = 0, int collisiontype = 0,
                 TPickFilter filter = nullptr);
int EntityVisible(TEntity* e0, TEntity* e1, float radius = 0, int collisiontype = 0,
                  TPickFilter filter = nullptr);

} // namespace vantor
