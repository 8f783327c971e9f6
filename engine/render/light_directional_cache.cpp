// Drawing a directional light's stages, with or without the kept depth of
// its resting casters (light_directional_cache.h).
#include "render/light_directional_cache.h"

#include "assets/texture_caps.h"
#include "geometry/mesh.h"
#include "render/batch.h"
#include "render/camera_render.h"
#include "render/light_directional.h"
#include "render/render_world.h"

#include <GL/glew.h>

#include <algorithm>

namespace vantor {

namespace {

int StageCacheEnabled = 1;

// Scissored, so the other stages' depth stays.
void ClearRect(int x, int y, int size) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, size, size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void CopyRect(const TBuffer& src, const TBuffer& dst, int x, int y, int size) {
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, src.framebuffer);
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, dst.framebuffer);
    glBlitFramebufferEXT(x, y, x + size, y + size, x, y, x + size, y + size, GL_DEPTH_BUFFER_BIT,
                         GL_NEAREST);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, dst.framebuffer);
}

// Resting casters go into the kept pass with their stamps; the rest stay.
TCameraPass* RouteCaster(TMesh& mesh, void* data) {
    auto& cache = *static_cast<TDirectionalShadowCache*>(data);
    const std::uint64_t stamp = cache.casters.RestingStamp(mesh, cache.render);
    if (!stamp) return nullptr;
    cache.stage->resting.emplace_back(&mesh, stamp);
    return &cache.restpass;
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
    ClearRect(0, 0, 2 * shadowMapResolution);
    stagecache->fresh = false;
}

void TDirectionalLight::ClearStage(int stage) {
    TStageCache& st = stagecache->stages[stage];
    if (st.cleared) return;
    shadowbuffer->MakeCurrent();
    const auto [x, y] = StageOrigin(stage);
    ClearRect(x, y, shadowMapResolution);
    st.cleared = true;
    st.clean = false;
}

void TDirectionalLight::DrawStage(TCamera* viewer, int stage) {
    TStageCache& st = stagecache->stages[stage];
    shadowbuffer->MakeCurrent();
    const auto [x, y] = StageOrigin(stage);
    ClearRect(x, y, shadowMapResolution);
    ShadowPass(viewer, shadowbuffer, 0);
    st.cleared = st.clean = false;
}

void TDirectionalLight::DrawKeptStage(TCamera* viewer, int stage) {
    TDirectionalShadowCache& cache = *stagecache;
    TStageCache& st = cache.stages[stage];
    const int s = shadowMapResolution;
    const auto [x, y] = StageOrigin(stage);
    const TStagePlacement placement = PlacementOf(*this, s);
    st.resting.clear();
    cache.stage = &st;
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
            ClearRect(x, y, s);
            DrawBatchQueue(cache.restpass, true);
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, shadowbuffer->framebuffer);
        }
        st.kept.swap(st.resting);
        st.placement = placement;
        st.cached = true;
        st.clean = false;
    } else {
        ClearBatchQueue(cache.restpass);
    }
    cache.restpass.PruneBatches(pass.passes);
    const bool moving = !pass.BatchDrawQueue.empty() || !pass.zsortobjects.empty();
    if (!st.clean || moving) {
        if (st.kept.empty())
            ClearRect(x, y, s);
        else
            CopyRect(*staticshadowbuffer, *shadowbuffer, x, y, s);
        st.clean = !moving;
    }
    st.cleared = false;
    CameraDrawMid(*this);
    CameraDrawEnd(*this);
}

} // namespace vantor
