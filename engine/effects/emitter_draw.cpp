/*
 * Draws one emitter in a camera pass. The corner data is refreshed through Tween at most once per
 * world update tick, and the particles are sorted by depth from the camera. The buffers, the order
 * and the timing values are then handed with the entity's material to DrawParticleQuads.
 */
#include "effects/emitter_draw.h"

#include "effects/emitter.h"
#include "geometry/entity_material.h"
#include "math/tform.h"
#include "render/particle_draw.h"
#include "scene/camera.h"
#include "scene/world.h"

#include <algorithm>
#include <numeric>

namespace vantor {

// The depth is the camera-space z, and larger z comes first. The stable sort keeps pool order
// among equal depths. The static buffers make this non-reentrant. Example: if particle 2 is
// deepest, order starts 8, 9, 10, 11.
void SortParticles(const TEmitter& emitter, const TCamera& camera,
                   std::vector<std::uint32_t>& order) {
    const size_t n = emitter.particleinterpolatedposition.size() / 3;
    const TSpaceChange toCamera(nullptr, &camera.mat);
    // Kept between calls: sorting runs every pass for every emitter.
    static std::vector<float> depth;
    static std::vector<std::uint32_t> byDepth;
    depth.resize(n);
    byDepth.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const float* p = &emitter.particleinterpolatedposition[i * 3];
        depth[i] = toCamera.Point({p[0], p[1], p[2]}).z;
    }
    std::iota(byDepth.begin(), byDepth.end(), 0u);
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return depth[a] > depth[b]; });
    order.resize(n * 4);
    for (size_t k = 0; k < n; ++k)
        for (std::uint32_t c = 0; c < 4; ++c)
            order[k * 4 + c] = byDepth[k] * 4 + c;
}

void DrawEmitter(TEmitter& e, TCamera& camera) {
    // Nothing is drawn until the first Update has built the pool, or while the emitter is inert.
    if (!e.valid || e.needsReset || e.Inert() || e.particleLife.empty()) return;
    TMaterial* material = EntityMaterial(e);
    if (!material) return;
    // The vertex data follows the simulation once per world update, not per pass.
    const int ticks = e.world ? e.world->updateticks : 0;
    // Tween also runs when the interpolated positions are empty, even if the tick count matches.
    if (ticks != e.tweenTicks || e.particleinterpolatedposition.empty()) {
        e.tweenTicks = ticks;
        e.Tween();
    }
    // The static order buffer is reused across calls and filled afresh by SortParticles.
    static std::vector<std::uint32_t> order;
    SortParticles(e, camera, order);
    TParticleQuads q;
    q.positions = e.cornerposition.data();
    q.velocities = e.cornervelocity.data();
    q.colors = e.cornercolor.data();
    q.particles = e.intensity;
    q.order = &order;
    q.rotationoffset = e.rotationoffset;
    q.rotationspeed = e.rotationspeed;
    // cycle is particle 0's age plus the elapsed part of the current step, over the lifetime.
    // Example: age 500, fraction 0.5, lifetime 1000 gives (500 + 8.33) / 1000 ≈ 0.508. tick is the
    // birth spacing, here 1000 / intensity ms.
    const float fraction = e.world ? e.world->accumulatedPhysicsSteps : 0;
    q.cycle = (e.particleLife[0] + fraction * TEmitter::kStepMs) / float(e.lifetime);
    q.tick = float(e.lifetime) / float(e.intensity);
    q.radius1 = e.radius1;
    q.radius2 = e.radius2;
    DrawParticleQuads(q, *material);
}

} // namespace vantor
