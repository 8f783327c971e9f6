// The camera's viewport, matrices, frustum and clip planes.
#include "scene/camera.h"

namespace vantor {

namespace {

// Near corners 0-3 and far corners 4-7, counter-clockwise from bottom left.
constexpr int kFrustumFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 3, 7, 4},
                                     {1, 5, 6, 2}, {0, 4, 5, 1}, {3, 2, 6, 7}};

// Only the face topology matters here: UpdateFrustum overwrites every vertex position before the
// faces are used.
void BuildFrustumSolid(TSolid& solid) {
    for (int i = 0; i < 8; ++i)
        solid.AddVertex(float(i & 1), float(i >> 1 & 1), float(i >> 2 & 1));
    for (const auto& f : kFrustumFaces)
        solid.AddFace({f[0], f[1], f[2], f[3]});
}

} // namespace

void TCamera::UpdateViewport(int bufferWidth, int bufferHeight) {
    // A set viewport wins over the buffer size. aspect keeps its old value when the width or
    // height is not positive.
    if (!viewportSpecified) viewport = {0, 0, bufferWidth, bufferHeight};
    if (viewport[2] > 0 && viewport[3] > 0) aspect = float(viewport[2]) / float(viewport[3]);
}

void TCamera::UpdateMatrices() {
    const std::array<int, 4> r = ViewportRect();
    const TMat4 flipZ = TMat4::FromScale({1, 1, -1}); // the engine's world is left-handed
    if (projMode == 2) {
        // Orthographic half-extents are half the viewport in pixels over zoom: zoom 2 on an
        // 800-wide viewport spans 200 units each side.
        const float hw = float(r[2]) / 2 / zoom, hh = float(r[3]) / 2 / zoom;
        projectionmatrix = TMat4::FromOrtho(-hw, hw, -hh, hh, nearRange, farRange).Times(flipZ);
    } else {
        // Perspective near-plane half-width is nearRange * theta: near 0.1 and theta 1 give ±0.1
        // wide and ±0.075 tall at aspect 4/3.
        const float w = nearRange * theta;
        projectionmatrix =
            TMat4::FromFrustum(-w, w, -w / aspect, w / aspect, nearRange, farRange).Times(flipZ);
    }
    // Reads the current global matrix, so call this after the entity's matrix is up to date.
    glInverseMatrix = mat.Inverse();
    modelviewmatrix = flipZ.Times(glInverseMatrix);
    modelviewprojectionmatrix = projectionmatrix.Times(modelviewmatrix);
}

void TCamera::UpdateFrustum() {
    const std::array<int, 4> r = ViewportRect();
    for (int i = 0; i < 8; ++i) {
        // Corners 0 to 3 lie on the near plane and 4 to 7 on the far plane.
        const float depth = i < 4 ? nearRange : farRange;
        float hw = float(r[2]) / 2 / zoom, hh = float(r[3]) / 2 / zoom;
        if (projMode != 2) {
            hw = depth * theta;
            hh = depth * theta / aspect;
        }
        const int corner = i & 3;
        // Corner 0 is bottom left, 1 bottom right, 2 top right and 3 top left, the order
        // kFrustumFaces expects.
        localfrustumpoints[i] = {corner == 1 || corner == 2 ? hw : -hw, corner >= 2 ? hh : -hh,
                                 depth};
        frustumpoints[i] = mat.TimesPoint(localfrustumpoints[i]);
    }
    // The solid is built once; later calls only move its vertices.
    if (frustum.vertex.size() != 8) BuildFrustumSolid(frustum);
    for (int i = 0; i < 8; ++i)
        frustum.SetVertex(i, frustumpoints[i].x, frustumpoints[i].y, frustumpoints[i].z);
    frustum.UpdateFaces();
    // The face planes are copied so that CullsAABB can reject a box on plane tests alone.
    for (int i = 0; i < 6; ++i)
        plane[i] = frustum.face[i];
    hasfrustum = 1;
}

bool TCamera::CullsPoint(const TVec3& p, float radius) const {
    return hasfrustum && !frustum.IntersectsPoint(p, radius);
}

bool TCamera::CullsAABB(const TAABB& box) const {
    if (!hasfrustum) return false;
    for (const TPlane& p : plane)
        if (box.IntersectsPlane(p) == 1) return true; // wholly outside one face
    // A box with any corner inside the frustum is visible.
    for (int n = 0; n < 8; ++n)
        if (frustum.IntersectsPoint(box.Corner(n))) return false;
    // With no corner inside, the box can still straddle the frustum, so the full solid test
    // decides.
    return !frustum.IntersectsAABB(box);
}

bool TCamera::FrustumContainsAABB(const TAABB& box) const {
    return hasfrustum && frustum.ContainsAABB(box);
}

int TCamera::CountAABBPointsInFrustum(const TAABB& box) const {
    // Returns 8 before the first UpdateFrustum, because CullsPoint culls nothing then.
    int n = 0;
    for (int i = 0; i < 8; ++i)
        if (!CullsPoint(box.Corner(i), 0)) ++n;
    return n;
}

void TCamera::SetClipPlane(int index, const TPlane* p) {
    // Indexes outside 0 to 11 are ignored, and a given plane is stored by value.
    if (index < 0 || index >= int(clipPlane.size())) return;
    clipPlane[index] = p ? std::optional<TPlane>(*p) : std::nullopt;
}

} // namespace vantor
