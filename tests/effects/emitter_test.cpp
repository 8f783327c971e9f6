/*
 * Steps emitters in the EmitterTest world and checks particle positions, radii, corner colours,
 * birth timing, recycling, pausing, boxes, copies, view sorting and hostile settings against
 * hand-worked values. Tween fills cornercolor and cornerposition with four entries per particle
 * corner, and the fourth float of a corner position holds the corner code. Plain builds emitters
 * with waver 0 so results repeat exactly. The one test that uses randomness reseeds before
 * creating its emitter.
 */
#include "effects/emitter_draw.h"
#include "effects/emitter_fixture.h"

#include <cmath>
#include <limits>

namespace vantor::test {
namespace {

// Values after a number of steps of 1/60 s, worked out by hand: a particle
// born on step 1 moves by (v + a / 60) / 60 per step with v growing by a / 60;
// its alpha byte is int(255 · f · colour alpha) with f = 1 − age / lifetime
// (f · f / 0.05 below 0.05); its radius goes from radius1 to radius2 over its life.
struct StepCase {
    const char* name;
    // Particle life in the same units as age, which grows by 1000 / 60 per step.
    int lifetime;
    TVec3 velocity, acceleration;
    TVec4 color;
    float radius1, radius2;
    // Number of UpdateWorld(1) calls.
    int steps;
    // Expected particle position; the emitter stays at the origin.
    TVec3 position;
    // Expected alpha byte of each of the four corners.
    int alpha;
    float radius;
    int red, green, blue;
};

// clang-format off
const StepCase kStepCases[] = {
    // name                 life  velocity      accel.         colour              r1     r2     n   position         a    radius   r    g    b
    {"rising",              1000, {0, 60, 0},   {},            {1, 1, 1, 1},       0.01f, 0.05f, 3,  {0, 3, 0},       242, 0.012f,   255, 255, 255},
    {"falling",             1000, {},           {0, -3600, 0}, {1, 1, 1, 1},       0.01f, 0.05f, 3,  {0, -6, 0},      242, 0.012f,   255, 255, 255},
    {"sideways_half_life",  1000, {30, 0, -60}, {},            {1, 0.5f, 0.25f, 1}, 1,    3,     30, {15, 0, -30},    127, 2,        255, 127, 63},
    {"half_alpha",          1000, {0, 60, 0},   {},            {1, 1, 1, 0.5f},    0.01f, 0.05f, 3,  {0, 3, 0},       121, 0.012f,   255, 255, 255},
    // f = 1 − 58 / 60 = 1 / 30, below 0.05: 255 · (1 / 30)² / 0.05 = 5.67.
    {"last_five_percent",   1000, {0, 6, 0},    {},            {1, 1, 1, 1},       0.01f, 0.05f, 58, {0, 5.8f, 0},    5,   0.04867f, 255, 255, 255},
    {"shrinking",           600,  {0, 0, 60},   {0, 0, 60},    {0, 1, 0, 1},       2,     0,     6,  {0, 0, 6.35f},   212, 1.6667f,  0,   255, 0},
};
// clang-format on

class EmitterSteps : public EmitterTest, public ::testing::WithParamInterface<StepCase> {};

// For the rising row, the particle moves 1 unit on each of the three steps and reaches y 3. Its
// age of 50 of 1000 gives f = 0.95, so alpha is int(242.25) = 242 and the radius is 0.01 + 0.04 ·
// 0.05 = 0.012.
TEST_P(EmitterSteps, MatchesHandWorkedValues) {
    const StepCase& c = GetParam();
    TEmitter* e = Plain(1, c.lifetime, c.velocity);
    SetEmitterAcceleration(e, c.acceleration);
    SetEmitterRadius(e, c.radius1, c.radius2);
    e->SetColor(c.color);
    Steps(c.steps);
    // One particle per unit of intensity.
    ASSERT_EQ(e->particleActive.size(), 1u);
    const TVec3 p = e->ParticlePosition(0);
    EXPECT_NEAR(p.x, c.position.x, 1e-3);
    EXPECT_NEAR(p.y, c.position.y, 1e-3);
    EXPECT_NEAR(p.z, c.position.z, 1e-3);
    EXPECT_NEAR(e->ParticleRadius(0), c.radius, 1e-3);
    // Tween writes the particle's four corners; with one particle these are entries 0 to 3.
    e->Tween();
    for (int k = 0; k < 4; ++k) {
        const std::uint8_t* rgba = &e->cornercolor[size_t(k) * 4];
        EXPECT_EQ(rgba[0], c.red);
        EXPECT_EQ(rgba[1], c.green);
        EXPECT_EQ(rgba[2], c.blue);
        EXPECT_EQ(rgba[3], c.alpha);
        EXPECT_EQ(e->cornerposition[size_t(k) * 4 + 3], float(k)); // corner code 4i + k
        // Every corner carries the particle's centre, so its y equals the expected position.
        EXPECT_NEAR(e->cornerposition[size_t(k) * 4 + 1], c.position.y, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EmitterSteps, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The fade is 1 − age / lifetime; below 0.05 it becomes f · f / 0.05.
TEST(ParticleFade, FallsQuadraticallyOverTheLastTwentieth) {
    EXPECT_FLOAT_EQ(ParticleFade(0, 1000), 1);
    EXPECT_FLOAT_EQ(ParticleFade(500, 1000), 0.5f);
    // Continuous at 0.05: both rules give 0.05 there.
    EXPECT_NEAR(ParticleFade(950, 1000), 0.05f, 1e-6);
    EXPECT_NEAR(ParticleFade(975, 1000), 0.025f * 0.025f / 0.05f, 1e-6);
    EXPECT_FLOAT_EQ(ParticleFade(1000, 1000), 0);
    // A negative age (not yet born) clamps to 1, and a zero lifetime gives 0 instead of dividing
    // by zero.
    EXPECT_FLOAT_EQ(ParticleFade(-250, 1000), 1);
    EXPECT_FLOAT_EQ(ParticleFade(10, 0), 0);
}

TEST_F(EmitterTest, BirthsAreSpreadOverOneLifetime) {
    TEmitter* e = Plain(4, 1000, {0, 1, 0});
    e->Reset();
    ASSERT_EQ(e->particleLife.size(), 4u);
    // With four particles the starting ages step by a quarter lifetime from −1000. A single
    // particle starts at age 0 and is born at once.
    EXPECT_EQ(e->particleLife, (std::vector<float>{-1000, -750, -500, -250}));
    TEmitter* one = Plain(1, 1000, {0, 1, 0});
    one->Reset();
    EXPECT_EQ(one->particleLife, std::vector<float>{0});
    // The youngest-to-be is born on step 15 (−250 + 15 · 1000 / 60 ≈ 0), the next 15 steps later.
    const auto alive = [&] {
        std::vector<int> states;
        for (std::uint8_t s : e->particleActive)
            states.push_back(s);
        return states;
    };
    // The value 2 marks a born particle; after 14 steps none of them is born yet.
    Steps(14);
    EXPECT_EQ(alive(), (std::vector<int>{0, 0, 0, 0}));
    Steps(2);
    EXPECT_EQ(alive(), (std::vector<int>{0, 0, 0, 2}));
    Steps(15);
    // Particle 2, starting at −500, reaches age 0 on step 30, within the 31 steps taken so far.
    EXPECT_EQ(alive(), (std::vector<int>{0, 0, 2, 2}));
}

TEST_F(EmitterTest, ParticlesAreBornAgainAtTheEmitter) {
    TEmitter* e = Plain(1, 90, {0, 60, 0});
    PositionEntity(e, {5, 0, 0});
    Steps(5); // ages 16.7 ... 83.3: moved 5 units
    EXPECT_NEAR(e->ParticlePosition(0).y, 5, 1e-3);
    Steps(1); // age 100 of 90: dies
    EXPECT_EQ(e->particleActive[0], PARTICLE_WAITING);
    Steps(1); // born again and moved once
    EXPECT_EQ(e->particleActive[0], PARTICLE_ALIVE);
    // Rebirth uses the emitter's current position, so x is 5.
    EXPECT_NEAR(e->ParticlePosition(0).x, 5, 1e-5);
    EXPECT_NEAR(e->ParticlePosition(0).y, 1, 1e-3);
}

TEST_F(EmitterTest, PausedEmitterHoldsNewBirths) {
    TEmitter* e = Plain(1, 90, {0, 60, 0});
    PauseEmitter(e);
    EXPECT_EQ(EmitterPaused(e), 1);
    Steps(3);
    // While paused, a particle due for birth is held, and its first corner's code reads −1 instead
    // of 0.
    EXPECT_EQ(e->particleActive[0], PARTICLE_HELD);
    EXPECT_EQ(e->cornerposition[3], -1);
    ResumeEmitter(e);
    Steps(3); // the held one waits for its next cycle: dies on step 6
    EXPECT_EQ(e->particleActive[0], PARTICLE_WAITING);
    Steps(1);
    EXPECT_EQ(e->particleActive[0], PARTICLE_ALIVE);
}

TEST_F(EmitterTest, BoxGrowsByTheLargerRadius) {
    TEmitter* e = Plain(1, 1000, {0, 60, 0});
    SetEmitterRadius(e, 1, 2);
    EXPECT_EQ(e->radius1, 1);
    EXPECT_EQ(e->radius2, 2);
    Steps(1);
    // The particle sits at y 1 after one step. The box extends by radius2 = 2 on each side, so y
    // runs from −1 to 3 and x starts at −2.
    EXPECT_NEAR(e->aabb.y0, -1, 1e-4);
    EXPECT_NEAR(e->aabb.y1, 3, 1e-4);
    EXPECT_NEAR(e->aabb.x0, -2, 1e-4);
    EXPECT_NEAR(e->aabb.z1, 2, 1e-4);
}

TEST_F(EmitterTest, RelativeVelocityTurnsWithTheEmitter) {
    for (int relative : {1, 0}) {
        TEmitter* e = Plain(1, 1000, {0, 0, 60});
        e->relativeVelocity = relative;
        // A yaw of 90 turns a relative z velocity of 60 onto the x axis, so one step moves the
        // particle 1 along ±x. A velocity that is not relative keeps moving it along z.
        RotateEntity(e, {0, 90, 0});
        Steps(1);
        const TVec3 p = e->ParticlePosition(0);
        EXPECT_NEAR(std::fabs(p.x), relative ? 1 : 0, 1e-4) << relative;
        EXPECT_NEAR(p.z, relative ? 0 : 1, 1e-4) << relative;
        // Freed on each pass so that the second run starts with a single emitter in the world.
        FreeEntity(e);
    }
}

TEST_F(EmitterTest, SpreadAreaAndWaverStayInBoundsAndFollowTheSeed) {
    const auto run = [&] {
        SeedRnd(99);
        TEmitter* e = CreateEmitter(50, 1000, nullptr, 1);
        TVec3 spread{6, 0, 12};
        SetEmitterVelocity(e, {}, &spread);
        SetEmitterArea(e, {2, 4, 6});
        SetEmitterWaver(e, 60);
        Steps(1);
        // Three floats per particle, so 50 particles give 150 values.
        std::vector<float> p = e->particleNextPosition;
        FreeEntity(e);
        return p;
    };
    const std::vector<float> first = run();
    ASSERT_EQ(first.size(), 150u);
    for (size_t i = 0; i < 50; ++i) {
        // Area half-size + spread / 60 + waver / 3600 per axis.
        EXPECT_LE(std::fabs(first[i * 3]), 1 + 0.1f + 1.0f / 60 + 1e-5f);
        EXPECT_LE(std::fabs(first[i * 3 + 1]), 2 + 1.0f / 60 + 1e-5f);
        EXPECT_LE(std::fabs(first[i * 3 + 2]), 3 + 0.2f + 1.0f / 60 + 1e-5f);
    }
    // Reseeding with 99 must reproduce the same positions exactly.
    EXPECT_EQ(run(), first);
}

TEST_F(EmitterTest, OneShotFreesItselfWithoutDisturbingTheOthers) {
    TEmitter* before = Plain(1, 1000, {0, 60, 0});
    // Held by Ref so that it can still be inspected after it frees itself.
    Ref<TEmitter> shot = Plain(3, 90, {0, 60, 0}, 1);
    TEmitter* after = Plain(1, 1000, {0, 60, 0});
    Ref<TEmitter> longer = Plain(2, 1000, {0, 60, 0}, 1);
    Steps(1);
    for (int k = 0; k < 4; ++k) // all born at once, corner codes k alone
        EXPECT_EQ(shot->cornerposition[size_t(8 + k) * 4 + 3], float(k));
    Steps(4); // ages up to 83.3 of 90
    EXPECT_TRUE(shot->valid);
    EXPECT_EQ(world->emitters.Count(), 4);
    // Step 6 ages the one-shot's particles to 100 of 90; with all of them dead, it frees itself
    // and leaves the world's list.
    Steps(1);
    EXPECT_FALSE(shot->valid);
    EXPECT_EQ(world->emitters.Count(), 3);
    EXPECT_TRUE(longer->valid);
    // Each other emitter's first particle has moved one unit on each of the six steps.
    for (TEmitter* e : {before, after, longer.get()})
        EXPECT_NEAR(e->ParticlePosition(0).y, 6, 1e-3);
}

TEST_F(EmitterTest, CopyKeepsSettingsAndRunsItsOwnPool) {
    TEmitter* e = Plain(2, 500, {0, 60, 0});
    SetEmitterAcceleration(e, {0, 0, 3600});
    SetEmitterRadius(e, 0.5f, 1.5f);
    SetEmitterArea(e, {0, 0, 0});
    SetEmitterRotationSpeed(e, 3);
    e->clingToGround = 1;
    Steps(4);
    // The copy is taken after four steps, in the middle of the run.
    auto* c = static_cast<TEmitter*>(CopyEntity(e));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->GetClass(), CLASS_EMITTER);
    EXPECT_EQ(c->intensity, 2);
    EXPECT_EQ(c->lifetime, 500);
    EXPECT_EQ(c->velocity, (TVec3{0, 60, 0}));
    EXPECT_EQ(c->acceleration, (TVec3{0, 0, 3600}));
    EXPECT_EQ(c->radius2, 1.5f);
    EXPECT_EQ(c->rotationspeed, 3);
    EXPECT_EQ(c->waver, 0);
    EXPECT_EQ(c->clingToGround, 1);
    // The world's list holds the original and the copy.
    EXPECT_EQ(world->emitters.Count(), 2);
    Steps(1);
    // The copy's pool starts anew: particle 1 (age −250) is born on step 15.
    EXPECT_NEAR(c->particleLife[1], -250 + 1000.0f / 60, 1e-3);
    Steps(15);
    // Particle 1 reaches age 0 on the copy's fifteenth step, so it is alive after the sixteen
    // steps taken since the copy.
    EXPECT_EQ(c->particleActive[1], PARTICLE_ALIVE);
    EXPECT_TRUE(e->valid);
}

TEST_F(EmitterTest, ClingingWithoutTerrainFollowsItsVelocity) {
    TEmitter* e = Plain(1, 1000, {0, 60, 0});
    e->clingToGround = 1;
    Steps(2);
    // With no terrain in the world there is no ground to cling to, so two steps lift the particle
    // 2 units.
    EXPECT_NEAR(e->ParticlePosition(0).y, 2, 1e-3);
}

TEST_F(EmitterTest, ParticlesAreSortedFarToNearAlongTheView) {
    TEmitter* e = Plain(3, 1000, {});
    e->Reset();
    // Three particles with three floats each: at z 5, at z 20, and at z 10 with x 9.
    e->particleinterpolatedposition = {0, 0, 5, 0, 0, 20, 9, 0, 10};
    TCamera* camera = CreateCamera();
    std::vector<std::uint32_t> order;
    SortParticles(*e, *camera, order);
    // The order lists corner indices, four per particle, farthest along the camera's view first:
    // particle 1 (z 20), then particle 2, then particle 0.
    EXPECT_EQ(order, (std::vector<std::uint32_t>{4, 5, 6, 7, 8, 9, 10, 11, 0, 1, 2, 3}));
    // Turned round, the camera sees the nearest one last again.
    RotateEntity(camera, {0, 180, 0});
    // Looking along −z, particle 0 at z 5 now comes first and particle 1 last.
    SortParticles(*e, *camera, order);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7}));
}

// Bad settings: nothing simulated or drawn, nothing read past the pool.
struct BadCase {
    const char* name;
    int intensity, lifetime;
    // Fed to every scalar and vector setting at once.
    float number;
};

const BadCase kBadCases[] = {
    {"no_particles", 0, 1000, 0},
    {"negative_particles", -5, 1000, 0},
    {"zero_lifetime", 4, 0, 0},
    {"negative_lifetime", 4, -100, 0},
    {"nan_settings", 4, 1000, std::numeric_limits<float>::quiet_NaN()},
    {"infinite_settings", 4, 1000, std::numeric_limits<float>::infinity()},
    {"negative_settings", 4, 1000, -3},
};

class EmitterBadInput : public EmitterTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(EmitterBadInput, NothingSimulatedOutOfBounds) {
    const BadCase& c = GetParam();
    const TVec3 v{c.number, c.number, c.number};
    TEmitter* e = CreateEmitter(c.intensity, c.lifetime, &v, 0);
    ASSERT_NE(e, nullptr);
    SetEmitterRadius(e, c.number, c.number);
    SetEmitterArea(e, v);
    SetEmitterWaver(e, c.number);
    SetEmitterAcceleration(e, v);
    SetEmitterRotationSpeed(e, c.number);
    // Seventy steps cover more than one lifetime of 1000.
    Steps(70);
    e->CatchUp();
    e->Tween();
    for (float f : {e->radius1, e->radius2, e->waver, e->rotationspeed, e->velocity.x, e->area.y,
                    e->acceleration.z}) {
        EXPECT_TRUE(std::isfinite(f));
    }
    EXPECT_GE(e->radius1, 0);
    EXPECT_GE(e->waver, 0);
    EXPECT_GE(e->area.y, 0);
    // An inert emitter must hold no particle ages and no corner data.
    if (e->Inert()) {
        EXPECT_TRUE(e->particleLife.empty());
        EXPECT_TRUE(e->cornerposition.empty());
    }
    for (float p : e->particleNextPosition)
        EXPECT_TRUE(std::isfinite(p));
    // Queries past either end of the pool must return a zero position and a zero radius.
    EXPECT_EQ(e->ParticlePosition(c.intensity + 3), TVec3{});
    EXPECT_EQ(e->ParticleRadius(-1), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, EmitterBadInput, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmitterTest, NullEmitterIsIgnored) {
    PauseEmitter(nullptr);
    ResetEmitter(nullptr);
    SetEmitterRadius(nullptr, 1, 2);
    EXPECT_EQ(EmitterPaused(nullptr), 0);
    // With no current world CreateEmitter returns null; a new world is then put back into the
    // fixture's world.
    FreeWorld(world);
    world = nullptr;
    EXPECT_EQ(CreateEmitter(4, 1000), nullptr);
    world = CreateWorld();
}

} // namespace
} // namespace vantor::test
