// The mesh side of light bookkeeping: which point and spot lights reach a
// mesh, and the per-frame update of meshes that moved.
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
        if (light->castshadows && light->AffectsMesh(mesh)) mesh->AddLight(light);
    }
    e->kids.ForEach([&](TEntity* kid) { CollectLight(kid, mesh); });
}

bool SameTransform(const TMat4& a, const TMat4& b) {
    return a.ix == b.ix && a.iy == b.iy && a.iz == b.iz && a.jx == b.jx && a.jy == b.jy &&
           a.jz == b.jz && a.kx == b.kx && a.ky == b.ky && a.kz == b.kz && a.tx == b.tx &&
           a.ty == b.ty && a.tz == b.tz;
}

} // namespace

void TMesh::ClearAffectedLights() {
    if (affectedLights.empty()) return;
    const bool caster = CastsShadows(*this);
    for (TLight* light : affectedLights) {
        light->affectedMeshes.erase(this);
        if (caster) light->Refresh(this);
    }
    affectedLights.clear();
}

void TMesh::AddLight(TLight* light) {
    affectedLights.insert(light);
    light->affectedMeshes.insert(this);
    light->Refresh(this);
}

void TMesh::UpdateAffectedLights() {
    ClearAffectedLights();
    if (!CastsShadows(*this) || Hidden() || !world || !world->octree) return;
    TLightSearch search{this};
    world->octree->ForEachEntityInAABBDo(
        aabb,
        [](TEntity* e, void* data) { CollectLight(e, static_cast<TLightSearch*>(data)->mesh); },
        &search);
}

void TMesh::SetShadowMode(int mode, int recursive) {
    if (mode != castshadows) {
        // The shadows drawn with the old mode go stale; the next render
        // finds the lights for the new one.
        for (TLight* light : affectedLights)
            light->Refresh(this);
        lastRenderMatrix.reset();
        AddToUpdateList();
    }
    TEntity::SetShadowMode(mode, recursive);
}

void UpdateMovedMeshes(TWorld* world) {
    for (int i = 0; i < world->meshupdatecount && i < int(world->meshupdatemap.size()); ++i) {
        auto* mesh = static_cast<TMesh*>(world->meshupdatemap[i]);
        if (!mesh) continue;
        mesh->addedToUpdateList = 0;
        mesh->meshupdatearrayposition = -1;
        if (!mesh->valid) continue;
        if (!mesh->lastRenderMatrix || !SameTransform(mesh->mat, *mesh->lastRenderMatrix))
            mesh->UpdateAffectedLights();
        mesh->lastRenderMatrix = mesh->mat;
    }
    world->meshupdatecount = 0;
    world->meshupdatemap.clear(); // keeps its capacity for the next frame
}

} // namespace vantor
