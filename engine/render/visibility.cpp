/*
 * Decides for each camera pass which entities are culled and queues the rest. Meshes go, surface
 * by surface, into the pass's batches or its z-sorted list; emitters and coronas go to the effects
 * hooks. A cull decision is cached on the entity under RenderPassCounter, so several tests of one
 * entity in a pass cost one evaluation. DrawEntity recurses into visible children.
 */
#include "render/visibility.h"

#include "assets/material.h"
#include "geometry/entity_material.h"
#include "geometry/mesh.h"
#include "render/camera_pass.h"
#include "render/effect_hooks.h"
#include "render/render_world.h"
#include "scene/camera.h"
#include "scene/world.h"

namespace vantor {

// The cull cache key; it must change between passes, or cached decisions from the earlier pass are
// reused.
int RenderPassCounter = 0;
// Zero turns off the sphere, clip-plane and box tests; the distance tests still apply.
int FrustumCullingEnabled = 1;

namespace {

bool IsLight(const TEntity* e) {
    const int c = e->GetClass();
    return c == CLASS_POINTLIGHT || c == CLASS_SPOTLIGHT || c == CLASS_DIRECTIONALLIGHT;
}

const TMaterialReference* MaterialOf(const TMaterial* material) {
    return material ? material->reference.get() : nullptr;
}

float Squared(float v) {
    return v * v;
}

TVec3 CullPoint(const TCamera* camera) {
    // cullposition, when set, measures cull distances from that point instead of from the camera.
    return camera->cullposition ? *camera->cullposition : camera->GetPosition(1);
}

bool BehindClipPlane(const TCamera* camera, const TVec3& centre, float radius) {
    for (const auto& p : camera->clipPlane)
        if (p && p->DistanceToPoint(centre) < -radius) return true;
    return false;
}

bool RuleCulls(TCamera* camera, TEntity* entity) {
    const TAABB& box = entity->recursiveaabb;
    const TVec3 centre = box.Center();
    const float radius = box.radius;
    const float d2 = DistanceSquared(centre, CullPoint(camera));
    const int range = entity->viewdistance;
    // viewdistance indexes the four cullrange entries; any other value culls.
    if (range < 0 || range > 3) return true; // range 4 is for ray casts only
    const float reach = camera->cullrange[range] + radius;
    // Cameras with projMode 2 skip this range test unless they are lights.
    if ((camera->islight || camera->projMode != 2) && d2 > Squared(reach)) return true;
    if (camera->islight) {
        // Shadow distances and the directional stages come with the lights.
        if (entity->shadowdistance > 0 && d2 > Squared(entity->shadowdistance)) return true;
    } else if (d2 > Squared(camera->farRange + radius)) {
        return true;
    }
    if (!FrustumCullingEnabled) return false;
    if (camera->CullsPoint(centre, radius)) return true;
    // The sphere test applies to every entity; clip planes and the box test only to those with
    // cullaabb set.
    return entity->cullaabb && (BehindClipPlane(camera, centre, radius) || camera->CullsAABB(box));
}

// Surfaces of a mesh into batches or the sorted list.
void QueueMesh(TMesh* mesh, TCamera* camera, TCameraPass& cameraPass) {
    // The world's render mask must include the mesh class bit.
    if (!mesh->world || !(RenderMask(mesh->world) & CLASS_MESH)) return;
    // Tests the mesh's own box, while RuleCulls used the box that includes the children.
    if (camera->CullsPoint(mesh->aabb.Center(), mesh->aabb.radius)) return;
    ++mesh->world->MeshesDrawn;
    TCameraPass* routed =
        cameraPass.route ? cameraPass.route(*mesh, cameraPass.routedata) : nullptr;
    TCameraPass& pass = routed ? *routed : cameraPass;
    const TVec3 eye = camera->GetPosition(1);
    const float d2 = DistanceSquared(mesh->GetPosition(1), eye);
    for (const Ref<TSurface>& s : mesh->surfaces) {
        TSurface* surface = s.get();
        if (!surface) continue;
        const TMaterialReference* m = MaterialOf(surface->material);
        // Invisible materials still cast shadows.
        if (m && m->invisible && !camera->islight) continue;
        if (m && m->zsort && !camera->zsortpass) {
            pass.zsortobjects.push_back(
                {mesh, surface, m->overlay ? d2 - 0.01f : d2, mesh->order, pass.zsortserial++});
            continue;
        }
        TBatch& batch = pass.BatchFor(surface, cameraPass.passes);
        // The batch is queued once, at its first instance in this pass, by its index in
        // pass.batches.
        if (batch.instance_count == 0)
            pass.BatchDrawQueue.push_back({surface, int(&batch - pass.batches.data())});
        batch.AddInstance(mesh->mat, MeshBoneMatrices(*mesh, *surface), &mesh->color);
    }
}

// Emitters and coronas go to the effects layer when the world draws their kind.
void QueueEffect(TEntity* entity, TCamera* camera) {
    const auto queue = EffectRenderHooks().queue;
    if (queue && entity->world && (RenderMask(entity->world) & entity->GetClass()))
        queue(*entity, *camera);
}

} // namespace

const float* MeshBoneMatrices(const TMesh& mesh, const TSurface& surface) {
    if (!surface.boneindicearray || surface.bonecount <= 0) return nullptr;
    // Bones are used only when enough matrices exist: bonecount 3 needs 48 floats.
    if (mesh.animMatrix.size() < size_t(surface.bonecount) * 16) return nullptr;
    return mesh.animMatrix.data();
}

bool CameraCullsEntity(TCamera* camera, TEntity* entity) {
    // A camera never culls itself.
    if (entity == camera) return false;
    if (entity->cullticks == RenderPassCounter) return entity->cullstate != 0;
    entity->cullticks = RenderPassCounter;
    entity->cullstate = RuleCulls(camera, entity) ? 1 : 0;
    return entity->cullstate != 0;
}

int EntityCulledBy(TEntity* entity, TCamera* camera) {
    if (!entity || !camera) return 0;
    // Occlusion is checked only when the rule tests did not already cull the entity.
    return CameraCullsEntity(camera, entity) || OcclusionCulled(entity, camera) ? 1 : 0;
}

void DrawEntity(TEntity* entity, TCamera* camera, int drawKids) {
    // Returning here also skips the entity's children in light passes.
    if (camera->islight && !entity->castshadows) return;
    TCameraPass& pass = CameraPass(*camera);
    if (!camera->islight && !IsLight(entity) && entity->queriesenabled && OcclusionCullingEnabled) {
        // New occlusion queries are capped at kMaxQueuedQueries per pass and skipped while one is
        // pending; an occluded entity returns before its children.
        if (int(pass.OcclusionUpdateEntities.size()) < kMaxQueuedQueries &&
            !QueryPending(entity, camera))
            pass.OcclusionUpdateEntities.push_back(entity);
        if (OcclusionCulled(entity, camera)) return;
    }
    if (TWorld* w = entity->world) {
        ++w->stats_entitiesdrawn;
        // DrawCallback runs once per world render tick; DrawEachCallback runs on every call.
        if (entity->DrawCallback && entity->rendercallbackticks != w->renderticks) {
            entity->rendercallbackticks = w->renderticks;
            entity->DrawCallback(entity);
        }
    }
    if (entity->DrawEachCallback) entity->DrawEachCallback(entity);
    const int kind = entity->GetClass();
    // Coronas are matched before the material check, so a z-sorted material never sends them to
    // the sorted list.
    if (kind == CLASS_MESH) {
        QueueMesh(static_cast<TMesh*>(entity), camera, pass);
    } else if (kind == CLASS_CORONA) {
        // Coronas are drawn after the scene whatever their material.
        QueueEffect(entity, camera);
    } else if (const TMaterialReference* m = MaterialOf(EntityMaterial(*entity));
               m && m->zsort && !camera->zsortpass) {
        const float d2 = DistanceSquared(entity->GetPosition(1), camera->GetPosition(1));
        pass.zsortobjects.push_back(
            {entity, nullptr, m->overlay ? d2 - 0.01f : d2, entity->order, pass.zsortserial++});
    } else if (kind == CLASS_EMITTER) {
        QueueEffect(entity, camera);
    }
    if (drawKids)
        entity->kids.ForEach([&](TEntity* kid) {
            if (!kid->Hidden()) DrawEntity(kid, camera, 1);
        });
}

} // namespace vantor
