// Vegetation's per-frame CPU cost: 100,000 instances over a 1024² terrain
// (grass near the camera only, trees out to 900 m with billboards beyond
// their meshes), a camera on the ground looking across it. The engine's
// frame is the camera pass's tree walk that rejects nodes by view distance
// and frustum and fills the level-of-detail batches, then the batches and
// billboard queues drawn with GL calls skipped (target: 3 ms, at most 500
// draw calls). Beside it the reference: a brute-force frustum and distance
// test of every instance that copies the visible matrices into one array.

#include "headless_engine.h"
#include "ratio_reporter.h"
#include "vantor.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace vantor;

namespace {

constexpr int kGrass = 80000, kTrees = 20000;

struct TScene {
    TScene() {
        vantor::bench::StartEngine();
        world = CreateWorld();
        terrain = CreateTerrain(1024);
        cube = CreateCube();
        HideEntity(cube);
        Layer(0, 3, 15, 60, 0);
        Layer(1, 3, 40, 900, 1);
        // A fixed scatter: a multiplicative hash spreads the instances evenly.
        auto place = [&](int i, int layer, float scale) {
            TMat4 m = TMat4::FromUniformScale(scale);
            m.tx = float((i * 7919u) % 2039u) - 1019.5f;
            m.tz = float((i * 104729u) % 2029u) - 1014.5f;
            terrain->quadtree->AddInstance(m, layer, 0);
        };
        for (int i = 0; i < kGrass; ++i)
            place(i, 0, 0.3f);
        for (int i = 0; i < kTrees; ++i)
            place(i + kGrass, 1, 4);
        camera = CreateCamera();
        CameraRange(camera, 0.1f, 1200);
        PositionEntity(camera, {0, 2, 0});
        RotateEntity(camera, {5, 30, 0});
        // Counted as llvmpipe draws: instanced, 32 instances a call.
        SetNullDrawMode(1);
        InstancingSupported = 1;
        MaxPassSize = 32;
    }
    void Layer(int l, int levels, float lodDistance, float viewrange, int billboards) {
        TVegetationLayer& layer = terrain->quadtree->layer[l];
        layer.vegetationobject.assign(levels, {cube->surfaces});
        layer.lodcount = levels;
        layer.lodDistance = lodDistance;
        layer.viewrange = viewrange;
        layer.usebillboards = billboards;
        layer.aabb = *cube->localaabb;
    }
    TWorld* world = nullptr;
    TTerrain* terrain = nullptr;
    TMesh* cube = nullptr;
    TCamera* camera = nullptr;
};

TScene& Scene() {
    static TScene scene;
    return scene;
}

void BM_VegetationFrame(benchmark::State& state) {
    TScene& s = Scene();
    for (auto _ : state)
        RenderWorld(kRenderMaskVegetation);
    const TVegetationStatistics stats = VegetationStatistics(*s.world);
    state.counters["instances"] = stats.instancesdrawn;
    state.counters["drawcalls"] = stats.drawcalls + stats.billboardsdrawn;
    state.counters["billboardquads"] = stats.billboardquads;
}
BENCHMARK(BM_VegetationFrame)->Unit(benchmark::kMillisecond);

// The camera pass without vegetation (meshes only, and the one mesh is
// hidden): what BM_VegetationFrame spends around the walk.
void BM_EmptyFrame(benchmark::State& state) {
    Scene();
    for (auto _ : state)
        RenderWorld(CLASS_MESH);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_BruteForceFrustum(benchmark::State& state) {
    TScene& s = Scene();
    RenderWorld(kRenderMaskVegetation); // the camera's frustum for this view
    std::vector<TVec3> centres;
    std::vector<float> radii, ranges, matrices;
    for (int l = 0; l < 2; ++l)
        for (const TMat4& m : s.terrain->quadtree->Instances(l)) {
            centres.push_back({m.tx, m.ty + m.J().Length(), m.tz});
            radii.push_back(m.J().Length() * 1.8f);
            ranges.push_back(s.terrain->quadtree->layer[l].viewrange);
            matrices.insert(matrices.end(), m.Pointer(), m.Pointer() + 16);
        }
    const TVec3 eye = EntityPosition(s.camera, 1);
    std::vector<float> visible;
    visible.reserve(matrices.size());
    for (auto _ : state) {
        visible.clear();
        for (size_t i = 0; i < centres.size(); ++i) {
            if (PointDistance(centres[i], eye) > ranges[i]) continue;
            if (s.camera->CullsPoint(centres[i], radii[i])) continue;
            visible.insert(visible.end(), &matrices[i * 16], &matrices[i * 16 + 16]);
        }
        benchmark::DoNotOptimize(visible.data());
    }
    state.counters["visible"] = double(visible.size() / 16);
}
BENCHMARK(BM_BruteForceFrustum)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return vantor_bench::RunWithRatios(
        argc, argv, {{"BM_VegetationFrame", "BM_BruteForceFrustum", 0, false, true}});
}
