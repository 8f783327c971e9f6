/*
 * TDirectionalLight renders kCascadeStages orthographic stages, each into its own quadrant of one
 * atlas. Update derives each stage's centre distance and radius from viewrange and the viewer's
 * theta and aspect. RenderShadow then saves the view, places a snapped light matrix and projection
 * per stage, sets the viewport, zoom and farRange, and draws through DrawStage or DrawKeptStage
 * before restoring the view. The per-stage arrays hold four entries, but only kCascadeStages of
 * them are rendered.
 */
#include "render/light_directional.h"

#include "render/light_directional_cache.h"
#include "scene/world.h"

#include <algorithm>
#include <cmath>

namespace vantor {

TDirectionalLight::TDirectionalLight() {
    SetKey("class", "Directionallight");
    style = LIGHT_DIRECTIONAL;
    shadowMapResolution = 1024;
    offset = {0.31f, 0.4f, 0.7f, 1.5f};
    muloffset = {1, 1, 1, 1};
    range = farRange = 500;
    clsmode = 0;
}

TDirectionalLight::~TDirectionalLight() = default;

TEntity* TDirectionalLight::Copy(int recursive) {
    auto* l = new TDirectionalLight();
    CopyTo(l, recursive);
    return l;
}

void TDirectionalLight::CopyTo(TEntity* dst, int recursive) {
    TLight::CopyTo(dst, recursive);
    static_cast<TDirectionalLight*>(dst)->viewrange = viewrange;
}

void TDirectionalLight::SetShadowDistance(float distance, int stage) {
    if (stage < 0 || stage >= 4) return;
    viewrange[stage] = distance;
}

float TDirectionalLight::GetShadowDistance(int stage) const {
    return stage >= 0 && stage < 4 ? viewrange[stage] : 0.0f;
}

void TDirectionalLight::Update(TCamera* viewer) {
    float previous = 0;
    for (int i = 0; i < 4; ++i) {
        // Each stage is centred between the previous and its own distance. With viewrange 6 and
        // 20, the centres are 3 and 13; stage 0's corner is (6θ, 6θ/aspect, 3).
        center[i] = (previous + viewrange[i]) / 2;
        const float d = viewrange[i];
        const TVec3 corner{d * viewer->theta, d * viewer->theta / viewer->aspect, d - center[i]};
        area[i] = corner.Length();
        previous = viewrange[i];
    }
}

std::array<int, 2> TDirectionalLight::StageOrigin(int stage) const {
    // Bit 0 picks the column and bit 1 the row: stage 0 is at (0,0), 1 at (s,0), 2 at (0,s).
    const int s = shadowMapResolution;
    return {stage & 1 ? s : 0, stage & 2 ? s : 0};
}

namespace {

// The light placed so that the world origin falls on multiples of step in
// light space: shadow texels then stay put while the viewer moves, and the
// same snapped coordinates give the very same placement.
TVec3 Snapped(const TVec3& p, const TVec3& i, const TVec3& j, const TVec3& k, float step) {
    auto snap = [&](const TVec3& axis) { return std::round(-p.Dot(axis) / step) * step; };
    return i.Scale(snap(i)).Plus(j.Scale(snap(j))).Plus(k.Scale(snap(k))).Inverse();
}

} // namespace

void TDirectionalLight::RenderShadow(TCamera* viewer) {
    // The maps are made on first use; if that fails, nothing is drawn.
    if (!shadowbuffer && !CreateShadowmap()) return;
    if (!shadowbuffer || !world) return;
    const int s = shadowMapResolution;
    // Casters beyond the last rendered stage cannot shade anything drawn.
    const float reach = std::min(range, viewrange[kCascadeStages - 1]);
    cullrange = {reach, reach, reach, reach};
    clipPlane.fill(std::nullopt);
    Update(viewer);
    ++world->ShadowsDrawn;
    if (!stagecache) stagecache = std::make_unique<TDirectionalShadowCache>();
    TDirectionalShadowCache& cache = *stagecache;
    ++cache.render;
    if (cache.fresh) ClearAtlas();
    // The depth is kept only when the stage cache is on and the static buffer exists or can be
    // made.
    const bool keep = ShadowStageCache() && (staticshadowbuffer || MakeStageCacheBuffer());

    const TSavedView saved = SaveView();
    projMode = 2;
    viewportSpecified = 1;
    const TVec3 li = saved.mat.I().Normalize(), lj = saved.mat.J().Normalize(),
                lk = saved.mat.K().Normalize();
    const TVec3 eye = viewer->GetMatrix().Translation();
    const TVec3 forward = viewer->GetMatrix().K().Normalize();
    for (int i = kCascadeStages - 1; i >= 0; --i) {
        // A radius that is not positive, NaN included, clears that quadrant instead of drawing it.
        if (!(area[i] > 0)) {
            ClearStage(i);
            continue;
        }
        // The origin is pulled back by half the range along the light's K, so casters behind the
        // viewer's slice are included.
        TVec3 p = eye.Plus(forward.Scale(center[i])).Minus(lk.Scale(range / 2));
        // The step is one texel: a radius of 10 at s 1024 gives 20/512, about 0.039.
        p = Snapped(p, li, lj, lk, 2 * area[i] / (float(s) / 2));
        const float edge = 2 * area[i];
        projectionMatrix[i] = MatrixFromAxes(li.Scale(edge), lj.Scale(edge), lk.Scale(edge), p);
        mat = MatrixFromAxes(li, lj, lk, p.Minus(lk.Scale(offset[i])));
        const auto [qx, qy] = StageOrigin(i);
        // Stage 0 (qy 0) gets y = s, and stage 2 (qy s) gets y = 0.
        viewport = {qx, 2 * s - qy - s, s, s}; // viewports count rows from the top
        // Radius 10 at s 1024 gives a zoom of 51.2, so the stage's diameter spans the quadrant.
        zoom = float(s) / 2 / area[i];
        farRange = range * muloffset[i];
        currentCascadeLevel = i;
        keep ? DrawKeptStage(viewer, i) : DrawStage(viewer, i);
    }
    RestoreView(saved);
    // Kept caster entries not stamped in this render are pruned.
    if (keep) cache.casters.Prune(cache.render);
    ++cycle;
    drawShadowNeeded = 0;
}

} // namespace vantor
