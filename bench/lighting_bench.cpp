// One frame of a small lit scene: a floor, 25 boxes, a sun with cascaded
// shadows, two point lights and a spot light, rendered into a 256x256
// G-buffer and lit into a light buffer (RenderWorld + RenderLights). Needs a
// display (xvfb-run).
// Reported: wall time with glFinish, and the main thread's CPU time.
#include "vantor.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

using namespace vantor;

namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct TLitScene {
    TLitScene() {
        world = CreateWorld();
        gbuffer = CreateBuffer(256, 256, BUFFER_DEPTH | BUFFER_COLOR0 | BUFFER_COLOR1);
        lightbuffer = CreateBuffer(256, 256, BUFFER_DEPTH | BUFFER_COLOR0);
        TCamera* camera = CreateCamera();
        PositionEntity(camera, {0, 8, -12});
        AlignToVector(camera, {0, -0.6f, 1});
        TMesh* floor = CreatePlane();
        ScaleEntity(floor, {20, 1, 20});
        for (int n = 0; n < 25; ++n) {
            TMesh* box = CreateCube();
            PositionEntity(box, {-8.0f + 4 * float(n % 5), 0.5f, -8.0f + 4 * float(n / 5)});
        }
        TDirectionalLight* sun = CreateDirectionalLight();
        AlignToVector(sun, {0.4f, -1, 0.3f});
        for (float x : {-4.0f, 4.0f}) {
            TPointLight* point = CreatePointLight(6);
            PositionEntity(point, {x, 2, 0});
        }
        TSpotLight* spot = CreateSpotLight(12);
        PositionEntity(spot, {0, 6, -4});
        AlignToVector(spot, {0, -1, 0.5f});
    }
    void Frame() {
        SetBuffer(gbuffer);
        RenderWorld();
        SetBuffer(lightbuffer);
        RenderLights(gbuffer);
    }
    TWorld* world;
    Ref<TBuffer> gbuffer, lightbuffer;
};

void BM_LitFrame(benchmark::State& state) {
    static TLitScene scene;
    scene.Frame(); // shadow maps and programs made before timing
    double cpu = 0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        scene.Frame();
        cpu += ThreadCpuSeconds() - start;
        glFinish();
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["shadows"] = scene.world->ShadowsDrawn;
}

BENCHMARK(BM_LitFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("VANTOR_NO_MSGBOX", "1", 0);
    InitializeEngine();
    if (!Graphics(256, 256)) return 1;
    EnsureRenderCapabilities();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
