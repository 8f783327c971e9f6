#pragma once
// Posing skeletons and appending animations.

#include <string>

namespace vantor {

class TEntity;
class TMesh;

// Poses entity (and, when recursive, its visible descendants) at a fractional
// frame of one sequence; blend < 1 moves only that far from the current pose.
void Animate(TEntity* entity, float frame, float blend = 1, int sequence = 0, int recursive = 1);
// Animate without the final matrix update when update is 0: the entity (and
// its visible descendants) take the pose, their matrices stay as they were.
// Frames wrap into the cycle, negative ones counting back from its end.
void SetFrame(TEntity* entity, float frame, float blend, int sequence, int recursive, int update);
// Appends the animation of another model file: its number, 0 when the file
// fails to load, -1 when a conversion fails.
int LoadAnimation(TEntity* entity, const std::string& path);
int CountAnimations(const TEntity* entity);
// 0 for an index outside the table (negative included).
int AnimationLength(const TEntity* entity, int index = 0);
void ClearAnimation(TEntity* entity);
// Nearest ancestor that is a mesh with at least one surface, or null.
TMesh* FindAnimMesh(const TEntity* entity);
// Re-targets the bones of a copied hierarchy to the copied mesh.
void FixAnimMesh(TEntity* entity);
// Writes the bone's skinning matrix into its mesh (children too when recursive).
void UpdateAnimationMatrix(TEntity* entity, int recursive = 0);
// Appends source's sequences, matching children by position.
void CopyFrames(TEntity* entity, const TEntity* source);

} // namespace vantor
