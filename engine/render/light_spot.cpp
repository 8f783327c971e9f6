/*
 * Spot light: its cone is bounded by a pyramid of half-width ConeSlope·range at depth range. That
 * pyramid serves the AffectsMesh and VolumeContainsPoint tests and is rebuilt lazily while
 * updatevolumesneeded is set. RenderShadow draws a single perspective view into shadowbuffer, and
 * into staticshadowbuffer when its static bit is set.
 */
#include "render/light_spot.h"

#include "geometry/mesh.h"
#include "render/light_volumes.h"
#include "scene/world.h"

#include <algorithm>

namespace vantor {

TSpotLight::TSpotLight() {
    SetKey("class", "Spotlight");
    style = LIGHT_SPOT;
    shadowMapResolution = 256;
    offset[0] = 0.03f;
    muloffset[0] = 1;
    UpdateLocalAABB();
}

TEntity* TSpotLight::Copy(int recursive) {
    auto* l = new TSpotLight();
    CopyTo(l, recursive);
    return l;
}

// The angle is clamped to 1 to 89 degrees, so an outerconeangle of 45 gives slope 1 and a range of
// 10 gives a half-width of 10.
float TSpotLight::ConeSlope() const {
    // A cone of 180 degrees or more has no perspective view.
    return Tan(std::clamp(outerconeangle, 1.0f, 89.0f));
}

// The box spans z from the light to range and, in x and y, the cone's widest half-width at its
// base.
void TSpotLight::UpdateLocalAABB() {
    const float w = ConeSlope() * range;
    TAABB box;
    box.x0 = box.y0 = -w;
    box.x1 = box.y1 = w;
    box.z0 = 0;
    box.z1 = range;
    localaabb = box.Update();
    InvalidateRecursiveAABB();
}

void TSpotLight::UpdateVolumes() {
    BuildViewPyramid(volume, UnitFrame(mat, mat.Translation()), ConeSlope() * range, range);
    updatevolumesneeded = 0;
}

bool TSpotLight::AffectsMesh(TMesh* mesh) {
    if (!mesh || !mesh->valid) return false;
    if (updatevolumesneeded) UpdateVolumes();
    return volume.IntersectsAABB(mesh->aabb);
}

bool TSpotLight::VolumeContainsPoint(const TVec3& p) {
    if (updatevolumesneeded) UpdateVolumes();
    return volume.IntersectsPoint(p);
}

void TSpotLight::CalculateProjectionMatrix() {
    const float w = ConeSlope() * range;
    projectionMatrix[0] = MatrixFromAxes(mat.I().Normalize().Scale(w), mat.J().Normalize().Scale(w),
                                         mat.K().Normalize().Scale(range), mat.Translation());
}

void TSpotLight::RenderShadow(TCamera* viewer) {
    if (!shadowbuffer && !CreateShadowmap()) return;
    if (!shadowbuffer || !world) return;
    if (updatevolumesneeded) UpdateVolumes();
    CheckMovement();
    const TSavedView saved = SaveView();
    const TVec3 k = mat.K().Normalize();
    // The eye moves back along the cone axis by offset (0.03 by default). The view is restored
    // afterwards.
    mat = UnitFrame(mat, mat.Translation().Minus(k.Scale(offset[0])));
    projMode = 1;
    theta = ConeSlope();
    farRange = range * muloffset[0];
    cullrange.fill(range);
    // Bit 2 of drawShadowNeeded is the spot light's static-cache flag.
    RenderCasters(viewer, shadowbuffer, staticshadowbuffer, drawShadowNeeded & 2);
    RestoreView(saved);
    drawShadowNeeded = 0;
}

} // namespace vantor
