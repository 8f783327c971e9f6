/*
 * Point light shadows as six 90-degree cube-face views. The kFaces table ties each face index to
 * its look direction and up axis, its dynamic bit in drawShadowNeeded, and its slot in volume; the
 * slot is not always the face index. Refresh turns a changed mesh into face bits by testing it
 * against the face pyramids. RenderShadow redraws only the flagged faces and then zeroes the bits.
 * Both call UpdateVolumes first while updatevolumesneeded is set, so the volume tests never use a
 * stale light position.
 */
#include "render/light_point.h"

#include "geometry/mesh.h"
#include "render/light_volumes.h"
#include "scene/world.h"

namespace vantor {

namespace {

// Shadow views of the six faces, with their dynamic flag and volume slot.
constexpr TPointLightFace kFaces[6] = {
    {{1, 0, 0}, {0, -1, 0}, UPDATE_NEGATIVEX, 4},  {{0, 0, 1}, {0, -1, 0}, UPDATE_POSITIVEZ, 1},
    {{-1, 0, 0}, {0, -1, 0}, UPDATE_POSITIVEX, 5}, {{0, 0, -1}, {0, -1, 0}, UPDATE_NEGATIVEZ, 0},
    {{0, -1, 0}, {0, 0, -1}, UPDATE_NEGATIVEY, 2}, {{0, 1, 0}, {0, 0, 1}, UPDATE_POSITIVEY, 3},
};

// The six dynamic bits, 1 through 32, summed (1+2+4+8+16+32 = 63), with none of the static bits.
constexpr int kDynamicFaces = 63;

// A face's static-cache bit sits six places above its dynamic bit, e.g. UPDATE_NEGATIVEX 2 << 6 =
// 128 = UPDATE_NEGATIVEX_STATIC.
int StaticFlag(int flag) {
    return flag << 6;
}

} // namespace

// face must be 0 to 5; the table is indexed without a check.
const TPointLightFace& PointLightFace(int face) {
    return kFaces[face];
}

TMat4 PointLightFaceRotation(int face) {
    return TMat4::FromDirection(kFaces[face].direction, kFaces[face].up);
}

// Starting with all twelve bits set makes the first RenderShadow draw every face and every static
// cache.
TPointLight::TPointLight() {
    SetKey("class", "Pointlight");
    style = LIGHT_POINT;
    shadowMapResolution = 256;
    offset[0] = 0;
    muloffset[0] = 0.96f;
    drawShadowNeeded = UPDATE_ALLFACES;
    UpdateLocalAABB();
}

TEntity* TPointLight::Copy(int recursive) {
    auto* l = new TPointLight();
    CopyTo(l, recursive);
    return l;
}

// A cube of half-size range around the light encloses the whole sphere the light reaches.
void TPointLight::UpdateLocalAABB() {
    TAABB box;
    box.x0 = box.y0 = box.z0 = -range;
    box.x1 = box.y1 = box.z1 = range;
    localaabb = box.Update();
    InvalidateRecursiveAABB();
}

// Half-width equals depth, which gives each face pyramid a 90-degree view. The pyramid is stored
// at the face's volume slot, not at the face index.
void TPointLight::UpdateVolumes() {
    const TVec3 position = mat.Translation();
    for (int face = 0; face < 6; ++face) {
        TMat4 frame = PointLightFaceRotation(face);
        frame.tx = position.x, frame.ty = position.y, frame.tz = position.z;
        BuildViewPyramid(volume[kFaces[face].volume], frame, range, range);
    }
    updatevolumesneeded = 0;
}

// This is a sphere test: the nearest point of the mesh's box must lie within range of the light.
bool TPointLight::AffectsMesh(TMesh* mesh) {
    return mesh && mesh->valid && mesh->aabb.DistanceToPoint(mat.Translation()) <= range;
}

bool TPointLight::VolumeContainsPoint(const TVec3& p) {
    return p.DistanceTo(mat.Translation()) <= range;
}

// A null mesh means the change cannot be placed, so every face and every cache is redrawn. A
// caster counts as dynamic or cached only when the mesh and the light share that SHADOW_ flag.
void TPointLight::Refresh(TMesh* mesh) {
    if (!mesh) {
        drawShadowNeeded = UPDATE_ALLFACES;
        return;
    }
    const bool dynamic = (mesh->castshadows & SHADOW_DYNAMIC) && (castshadows & SHADOW_DYNAMIC);
    const bool cached = (mesh->castshadows & SHADOW_STATIC) && (castshadows & SHADOW_STATIC);
    if (mesh->aabb.IntersectsPoint(mat.Translation())) {
        // A static caster around the light invalidates every cache too.
        if (cached) drawShadowNeeded |= UPDATE_ALLFACES;
        // A dynamic mesh whose box contains the light can reach every face, so all six dynamic
        // passes are redrawn while the static caches are kept.
        if (dynamic) drawShadowNeeded |= kDynamicFaces;
        return;
    }
    if (updatevolumesneeded) UpdateVolumes();
    for (const TPointLightFace& f : kFaces) {
        if (!volume[f.volume].IntersectsAABB(mesh->aabb)) continue;
        // A static caster in the +Z view, for example, sets 16 | 1024. The dynamic bit is needed
        // because RenderShadow only visits faces whose dynamic bit is set.
        if (cached) drawShadowNeeded |= f.flag | StaticFlag(f.flag);
        if (dynamic) drawShadowNeeded |= f.flag;
    }
}

// The shadow maps are made lazily. The second check is needed because CreateShadowmap can report
// success with no GL context and still leave the buffers null.
void TPointLight::RenderShadow(TCamera* viewer) {
    if (!faceshadowbuffer[0] && !CreateShadowmap()) return;
    if (!faceshadowbuffer[0] || !world) return;
    if (updatevolumesneeded) UpdateVolumes();
    CheckMovement();
    for (const TPointLightFace& f : kFaces)
        if (drawShadowNeeded & StaticFlag(f.flag)) drawShadowNeeded |= f.flag;
    // The face loop overwrites mat, projMode, theta and farRange, so the light's own view is saved
    // here and restored after the loop.
    const TSavedView saved = SaveView();
    const TVec3 position = mat.Translation();
    projMode = 1;
    theta = 1; // 90 degrees per face
    // With the default muloffset of 0.96, a range of 100 gives a far plane of 96.
    farRange = range * muloffset[0];
    cullrange.fill(range);
    for (int face = 0; face < 6; ++face) {
        const TPointLightFace& f = kFaces[face];
        if (!(drawShadowNeeded & f.flag)) continue;
        currentvolume = f.volume;
        // The view steps back by the offset along its direction.
        mat = PointLightFaceRotation(face);
        // The eye steps back by offset along the face direction. With the constructor's offset of
        // 0, the eye sits at the light.
        const TVec3 eye = position.Minus(f.direction.Scale(offset[0]));
        mat.tx = eye.x, mat.ty = eye.y, mat.tz = eye.z;
        // The last argument is the face's static bit. It is nonzero only when that face's static
        // cache was flagged.
        RenderCasters(viewer, faceshadowbuffer[face], facestaticshadowbuffer[face],
                      drawShadowNeeded & StaticFlag(f.flag));
    }
    RestoreView(saved);
    drawShadowNeeded = 0;
}

} // namespace vantor
