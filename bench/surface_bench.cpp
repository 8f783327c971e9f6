// Building a 65,000-vertex surface and uploading it to GL buffers.
#include "geometry/mesh_api.h"
#include "platform/graphics.h"
#include "render/surface_draw.h"
#include "startup/engine_startup.h"
#include "scene/world_api.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vantor;

constexpr int kSide = 255; // 255 × 255 = 65,025 vertices

// A flat grid in the y = 0 plane with upward normals; dividing by 254 takes the UVs from 0 to
// exactly 1 across the 255 columns.
Ref<TSurface> BuildGrid() {
    Ref<TSurface> s = CreateSurface(nullptr);
    for (int z = 0; z < kSide; ++z)
        for (int x = 0; x < kSide; ++x)
            s->AddVertex2(float(x), 0, float(z), 0, 1, 0, x / 254.f, z / 254.f);
    for (int z = 0; z + 1 < kSide; ++z)
        for (int x = 0; x + 1 < kSide; ++x) {
            // Each of the 254 × 254 cells gives two triangles, 129,032 in all, from its corner i
            // and the vertices one row (kSide) and one column on.
            const int i = z * kSide + x;
            s->AddTriangle(i, i + kSide, i + 1);
            s->AddTriangle(i + 1, i + kSide, i + kSide + 1);
        }
    return s;
}

void BM_BuildSurface(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildGrid().get());
}
BENCHMARK(BM_BuildSurface)->Unit(benchmark::kMillisecond);

void BM_UploadSurface(benchmark::State& state) {
    // The grid is built before the loop, so only the upload is timed.
    Ref<TSurface> s = BuildGrid();
    if (!HasGLContext()) state.SkipWithError("no GL context");
    for (auto _ : state) {
        s->Lock();
        UploadSurface(*s);
    }
    s->Unlock();
}
BENCHMARK(BM_UploadSurface)->Unit(benchmark::kMillisecond);

// The same surface is recomputed each iteration, so every pass does the same work.
void BM_UpdateNormalsAndTangents(benchmark::State& state) {
    Ref<TSurface> s = BuildGrid();
    for (auto _ : state) {
        s->UpdateNormals(1);
        s->UpdateTangentsAndBinormals();
    }
}
BENCHMARK(BM_UpdateNormalsAndTangents)->Unit(benchmark::kMillisecond);

} // namespace

// The engine is started and a 64 × 64 display opened first so that a GL context can exist when the
// upload runs.
int main(int argc, char** argv) {
    vantor::InitializeEngine();
    vantor::Graphics(64, 64);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
