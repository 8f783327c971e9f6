/*
 * TLight gives a camera the shadow bookkeeping of a light. The constructor and SetWorld put it in
 * its world's light list. Changes to matrix, range, cones, offsets or softness mark the shadow map
 * stale through Refresh and ForceUpdate. The affected-mesh set is two-sided: AddMesh inserts into
 * the light's set and the mesh's affectedLights, ClearAffectedMeshes erases both sides, and Free
 * and UpdateAffectedMeshes clear first. CheckMovement rebuilds the set from the world octree when
 * the light has moved, and RenderCasters draws the casters, optionally over a cached static depth
 * buffer.
 */
#include "render/light.h"

#include "geometry/mesh.h"
#include "scene/world.h"

#include <cmath>

namespace vantor {

TLight::TLight() {
    islight = 1;
    projMode = 0; // the world never renders a light as a camera
    clsmode = 1;  // shadow passes clear depth only
    castshadows = 3;
    // farRange follows range here, and SetRange keeps the two equal afterwards.
    farRange = range;
    // A light made before it has a world joins the list later through SetWorld.
    if (world) world->lights.AddFirst(lightlink, this);
    IncrementRenderableEntities(1);
    InstallMeshLightHooks();
}

TLight::~TLight() = default;

void TLight::CopyTo(TEntity* dst, int recursive) {
    TCamera::CopyTo(dst, recursive);
    auto* l = static_cast<TLight*>(dst);
    l->islight = 1;
    l->projMode = 0;
    l->clsmode = clsmode;
    l->castshadows = castshadows;
    l->range = range;
    l->offset = offset;
    l->muloffset = muloffset;
    l->outerconeangle = outerconeangle;
    l->innerconeangle = innerconeangle;
    l->shadowsoftness = shadowsoftness;
    l->inversesquarefalloff = inversesquarefalloff;
    l->intensityCallback = intensityCallback;
    l->SetShadowmapSize(shadowMapResolution);
    l->SetRange(range);
}

void TLight::Free() {
    if (!valid) return;
    // The local reference keeps the object alive through the unlink and the camera teardown below.
    Ref<TEntity> keep(this);
    lightlink.Unlink();
    ClearAffectedMeshes();
    FreeShadowBuffers();
    TCamera::Free();
}

void TLight::SetWorld(TWorld* newWorld) {
    TCamera::SetWorld(newWorld);
    // The list check keeps a repeated call from linking the light twice.
    if (world && lightlink.List() != &world->lights) world->lights.AddFirst(lightlink, this);
}

void TLight::DoUpdateMatrixStuff() {
    TCamera::DoUpdateMatrixStuff();
    updatevolumesneeded = 1;
    Refresh(nullptr);
    completeUpdateNeeded = 1;
}

void TLight::SetShadowMode(int mode, int recursive) {
    if (mode != castshadows) {
        castshadows = mode;
        // The buffers were made for the old mode, so they are dropped and made again on the next
        // render.
        FreeShadowBuffers();
        if (mode) Refresh(nullptr);
    }
    TEntity::SetShadowMode(mode, recursive);
}

void TLight::SetCallback(TEntityCallback fn, int kind) {
    if (kind != CALLBACK_INTENSITY) return TCamera::SetCallback(fn, kind);
    intensityCallback = reinterpret_cast<TLightIntensityFn>(fn);
    // The stored intensity reads 1 until UpdateIntensity next calls the new callback.
    intensity = 1;
}

float TLight::UpdateIntensity() {
    intensity = intensityCallback ? intensityCallback(this) : 1.0f;
    return intensity;
}

void TLight::FreeShadowBuffers() {
    shadowbuffer = nullptr;
    staticshadowbuffer = nullptr;
    shadowbuffer2.fill(nullptr);
    shadowmap = nullptr;
}

bool TLight::SetShadowmapSize(int size) {
    if (size == shadowMapResolution) return true;
    shadowMapResolution = size;
    FreeShadowBuffers();
    // A size of 0 or less leaves no maps yet counts as success. A failed CreateShadowmap resets
    // the resolution to 0, so asking again for the same size retries instead of hitting the early
    // return.
    if (size <= 0 || CreateShadowmap()) {
        Refresh(nullptr);
        return true;
    }
    shadowMapResolution = 0;
    return false;
}

void TLight::Refresh(TMesh* mesh) {
    if (!mesh) {
        // Null sets the value to 2, replacing any pending bit 1. A mesh only adds bits: bit 1 for
        // dynamic casting and bit 2 for static casting, so castshadows 3 adds both.
        drawShadowNeeded = 2;
        return;
    }
    if (mesh->castshadows & SHADOW_DYNAMIC) drawShadowNeeded |= 1;
    if (mesh->castshadows & SHADOW_STATIC) drawShadowNeeded |= 2;
}

void TLight::AddMesh(TMesh* mesh) {
    affectedMeshes.insert(mesh);
    mesh->affectedLights.insert(this);
}

void TLight::ClearAffectedMeshes() {
    for (TMesh* mesh : affectedMeshes)
        mesh->affectedLights.erase(this);
    affectedMeshes.clear();
}

namespace {

struct TMeshSearch {
    TLight* light;
};

// A hidden entity skips its whole subtree; visible children are searched even when their parent is
// not a mesh.
void CollectMesh(TEntity* e, TLight* light) {
    if (e->Hidden()) return;
    if (e->GetClass() == CLASS_MESH) {
        auto* mesh = static_cast<TMesh*>(e);
        if (mesh->castshadows && light->AffectsMesh(mesh)) light->AddMesh(mesh);
    }
    e->kids.ForEach([&](TEntity* kid) { CollectMesh(kid, light); });
}

} // namespace

void TLight::UpdateAffectedMeshes() {
    ClearAffectedMeshes();
    // Without a world or octree, the set stays empty after the clear.
    if (!world || !world->octree) return;
    TMeshSearch search{this};
    world->octree->ForEachEntityInAABBDo(
        aabb,
        [](TEntity* e, void* data) { CollectMesh(e, static_cast<TMeshSearch*>(data)->light); },
        &search);
}

bool TLight::AffectsMesh(TMesh* mesh) {
    return mesh && mesh->valid && aabb.IntersectsAABB(mesh->aabb);
}

bool TLight::VolumeContainsPoint(const TVec3& p) {
    return aabb.IntersectsPoint(p);
}

void TLight::SetRange(float r) {
    range = farRange = r;
    updatevolumesneeded = 1;
    UpdateLocalAABB();
    UpdateAABB();
    ForceUpdate();
}

void TLight::ForceUpdate() {
    // Without a last matrix, the next CheckMovement counts the light as moved and rebuilds its
    // meshes.
    lastShadowMatrix.reset();
    Refresh(nullptr);
}

void TLight::SetConeAngles(float outer, float inner) {
    // Unchanged angles skip the volume and bounds rebuild.
    if (outer == outerconeangle && inner == innerconeangle) return;
    outerconeangle = outer;
    innerconeangle = inner;
    updatevolumesneeded = 1;
    UpdateLocalAABB();
    UpdateAABB();
    ForceUpdate();
}

float TLight::GetShadowOffset(int stage) const {
    // Stages outside 0 to 3 read 0 here and are ignored by SetShadowOffset.
    return stage >= 0 && stage < 4 ? offset[stage] : 0.0f;
}

void TLight::SetShadowOffset(float off, float mul, int stage) {
    if (stage < 0 || stage >= 4) return;
    offset[stage] = off;
    muloffset[stage] = mul;
    Refresh(nullptr);
}

TMat4 MatrixFromAxes(const TVec3& i, const TVec3& j, const TVec3& k, const TVec3& t) {
    TMat4 m;
    m.ix = i.x, m.iy = i.y, m.iz = i.z;
    m.jx = j.x, m.jy = j.y, m.jz = j.z;
    m.kx = k.x, m.ky = k.y, m.kz = k.z;
    m.tx = t.x, m.ty = t.y, m.tz = t.z;
    m.tw = 1;
    return m;
}

TMat4 UnitFrame(const TMat4& m, const TVec3& t) {
    return MatrixFromAxes(m.I().Normalize(), m.J().Normalize(), m.K().Normalize(), t);
}

void TLight::RestoreView(const TSavedView& v) {
    mat = v.mat;
    farRange = v.farRange;
    theta = v.theta;
    zoom = v.zoom;
    projMode = 0;
    viewportSpecified = 0;
    cullposition.reset();
    // staticmode goes back to 3, both caster kinds, as RenderCasters changes it per pass.
    staticmode = 3;
}

void TLight::RenderCasters(TCamera* viewer, TBuffer* target, TBuffer* cache, bool staticStale) {
    const int mode = castshadows & (SHADOW_DYNAMIC | SHADOW_STATIC);
    // The cache path needs both caster bits, SHADOW_CACHE and a cache buffer: castshadows 7
    // qualifies, while 3 takes the single pass below.
    if (mode == (SHADOW_DYNAMIC | SHADOW_STATIC) && (castshadows & SHADOW_CACHE) && cache) {
        if (staticStale) {
            staticmode = SHADOW_STATIC;
            // Static casters are redrawn into the cache only when stale; otherwise the cached
            // depth is reused as it is.
            ShadowPass(viewer, cache, 1);
        }
        CopyBuffer(cache, target, BUFFER_DEPTH);
        staticmode = SHADOW_DYNAMIC;
        // The dynamic pass does not clear, so it draws over the static depth just copied in.
        ShadowPass(viewer, target, 0);
    } else {
        staticmode = mode;
        ShadowPass(viewer, target, 1);
    }
    if (world) ++world->ShadowsDrawn;
}

void TLight::CheckMovement() {
    const TVec3 t = mat.Translation();
    // Only translation counts, compared with the previous call's matrix. Rotation alone never
    // rebuilds, and steps of 0.005 per call never pass the 0.01 threshold.
    const bool moved = !lastShadowMatrix || std::fabs(t.x - lastShadowMatrix->tx) > 0.01f ||
                       std::fabs(t.y - lastShadowMatrix->ty) > 0.01f ||
                       std::fabs(t.z - lastShadowMatrix->tz) > 0.01f;
    if (moved) UpdateAffectedMeshes();
    lastShadowMatrix = mat;
}

} // namespace vantor
