/*
 * Writes a bone's skinning matrix, its global matrix times the inverse of its global matrix at
 * load, into its mesh's slot array at animMatrixIndex. LiveAnimMesh trusts the cached animMesh
 * only while it is still an ancestor. SkinSlots sizes the array, and NoteSkinMoved queues shadow
 * casters for redraw. FixAnimMesh sets animMesh on each keyed entity of a subtree and bumps the
 * animation generation that skeletons compare.
 */
#include "animation/skinning.h"
#include "animation/animation.h"
#include "animation/animation_api.h"
#include "geometry/mesh.h"

#include <cstring>

namespace vantor {

namespace {

void WriteSkinningMatrix(const TEntity& bone) {
    TMesh* mesh = LiveAnimMesh(bone);
    if (!mesh || mesh->bonecount <= 0) return;
    const int slot = bone.animMatrixIndex;
    // A slot at or past bonecount would write beyond what SkinSlots allocates.
    if (slot < 0 || slot >= mesh->bonecount) return;
    // Global now times the inverse of global at load: loaded pose to current pose.
    const TMat4 skin = bone.originalmatinverse ? AffineMultiply(bone.mat, *bone.originalmatinverse)
                                               : AffineMultiply(bone.mat, TMat4::Identity());
    std::memcpy(SkinSlots(*mesh) + static_cast<size_t>(slot) * 16, skin.Pointer(), sizeof(TMat4));
    NoteSkinMoved(*mesh);
}

bool HasSequences(const TEntity& e) {
    const TAnimation* animation = FindAnimation(e);
    if (!animation) return false;
    for (const Ref<TSequence>& s : animation->sequences)
        if (s) return true;
    return false;
}

} // namespace

TMesh* LiveAnimMesh(const TEntity& bone) {
    // animMesh is used only if it is met among the bone's ancestors, so a detached or freed mesh
    // is only compared, never read.
    for (const TEntity* p = bone.parent; p; p = p->parent)
        if (p == bone.animMesh)
            return p->GetClass() == CLASS_MESH ? static_cast<TMesh*>(bone.animMesh) : nullptr;
    return nullptr;
}

float* SkinSlots(TMesh& mesh) {
    const size_t needed = static_cast<size_t>(mesh.bonecount) * 16;
    // Grows only when the skeleton grew; normally allocated once.
    if (mesh.animMatrix.size() < needed) mesh.animMatrix.resize(needed, 0.0f);
    return mesh.animMatrix.data();
}

void NoteSkinMoved(TMesh& mesh) {
    // Only shadow casters are queued and have lastRenderMatrix reset; other meshes are left
    // unmarked.
    if (mesh.IsShadowCaster()) {
        mesh.AddToUpdateList();
        mesh.lastRenderMatrix.reset();
    }
}

void UpdateAnimationMatrix(TEntity* entity, int recursive) {
    if (!entity) return;
    // Only bones own a slot; other keyed entities would overwrite slot 0.
    if (entity->GetClass() == CLASS_BONE) WriteSkinningMatrix(*entity);
    if (recursive) entity->kids.ForEach([](TEntity* kid) { UpdateAnimationMatrix(kid, 1); });
}

TMesh* FindAnimMesh(const TEntity* entity) {
    if (!entity) return nullptr;
    // Takes the nearest mesh ancestor that has surfaces; a surface-less mesh on the way is passed
    // over.
    for (TEntity* p = entity->parent; p; p = p->parent)
        if (p->GetClass() == CLASS_MESH && static_cast<TMesh*>(p)->CountSurfaces() > 0)
            return static_cast<TMesh*>(p);
    return nullptr;
}

void FixAnimMesh(TEntity* entity) {
    if (!entity) return;
    // Entities without a non-null sequence keep their animMesh; their kids are still visited.
    if (HasSequences(*entity)) {
        NoteAnimationChange();
        entity->animMesh = FindAnimMesh(entity);
        entity->UpdateMatrix(0);
    }
    entity->kids.ForEach([](TEntity* kid) { FixAnimMesh(kid); });
}

} // namespace vantor
