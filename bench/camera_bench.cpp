// The CPU side of one camera pass: the octree visibility walk, the culling
// rule and batch building for 10,000 visible instances, with GL calls
// switched off by the null draw mode. Run under xvfb-run (setup needs GL).

#include "vantor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace vantor;

namespace {

constexpr int kSide = 100; // kSide² cubes in view

struct TScene {
    explicit TScene(bool shared) {
        world = CreateWorld();
        camera = CreateCamera();
        TMesh* first = CreateCube();
        for (int n = 0; n < kSide * kSide; ++n) {
            TMesh* cube = n == 0   ? first
                          : shared ? static_cast<TMesh*>(CopyEntity(first))
                                   : CreateCube();
            PositionEntity(cube, {-50.0f + n % kSide, -50.0f + n / kSide, 80});
            ScaleEntity(cube, {0.5f, 0.5f, 0.5f});
        }
        SetNullDrawMode(1);
        RenderWorld(1); // octree settled before timing
    }
    ~TScene() {
        SetNullDrawMode(0);
        FreeWorld(world);
    }
    TWorld* world;
    TCamera* camera;
};

void CameraPass(benchmark::State& state, bool shared) {
    TScene scene(shared);
    for (auto _ : state) {
        ResetBatchDrawCalls();
        RenderWorld(1);
    }
    state.counters["drawn"] = scene.world->stats_entitiesdrawn;
    state.counters["batches"] = scene.world->BatchesDrawn;
    state.counters["drawcalls"] = BatchDrawCalls();
}

void BM_CameraPassOneMesh(benchmark::State& state) {
    CameraPass(state, true);
}
void BM_CameraPassDistinctMeshes(benchmark::State& state) {
    CameraPass(state, false);
}

BENCHMARK(BM_CameraPassOneMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraPassDistinctMeshes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("VANTOR_NO_MSGBOX", "1", 0);
    InitializeEngine();
    if (!Graphics(64, 64)) return 1;
    EnsureRenderCapabilities();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
