#pragma once
// What a camera pass sees: the culling rule every pass applies to entities,
// and the walk that queues the visible ones (mesh surfaces into batches,
// depth-sorted materials into the sorted list).

namespace vantor {

class TCamera;
class TEntity;
class TMesh;
class TSurface;

// Bumped by every camera pass; culling answers are cached per entity and pass.
extern int RenderPassCounter;
extern int FrustumCullingEnabled;

// The entity rule: view range, far range, frustum and clip planes (not occlusion).
bool CameraCullsEntity(TCamera* camera, TEntity* entity);
// By the rule above or by occlusion.
int EntityCulledBy(TEntity* entity, TCamera* camera);
// Queues entity (and, with drawKids, its children) for the running pass.
void DrawEntity(TEntity* entity, TCamera* camera, int drawKids);
// The mesh's skinning matrices when surface is skinned and they are all there, else null.
const float* MeshBoneMatrices(const TMesh& mesh, const TSurface& surface);

} // namespace vantor
