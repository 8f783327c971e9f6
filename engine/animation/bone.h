#pragma once
// TBone: a skeleton joint. It only carries a transform and writes its
// skinning matrix into its mesh; it never enters the octree.

#include "scene/entity.h"

namespace vantor {

class TBone : public TEntity {
  public:
    TBone();
    int GetClass() const override { return CLASS_BONE; }
    TEntity* Copy(int recursive) override;
    void UpdateOctreeNode() override {}
    void DoUpdateMatrixStuff() override;
};

// A new bone in the current world, under parent (keeping no global transform).
TBone* CreateBone(TEntity* parent = nullptr);

} // namespace vantor
