// Physics step and query costs on a pile of spheres over a ground box.
#include "physics/physics_body.h"
#include "physics/physics_shape.h"
#include "physics/physics_world.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace vantor;

struct Pile {
    explicit Pile(int count) {
        // The first body is the ground box, with no mass set, centred at y = -0.5.
        bodies.push_back(
            std::make_unique<TPhysicsBody>(world, TPhysicsShape::CreateBox(200, 1, 200)));
        bodies.back()->SetMatrix(TMat4::FromTranslation({0, -0.5f, 0}));
        auto ball = TPhysicsShape::CreateSphere(0.5f);
        for (int i = 0; i < count; ++i) {
            bodies.push_back(std::make_unique<TPhysicsBody>(world, ball));
            bodies.back()->SetMass(1);
            // Spheres fill a 20 by 20 grid 1.5 apart, with a new layer 1.5 higher every 400:
            // sphere 401 starts at (1.5, 2.5, 0).
            bodies.back()->SetMatrix(TMat4::FromTranslation(
                {float(i % 20) * 1.5f, 1 + float(i / 400) * 1.5f, float(i / 20 % 20) * 1.5f}));
        }
    }
    TPhysicsWorld world{2048};
    // Declared after world, so the bodies are destroyed before the world they were made in.
    std::vector<std::unique_ptr<TPhysicsBody>> bodies;
};

void BM_StepFallingPile(benchmark::State& state) {
    Pile pile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The pile is not reset between iterations, so each step continues from the state the last
        // one left.
        pile.world.ClearActiveBodies();
        pile.world.Step();
        benchmark::DoNotOptimize(pile.world.ActiveBodies().size());
    }
}
// 1000 spheres make three layers: two full ones and one of 200.
BENCHMARK(BM_StepFallingPile)->Arg(100)->Arg(1000);

void BM_RayCastIntoPile(benchmark::State& state) {
    Pile pile(1000);
    TPhysicsHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(pile.world.RayCast({5, 50, 5}, {5, -5, 5}, &hit));
}
BENCHMARK(BM_RayCastIntoPile);

} // namespace

BENCHMARK_MAIN();
