// The mesh side of light bookkeeping: which point and spot lights reach a
// mesh (kept in its affectedLights), and the per-frame update of meshes that
// moved.
#include "assets/material.h"
#include "geometry/mesh.h"
#include "render/light.h"
#include "scene/world.h"

namespace vantor {

namespace {

// castshadows set and at least one surface that casts (or has no material).
bool CastsShadows(const TMesh& mesh) {
    if (!mesh.castshadows) return false;
    for (const Ref<TSurface>& s : mesh.surfaces) {
        const TMaterial* m = s ? s->material.get() : nullptr;
        if (!m || !m->reference || m->reference->castshadows) return true;
    }
    return false;
}

struct TLightSearch {
    TMesh* mesh;
};

void CollectLight(TEntity* e, TMesh* mesh) {
    if (e->Hidden()) return;
    const int kind = e->GetClass();
    if (kind == CLASS_POINTLIGHT || kind == CLASS_SPOTLIGHT) {
        auto* light = static_cast<TLight*>(e);
        if (light->castshadows && light->AffectsMesh(mesh)) {
            mesh->affectedLights.insert(light);
            light->affectedMeshes.insert(mesh);
            light->Refresh(mesh);
        }
    }
    e->kids.ForEach([&](TEntity* kid) { CollectLight(kid, mesh); });
}

bool SameTransform(const TMat4& a, const TMat4& b) {
    return a.ix == b.ix && a.iy == b.iy && a.iz == b.iz && a.jx == b.jx && a.jy == b.jy &&
           a.jz == b.jz && a.kx == b.kx && a.ky == b.ky && a.kz == b.kz && a.tx == b.tx &&
           a.ty == b.ty && a.tz == b.tz;
}

void ClearMeshLights(TMesh& mesh) {
    if (mesh.affectedLights.empty()) return;
    const bool caster = CastsShadows(mesh);
    for (TLight* light : mesh.affectedLights) {
        light->affectedMeshes.erase(&mesh);
        if (caster) light->Refresh(&mesh);
    }
    mesh.affectedLights.clear();
}

void RefreshMeshLights(TMesh& mesh) {
    for (TLight* light : mesh.affectedLights)
        light->Refresh(&mesh);
}

// Finds the lights that reach the mesh again.
void UpdateMeshLights(TMesh& mesh) {
    ClearMeshLights(mesh);
    if (!CastsShadows(mesh) || mesh.Hidden() || !mesh.world || !mesh.world->octree) return;
    TLightSearch search{&mesh};
    mesh.world->octree->ForEachEntityInAABBDo(
        mesh.aabb,
        [](TEntity* e, void* data) { CollectLight(e, static_cast<TLightSearch*>(data)->mesh); },
        &search);
}

} // namespace

void InstallMeshLightHooks() {
    TMeshLightHooks& hooks = MeshLightHooks();
    hooks.clearLights = ClearMeshLights;
    hooks.refreshLights = RefreshMeshLights;
}

void UpdateMovedMeshes(TWorld* world) {
    for (int i = 0; i < world->meshupdatecount && i < int(world->meshupdatemap.size()); ++i) {
        auto* mesh = static_cast<TMesh*>(world->meshupdatemap[i]);
        if (!mesh) continue;
        mesh->addedToUpdateList = 0;
        mesh->meshupdatearrayposition = -1;
        if (!mesh->valid) continue;
        if (!mesh->lastRenderMatrix || !SameTransform(mesh->mat, *mesh->lastRenderMatrix))
            UpdateMeshLights(*mesh);
        mesh->lastRenderMatrix = mesh->mat;
    }
    world->meshupdatecount = 0;
    world->meshupdatemap.clear(); // keeps its capacity for the next frame
}

} // namespace vantor
