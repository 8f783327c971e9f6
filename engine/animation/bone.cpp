#include "animation/bone.h"

#include "animation/animation_api.h"
#include "scene/group.h"
#include "scene/world.h"

namespace vantor {

TBone::TBone() {
    SetKey("class", "Bone");
    // Bones are no drawable content: out of the octree's queue from the start.
    octreenodeupdatelink.Unlink();
    if (world && world->root) SetGroup(world->root, 0);
}

TEntity* TBone::Copy(int recursive) {
    auto* b = new TBone();
    CopyTo(b, recursive);
    return b;
}

// A bone has no box, callback, body or sound: its only duty on moving is its
// skinning matrix.
void TBone::DoUpdateMatrixStuff() {
    UpdateAnimationMatrix(this, 0);
}

TBone* CreateBone(TEntity* parent) {
    auto* b = new TBone();
    if (parent && parent->valid) b->SetParent(parent, 0);
    return b;
}

} // namespace vantor
