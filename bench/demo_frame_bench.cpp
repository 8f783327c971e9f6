// One frame of the demo at 1920x1200: character, camera, both worlds, the
// lighting pass, the head-up display and the flip. Needs a display (run it
// under xvfb-run -s "-screen 0 1920x1200x24") and the generated data folder
// beside the executable's folder.
//
// Reported: wall time per frame, the main thread's CPU time (engine work and
// command submission) and the rest, spent waiting for the GL (on llvmpipe the
// rasterizer threads), plus the frame rate.
#include "entry.h"
#include "main_loop.h"

#include "vantor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {

class TNoKeys : public tamblor::TKeyQuery {
  public:
    int KeyHit(int) override { return 0; }
    int KeyDown(int) override { return 0; }
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_DemoFrame(benchmark::State& state) {
    static const bool built = [] {
        vantor::ChangeDir(vantor::ExecutableDir());
        tamblor::BuildDemo();
        return true;
    }();
    benchmark::DoNotOptimize(built);
    TNoKeys keys;
    for (int i = 0; i < 5; ++i) // shader compiles and first shadow maps
        tamblor::RunFrame(keys);
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double c0 = ThreadCpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        tamblor::RunFrame(keys);
        const double w =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        cpu += ThreadCpuSeconds() - c0;
        wall += w;
        state.SetIterationTime(w);
    }
    const double frames = double(state.iterations());
    state.counters["cpu_ms"] = 1000 * cpu / frames;
    state.counters["gl_wait_ms"] = 1000 * (wall - cpu) / frames;
    state.counters["fps"] = frames / wall;
}
BENCHMARK(BM_DemoFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv) {
    // A machine without a sound card would stop at the audio message box.
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("VANTOR_NO_MSGBOX", "1", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
