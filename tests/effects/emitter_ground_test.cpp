/*
 * Runs one emitter over a terrain from the terrain fixture and checks that clinging replaces the
 * particle's height while its horizontal motion goes on.
 */
#include "effects/effects_register.h"
#include "effects/emitter_api.h"
#include "scene/entity_api.h"
#include "terrain/terrain_fixture.h"

namespace vantor::test {
namespace {

using EmitterGroundTest = TerrainTest;

// Clinging particles sit 0.75 r above the first terrain's ground, wherever
// their velocity takes them.
TEST_F(EmitterGroundTest, ClingingParticlesKeepToTheGround) {
    RegisterEffects();
    TTerrain* t = MakeTerrain();
    ASSERT_NE(t, nullptr);
    PositionEntity(t, {0, 5, 0});
    // The large upward speed would lift the particle far above the ground. Only the x speed shows:
    // 3 / 60 · 4 = 0.2 after four steps.
    const TVec3 up{3, 60, 0};
    TEmitter* e = CreateEmitter(1, 1000, &up);
    SetEmitterWaver(e, 0);
    SetEmitterRadius(e, 0.2f, 0.4f);
    PositionEntity(e, {0, 20, 0});
    e->clingToGround = 1;
    for (int i = 0; i < 4; ++i)
        UpdateWorld(1);
    const TVec3 p = e->ParticlePosition(0);
    EXPECT_NEAR(p.x, 0.2f, 1e-4);
    EXPECT_NEAR(p.y, 5 + 0.75f * 0.4f, 1e-4);
    // The box must reach at least one radius (0.4) below the particle.
    EXPECT_LE(e->aabb.y0, p.y - 0.4f + 1e-4);
}

} // namespace
} // namespace vantor::test
