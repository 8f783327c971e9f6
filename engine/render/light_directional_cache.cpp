// Drawing a directional light's stages, with or without the kept depth of
// its resting casters (light_directional_cache.h).
#include "render/light_directional_cache.h"

#include "assets/texture_caps.h"
#include "geometry/mesh.h"
#include "render/batch.h"
#include "render/camera_render.h"
#include "render/light_directional.h"
#include "render/render_world.h"
#include "render/visibility.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

int StageCacheEnabled = 1;

// Scissored, so the other stages' depth stays.
void ClearRect(const TTexelRect& r) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(r[0], r[1], r[2], r[3]);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void CopyRect(const TBuffer& src, const TBuffer& dst, const TTexelRect& r) {
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, src.framebuffer);
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, dst.framebuffer);
    const int x1 = r[0] + r[2], y1 = r[1] + r[3];
    glBlitFramebufferEXT(r[0], r[1], x1, y1, r[0], r[1], x1, y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, dst.framebuffer);
}

// Widens the stage's reach by world point p under the pass's projection.
void Reach(TStageCache& st, const TMat4& mvp, const TVec3& p) {
    const float* m = mvp.Pointer();
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (!(w > 0)) {
        st.whole = true;
        return;
    }
    st.reach = {std::min(st.reach[0], x / w), std::min(st.reach[1], y / w),
                std::max(st.reach[2], x / w), std::max(st.reach[3], y / w)};
}

void ReachBox(TStageCache& st, const TMat4& mvp, const TAABB& box, const TMat4* by = nullptr,
              float scale = 1) {
    for (int c = 0; c < 8; ++c) {
        TVec3 p{c & 1 ? box.x1 : box.x0, c & 2 ? box.y1 : box.y0, c & 4 ? box.z1 : box.z0};
        if (by) {
            const float* m = by->Pointer();
            p = {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                 m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                 m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
        }
        Reach(st, mvp, p.Scale(scale));
    }
}

// Where a moving mesh can draw. A skinned vertex is a weighted sum of its
// bones' placements of the loaded vertex; its byte weights sum to about 1, so
// it lies between the origin and a little beyond those placements.
void ReachMesh(TStageCache& st, const TMat4& mvp, const TMesh& mesh) {
    ReachBox(st, mvp, mesh.aabb);
    for (const Ref<TSurface>& s : mesh.surfaces) {
        const float* bones = s ? MeshBoneMatrices(mesh, *s) : nullptr;
        if (!bones) continue;
        Reach(st, mvp, {0, 0, 0});
        for (int b = 0; b < s->bonecount; ++b) {
            TMat4 bone;
            std::copy_n(bones + size_t(b) * 16, 16, bone.Pointer());
            ReachBox(st, mvp, s->aabb, &bone, 1 + 4.0f / 255);
        }
    }
}

// Resting casters go into the kept pass with their stamps; the rest stay,
// and widen the stage's dirty area.
TCameraPass* RouteCaster(TMesh& mesh, void* data) {
    auto& cache = *static_cast<TDirectionalShadowCache*>(data);
    const std::uint64_t stamp = cache.casters.RestingStamp(mesh, cache.render);
    if (!stamp) {
        ReachMesh(*cache.stage, cache.light->modelviewprojectionmatrix, mesh);
        return nullptr;
    }
    cache.stage->resting.emplace_back(&mesh, stamp);
    return &cache.restpass;
}

// The texels the reach covers, with a margin, within the quadrant.
TTexelRect DirtyRect(const TStageCache& st, const TTexelRect& quadrant) {
    if (st.whole) return quadrant;
    auto texel = [&](float ndc, int axis) { return quadrant[axis] + (ndc + 1) / 2 * quadrant[2]; };
    const float x0 = std::floor(texel(st.reach[0], 0)) - 2,
                y0 = std::floor(texel(st.reach[1], 1)) - 2;
    const float x1 = std::ceil(texel(st.reach[2], 0)) + 2,
                y1 = std::ceil(texel(st.reach[3], 1)) + 2;
    if (!(x0 <= x1 && y0 <= y1)) return quadrant; // NaN
    auto clamp = [&](float v, int axis) {
        return int(std::clamp(v, float(quadrant[axis]), float(quadrant[axis] + quadrant[2])));
    };
    const int cx0 = clamp(x0, 0), cy0 = clamp(y0, 1), cx1 = clamp(x1, 0), cy1 = clamp(y1, 1);
    return {cx0, cy0, cx1 - cx0, cy1 - cy0};
}

TStagePlacement PlacementOf(const TDirectionalLight& light, int size) {
    TStagePlacement p{};
    std::copy_n(light.mat.Pointer(), 16, p.begin());
    const float rest[] = {light.zoom,
                          light.farRange,
                          light.nearRange,
                          float(size),
                          float(light.viewport[0]),
                          float(light.viewport[1]),
                          float(light.viewport[2]),
                          float(light.viewport[3]),
                          float(light.scale.x < 0),
                          float(light.scale.y < 0),
                          float(light.scale.z < 0),
                          float(light.projMode)};
    static_assert(16 + std::size(rest) == std::tuple_size_v<TStagePlacement>);
    std::copy(std::begin(rest), std::end(rest), p.begin() + 16);
    return p;
}

} // namespace

