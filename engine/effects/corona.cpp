/*
 * Corona entities drawn as glow quads whose strength comes from distance and a per-camera fade.
 * Render calls Update, which measures the distance to the camera, works out the radius and the
 * distance fade, runs the point query only while that fade is above zero, and steps the fade kept
 * in cameramap for that camera. The product of distance fade and camera fade then scales the alpha
 * of the tint. The free functions hold the arithmetic. The constructor puts each corona into
 * world->coronas, and Free takes it out and drops its camera entries.
 */
#include "effects/corona.h"

#include "assets/material.h"
#include "geometry/entity_material.h"
#include "render/glow_draw.h"
#include "runtime/clock.h"
#include "scene/camera.h"
#include "scene/group.h"
#include "scene/world.h"
#include "scene/world_api.h"

#include <algorithm>
#include <cmath>

namespace vantor {

// A non-finite speed makes no step at all. Example: a = 0.9, visible, speed 1 gives 0.9 + 0.15 =
// 1.05, which is clamped to 1.
float CoronaFadeStep(float a, int visible, float speed) {
    if (!std::isfinite(speed)) speed = 0;
    const float step = TCorona::kFadeRate * speed;
    return std::clamp(visible ? a + step : a - step, 0.0f, 1.0f);
}

// A NaN or non-positive far value gives 1. When far is positive but not above near, the fade is a
// hard cut at far. Example: near 75, far 100, dist 90 gives 1 − 15 / 25 = 0.4.
float CoronaDistanceFade(float dist, float nearDistance, float farDistance) {
    if (!(farDistance > 0)) return 1;
    if (!(farDistance > nearDistance)) return dist < farDistance ? 1.0f : 0.0f;
    return std::clamp(1 - (dist - nearDistance) / (farDistance - nearDistance), 0.0f, 1.0f);
}

// t is not clamped, so past far the radius carries on beyond r2. Update draws nothing there,
// because the distance fade is then 0. Example: dist 50, far 100, r1 0.5, r2 1 gives 0.75.
float CoronaRadius(float dist, float r1, float r2, float farDistance) {
    const float t = farDistance > 0 ? dist / farDistance : 0;
    return r1 * (1 - t) + r2 * t;
}

// The renderable count and the world list entry made here are paired with the unlink in Free.
TCorona::TCorona() {
    SetKey("class", "Corona");
    castshadows = 0;
    IncrementRenderableEntities(1);
    if (world) world->coronas.AddLast(coronalink, this);
}

TCorona::~TCorona() = default;

// Gives null when there is no current world. UpdateAABB runs after parenting, so the box sits at
// the placement the entity ends up with.
TCorona* CreateCorona(TEntity* parent) {
    if (!CurrentWorld()) return nullptr;
    auto* c = new TCorona();
    if (parent && parent->valid) c->SetParent(parent, 0);
    JoinDefaultGroup(c);
    c->UpdateAABB();
    return c;
}

void SetCoronaRadius(TCorona* corona, float r1, float r2) {
    if (corona && corona->valid) corona->SetRadius(r1, r2);
}

TEntity* TCorona::Copy(int recursive) {
    auto* c = new TCorona();
    CopyTo(c, recursive);
    return c;
}

// dst must really be a TCorona. cameramap is not copied, so the copy starts at fade 0 for every
// camera. The box is rebuilt after the base copy because the base copy brings the placement.
void TCorona::CopyTo(TEntity* dst, int recursive) {
    auto* c = static_cast<TCorona*>(dst);
    c->radius = radius;
    c->visible = visible;
    // The radius is worked out from these every pass: they must go along.
    c->radius1 = radius1;
    c->radius2 = radius2;
    c->occlusionfade = occlusionfade;
    c->viewdistance1 = viewdistance1;
    c->viewdistance2 = viewdistance2;
    TEntity::CopyTo(dst, recursive);
    c->UpdateAABB();
}

// keep holds a reference so the object survives until the base Free returns. Clearing the map
// releases the held cameras.
void TCorona::Free() {
    if (!valid) return;
    Ref<TEntity> keep(this);
    coronalink.Unlink();
    cameramap.clear();
    TEntity::Free();
}

// Setting every camera's fade to 0 makes the corona fade in from nothing when it is shown again.
void TCorona::HideUpdate() {
    for (auto& [camera, link] : cameramap)
        link.a = 0;
    TEntity::HideUpdate();
}

void TCorona::SetRadius(float r1, float r2) {
    // −1 means "same as r1". A NaN fails the >= tests and is refused.
    if (r2 == -1) r2 = r1;
    if (!(r1 >= 0) || !(r2 >= 0) || !std::isfinite(r1) || !std::isfinite(r2)) return;
    radius1 = r1;
    radius2 = r2;
    UpdateAABB();
}

// A cube around the matrix translation, with half side equal to the larger radius. The octree node
// and the parents' boxes are refreshed after it.
void TCorona::UpdateAABB() {
    const float d = std::max(radius1, radius2);
    aabb = TAABB();
    aabb.x0 = mat.tx - d, aabb.x1 = mat.tx + d;
    aabb.y0 = mat.ty - d, aabb.y1 = mat.ty + d;
    aabb.z0 = mat.tz - d, aabb.z1 = mat.tz + d;
    aabb.Update();
    aabb.radius = d;
    UpdateOctreeNode();
    InvalidateRecursiveAABB();
}

int TCorona::UpdateVisibility(TCamera& camera) {
    visible = PointVisible(*this, camera, GetPosition(1));
    return visible;
}

// Uses find, not operator[], so reading a fade never adds an entry for the camera.
float TCorona::Fade(const TCamera& camera) const {
    const auto it = cameramap.find(&camera);
    return it == cameramap.end() ? 0 : it->second.a;
}

// Returns the distance fade times the camera fade. Beyond far, g is 0, so the query is skipped and
// the fade decays. Example: g 0.4 and fade 0.5 return 0.2.
float TCorona::Update(TCamera& camera) {
    // Entries of freed cameras go, so their fades die with them.
    std::erase_if(cameramap, [](const auto& entry) { return !entry.second.camera->valid; });
    TCoronaCameraLink& link = cameramap[&camera];
    if (!link.camera) link.camera = &camera;
    const float dist = GetPosition(1).DistanceTo(camera.GetPosition(1));
    radius = CoronaRadius(dist, radius1, radius2, viewdistance2);
    const float g = CoronaDistanceFade(dist, viewdistance1, viewdistance2);
    if (g > 0)
        UpdateVisibility(camera);
    else
        visible = 0;
    link.visible = visible;
    link.a = CoronaFadeStep(link.a, visible, AppSpeed());
    return g * link.a;
}

// A zero or NaN strength skips drawing. The tint is the entity colour times the material's
// reference colour, with alpha also scaled by the strength and by occlusionfade.
void TCorona::Render(TCamera& camera) {
    const float s = Update(camera);
    if (!(s > 0)) return;
    TMaterial* material = EntityMaterial(*this);
    TVec4 m{1, 1, 1, 1};
    if (material && material->reference) m = material->reference->color;
    const TVec4 tint{color.x * m.x, color.y * m.y, color.z * m.z,
                     color.w * m.w * s * occlusionfade};
    DrawGlowQuad(GetPosition(1), radius, tint, material);
}

} // namespace vantor
