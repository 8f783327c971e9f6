// UpdateWorld with 100 controllers walking in circles among 100 boxes, on a
// floor and on a gently hilly 512² terrain, beside the same worlds without
// the controllers: what the controllers add to a step.
#include "headless_engine.h"
#include "ratio_reporter.h"

#include "vantor.h"

#include <cmath>
#include <functional>

namespace {

using namespace vantor;
using vantor::bench::StartEngine;

constexpr int kControllers = 100;
constexpr int kBoxes = 100;
// One second per iteration.
constexpr int kSteps = 60;

enum class Ground { Floor, Terrain };

// Places point i on a 10 × 10 grid centred on the origin. With spacing 6, i = 0 gives (-27, y,
// -27) and i = 99 gives (27, y, 27).
TVec3 GridPoint(int i, float spacing, float y) {
    return {float(i % 10) * spacing - 4.5f * spacing, y, float(i / 10) * spacing - 4.5f * spacing};
}

// The ground's height at (x, z), after making it.
std::function<float(float, float)> MakeGround(Ground ground) {
    // The floor's top is at y = 0, so the height function returns 0 everywhere.
    if (ground == Ground::Floor) {
        TBody* floor = CreateBodyBox(200, 1, 200);
        floor->SetPositionf(0, -0.5f, 0);
        floor->SetCollisionType(1);
        return [](float, float) { return 0.f; };
    }
    // Hills 0.8 high and 31 wide.
    TTerrain* terrain = CreateTerrain(512);
    // The y scale is 20, so heights of 0.1 ± 0.02 become 2 ± 0.4: hills 0.8 from trough to peak.
    // sin(0.2·x) repeats every 2π/0.2 ≈ 31 cells, which is the width in the comment above.
    terrain->SetScalef(1, 20, 1);
    terrain->SetCollisionType(1);
    for (int y = 0; y < terrain->resolution; ++y)
        for (int x = 0; x < terrain->resolution; ++x)
            SetTerrainHeight(terrain, x, y, 0.1f + 0.02f * std::sin(x * 0.2f) * std::sin(y * 0.2f));
    // The lambda holds the terrain pointer, which stays usable until FreeWorld at the end of Walk.
    return [terrain](float x, float z) { return TerrainElevation(terrain, x, z); };
}

// Lifts p by the ground's height under its x and z.
TVec3 On(const std::function<float(float, float)>& height, TVec3 p) {
    p.y += height(p.x, p.z);
    return p;
}

void Walk(benchmark::State& state, Ground ground, bool withControllers) {
    StartEngine();
    TWorld* world = CreateWorld();
    Collisions(1, 1, 1);
    const std::function<float(float, float)> height = MakeGround(ground);
    Ref<TShape> box = CreateBoxShape(1, 1, 1);
    for (int i = 0; i < kBoxes; ++i) {
        TBody* b = CreateBodyFromShape(box);
        b->SetPosition(On(height, GridPoint(i, 6, 0.5f)));
        b->SetCollisionType(1);
        b->SetMass(1);
    }
    std::vector<TController*> walkers;
    // The (3, 0, 3) offset puts each controller halfway between four boxes, which lie 6 apart.
    // With no controllers, walkers stays empty and the step loop below only updates the world.
    for (int i = 0; withControllers && i < kControllers; ++i) {
        TController* c = CreateController(1.8f, 0.4f, 0.5f, 45);
        c->SetPosition(On(height, GridPoint(i, 6, 0).Plus({3, 0, 3})));
        c->SetCollisionType(1);
        SetBodyMass(c, 1);
        walkers.push_back(c);
    }
    float angle = 0;
    for (auto _ : state) {
        for (int s = 0; s < kSteps; ++s) {
            // 3 per step, or 180 over the 60 steps of one iteration.
            angle += 3;
            for (TController* c : walkers)
                UpdateController(c, angle, 3, 0, 0, 10);
            UpdateWorld(1);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
    // The rate is kSteps × iterations per second; kInvert turns it into seconds per step.
    state.counters["per_step"] = benchmark::Counter(
        kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    FreeWorld(world);
}

void BM_WorldWithControllers(benchmark::State& state) {
    Walk(state, Ground::Floor, true);
}
BENCHMARK(BM_WorldWithControllers)->Unit(benchmark::kMillisecond);

void BM_WorldWithoutControllers(benchmark::State& state) {
    Walk(state, Ground::Floor, false);
}
BENCHMARK(BM_WorldWithoutControllers)->Unit(benchmark::kMillisecond);

void BM_TerrainWithControllers(benchmark::State& state) {
    Walk(state, Ground::Terrain, true);
}
BENCHMARK(BM_TerrainWithControllers)->Unit(benchmark::kMillisecond);

void BM_TerrainWithoutControllers(benchmark::State& state) {
    Walk(state, Ground::Terrain, false);
}
BENCHMARK(BM_TerrainWithoutControllers)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return vantor_bench::RunWithRatios(
        argc, argv,
        {{"BM_WorldWithControllers", "BM_WorldWithoutControllers", 0, false, true},
         {"BM_TerrainWithControllers", "BM_TerrainWithoutControllers", 0, false, true}});
}