void SetShadowStageCache(int enabled) {
    StageCacheEnabled = enabled ? 1 : 0;
}

int ShadowStageCache() {
    // Depth blits are not trusted on ATI (see buffer_copy.cpp); with null
    // drawing nothing would be kept.
    return StageCacheEnabled && !NullDrawMode() && TextureVendor() != VENDOR_ATI;
}

void TDirectionalLight::ClearAtlas() {
    shadowbuffer->MakeCurrent();
    ClearRect({0, 0, 2 * shadowMapResolution, 2 * shadowMapResolution});
    stagecache->fresh = false;
}

namespace {

TTexelRect Quadrant(const TDirectionalLight& light, int stage) {
    const auto [x, y] = light.StageOrigin(stage);
    return {x, y, light.GetShadowmapSize(), light.GetShadowmapSize()};
}

} // namespace

void TDirectionalLight::ClearStage(int stage) {
    TStageCache& st = stagecache->stages[stage];
    if (st.cleared) return;
    shadowbuffer->MakeCurrent();
    ClearRect(Quadrant(*this, stage));
    st.cleared = true;
    st.clean = false;
    st.dirty = Quadrant(*this, stage);
}

void TDirectionalLight::DrawStage(TCamera* viewer, int stage) {
    TStageCache& st = stagecache->stages[stage];
    shadowbuffer->MakeCurrent();
    ClearRect(Quadrant(*this, stage));
    ShadowPass(viewer, shadowbuffer, 0);
    st.cleared = st.clean = false;
    st.dirty = Quadrant(*this, stage);
}

void TDirectionalLight::DrawKeptStage(TCamera* viewer, int stage) {
    TDirectionalShadowCache& cache = *stagecache;
    TStageCache& st = cache.stages[stage];
    const TTexelRect quadrant = Quadrant(*this, stage);
    const TStagePlacement placement = PlacementOf(*this, shadowMapResolution);
    st.resting.clear();
    st.reach = {1, 1, -1, -1};
    st.whole = DrawCameraHook != nullptr; // draws who knows where
    cache.stage = &st;
    cache.light = this;
    TCameraPass& pass = CameraPass(*this);
    pass.route = RouteCaster;
    pass.routedata = &cache;
    BeginShadowPass(viewer, shadowbuffer, 0);
    pass.route = nullptr;
    std::sort(st.resting.begin(), st.resting.end());
    if (!st.cached || st.placement != placement || st.kept != st.resting) {
        if (!st.resting.empty()) {
            // Same size as the atlas, so the view set up for it fits as is.
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, staticshadowbuffer->framebuffer);
            ClearRect(quadrant);
            DrawBatchQueue(cache.restpass, true);
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, shadowbuffer->framebuffer);
        }
        st.kept.swap(st.resting);
        st.placement = placement;
        st.cached = true;
        st.clean = false;
        st.dirty = quadrant;
    } else {
        ClearBatchQueue(cache.restpass);
    }
    cache.restpass.PruneBatches(pass.passes);
    if (!st.clean) {
        if (st.kept.empty())
            ClearRect(st.dirty);
        else
            CopyRect(*staticshadowbuffer, *shadowbuffer, st.dirty);
    }
    // Sorted entries without a surface are not meshes: their reach is unknown.
    st.whole = st.whole || std::any_of(pass.zsortobjects.begin(), pass.zsortobjects.end(),
                                       [](const TZSortObject& z) { return !z.surface; });
    const bool moving = !pass.BatchDrawQueue.empty() || !pass.zsortobjects.empty() || st.whole;
    st.clean = !moving;
    if (moving) st.dirty = DirtyRect(st, quadrant);
    st.cleared = false;
    CameraDrawMid(*this);
    CameraDrawEnd(*this);
}

} // namespace vantor
