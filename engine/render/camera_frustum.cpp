// The camera's viewport, frustum and clip planes.
#include "platform/graphics.h"
#include "render/shader_environment.h"
#include "scene/camera.h"

#include <GL/glew.h>

#include <cmath>

namespace vantor {

namespace {

// Near corners 0-3 and far corners 4-7, counter-clockwise from bottom left.
constexpr int kFrustumFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 3, 7, 4},
                                     {1, 5, 6, 2}, {0, 4, 5, 1}, {3, 2, 6, 7}};

// Makes eight vertices at placeholder positions taken from the bits of i, plus the six quads of
// kFrustumFaces; UpdateFrustum then overwrites every position.
void BuildFrustumSolid(TSolid& solid) {
    for (int i = 0; i < 8; ++i)
        solid.AddVertex(float(i & 1), float(i >> 1 & 1), float(i >> 2 & 1));
    for (const auto& f : kFrustumFaces)
        solid.AddFace({f[0], f[1], f[2], f[3]});
}

int MaxClipPlanes() {
    GLint n = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &n);
    return n;
}

} // namespace

void TCamera::UpdateViewport() {
    if (!viewportSpecified) {
        const TShaderEnvironment& env = ShaderEnvironment();
        // A zero buffer size in the shader environment stands for the window, so the graphics size
        // is used.
        const int w = env.bufferwidth ? env.bufferwidth : GraphicsWidth();
        const int h = env.bufferheight ? env.bufferheight : GraphicsHeight();
        viewport = {0, 0, w, h};
    }
    // The aspect changes only for a positive viewport, which avoids a division by zero; 1280 x 720
    // gives about 1.78.
    if (viewport[2] > 0 && viewport[3] > 0) aspect = float(viewport[2]) / float(viewport[3]);
}

void TCamera::UpdateFrustum() {
    const std::array<int, 4> r = ViewportRect();
    for (int i = 0; i < 8; ++i) {
        const float depth = i < 4 ? nearRange : farRange;
        // Projection mode 2 sizes the box from the viewport divided by zoom. Every other mode
        // widens with depth: depth 100, theta 1 and aspect 2 give half sizes 100 and 50.
        float hw = float(r[2]) / 2 / zoom, hh = float(r[3]) / 2 / zoom;
        if (projMode != 2) {
            hw = depth * theta;
            hh = depth * theta / aspect;
        }
        const int corner = i & 3;
        // Corners 1 and 2 take +x and corners 2 and 3 take +y, so corners 0 to 3 run
        // counter-clockwise from bottom left at each depth.
        localfrustumpoints[i] = {corner == 1 || corner == 2 ? hw : -hw, corner >= 2 ? hh : -hh,
                                 depth};
        // The camera matrix moves each corner into world space.
        frustumpoints[i] = mat.TimesPoint(localfrustumpoints[i]);
    }
    // The solid is built once; later updates only move its vertices.
    if (frustum.vertex.size() != 8) BuildFrustumSolid(frustum);
    for (int i = 0; i < 8; ++i)
        frustum.SetVertex(i, frustumpoints[i].x, frustumpoints[i].y, frustumpoints[i].z);
    frustum.UpdateFaces();
    for (int i = 0; i < 6; ++i)
        plane[i] = frustum.face[i];
    hasfrustum = 1;
}

// Without a frustum nothing is culled.
bool TCamera::CullsPoint(const TVec3& p, float radius) const {
    return hasfrustum && !frustum.IntersectsPoint(p, radius);
}

bool TCamera::CullsAABB(const TAABB& box) const {
    if (!hasfrustum) return false;
    // A box wholly outside any one face is culled at once.
    for (const TPlane& p : plane)
        if (box.IntersectsPlane(p) == 1) return true; // wholly outside one face
    // A box with any corner inside is kept; otherwise the solid's own box test decides.
    for (int n = 0; n < 8; ++n)
        if (frustum.IntersectsPoint(box.Corner(n))) return false;
    return !frustum.IntersectsAABB(box);
}

bool TCamera::FrustumContainsAABB(const TAABB& box) const {
    return hasfrustum && frustum.ContainsAABB(box);
}

int TCamera::CountAABBPointsInFrustum(const TAABB& box) const {
    int n = 0;
    for (int i = 0; i < 8; ++i)
        if (!CullsPoint(box.Corner(i), 0)) ++n;
    return n;
}

void TCamera::SetClipPlane(int index, const TPlane* p) {
    if (index < 0 || index >= int(clipPlane.size())) return;
    // A null plane clears the slot, and an out-of-range index is ignored.
    clipPlane[index] = p ? std::optional<TPlane>(*p) : std::nullopt;
}

void TCamera::EnableClipPlanes() {
    const int limit = MaxClipPlanes();
    for (int i = 0; i < int(clipPlane.size()); ++i) {
        // Planes at or beyond the GL limit are skipped.
        if (!clipPlane[i] || i >= limit) continue;
        const TPlane& p = *clipPlane[i];
        const GLdouble equation[4] = {p.nx, p.ny, p.nz, p.d};
        glClipPlane(GL_CLIP_PLANE0 + i, equation);
        glEnable(GL_CLIP_PLANE0 + i);
    }
}

void TCamera::DisableClipPlanes() {
    const int limit = MaxClipPlanes();
    for (int i = 0; i < int(clipPlane.size()) && i < limit; ++i)
        if (clipPlane[i]) glDisable(GL_CLIP_PLANE0 + i);
}

} // namespace vantor
