#pragma once
// A pickable box that counts as a mesh, for picks, groups and box queries.

#include "scene/group.h"
#include "scene/pick.h"
#include "scene_fixture.h"

namespace vantor::test {

class TPickMesh : public TBlock {
  public:
    explicit TPickMesh(float half) : TBlock(half) { ispickable = 1; }
    int GetClass() const override { return CLASS_MESH; }
};

// A new mesh block under parent (or a root), at p relative to it, in its group.
inline TPickMesh* MakeMesh(const TVec3& p, float half = 0.5f, TEntity* parent = nullptr) {
    auto* m = new TPickMesh(half);
    if (parent) m->SetParent(parent, 0);
    PositionEntity(m, p);
    JoinDefaultGroup(m);
    return m;
}

inline TAABB Cube(const TVec3& c, float half) {
    TAABB b;
    b.x0 = c.x - half, b.y0 = c.y - half, b.z0 = c.z - half;
    b.x1 = c.x + half, b.y1 = c.y + half, b.z1 = c.z + half;
    return b.Update();
}

} // namespace vantor::test
