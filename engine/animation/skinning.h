#pragma once
// The pieces of writing a skinning matrix that the per-bone update and the
// compact skeleton (skeleton.h) share.

namespace vantor {

class TEntity;
class TMesh;

// The bone's animMesh while that mesh is still above the bone, else null:
// animMesh is a plain pointer, and a mesh freed after the bone left it is gone.
TMesh* LiveAnimMesh(const TEntity& bone);
// The mesh's matrix array (bonecount × 16 floats), made on first use.
float* SkinSlots(TMesh& mesh);
// After bones wrote into the mesh: the shadows it casts must be redrawn.
void NoteSkinMoved(TMesh& mesh);

} // namespace vantor
