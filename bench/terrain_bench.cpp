// The terrain's per-frame CPU cost: the sector walk that queues the sectors
// a camera sees by patch level, nearest first, with their instance offsets,
// for 1024² and 4096² terrains seen whole from a corner (the worst case; the
// cost to keep under 1 ms at 1024²). Beside it the reference: a bare loop
// over a flat array of sector centres that only computes each level and
// appends the offsets, the least any walk must do; the ratio shows what the
// box checks, the hidden-tile skip and the ordering cost on top.

#include "ratio_reporter.h"
#include "vantor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

using namespace vantor;

namespace {

TTerrain* Shared(int resolution) {
    static std::map<int, TTerrain*> terrains;
    TTerrain*& t = terrains[resolution];
    if (!t) {
        setenv("ALSOFT_DRIVERS", "null", 0);
        InitializeEngine();
        if (!CurrentWorld()) CreateWorld();
        t = CreateTerrain(resolution);
        t->LODDistance = 150;
    }
    return t;
}

TAABB Everything() {
    TAABB b;
    b.x0 = b.z0 = -1e6f, b.x1 = b.z1 = 1e6f, b.y0 = -1e6f, b.y1 = 1e6f;
    return b.Update();
}

void BM_TerrainSectorWalk(benchmark::State& state) {
    TTerrain* t = Shared(static_cast<int>(state.range(0)));
    const TVec3 eye{-t->size / 2 + 10, 50, -t->size / 2 + 10};
    const TAABB view = Everything();
    TTerrainBatch batch;
    int frame = 0;
    for (auto _ : state) {
        DetermineVisibleSectors(*t, eye, view, ++frame, batch);
        benchmark::DoNotOptimize(batch.levels[0].data());
    }
    state.counters["sectors"] = batch.Count();
}
BENCHMARK(BM_TerrainSectorWalk)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

void BM_FlatSectorLoop(benchmark::State& state) {
    TTerrain* t = Shared(static_cast<int>(state.range(0)));
    const TVec3 eye{-t->size / 2 + 10, 50, -t->size / 2 + 10};
    std::vector<TVec3> centres;
    for (const TSector& s : t->sector)
        centres.push_back({s.aabb.cx, s.aabb.cy, s.aabb.cz});
    std::vector<float> offsets[5];
    const float step = t->LODDistance * t->meterspertile;
    for (auto _ : state) {
        for (auto& o : offsets)
            o.clear();
        for (const TVec3& c : centres) {
            const int n = static_cast<int>(std::min(eye.DistanceTo(c) / step, 4.0f));
            offsets[n].insert(offsets[n].end(), {c.x, c.z});
        }
        benchmark::DoNotOptimize(offsets[0].data());
    }
}
BENCHMARK(BM_FlatSectorLoop)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return vantor_bench::RunWithRatios(
        argc, argv,
        {{"BM_TerrainSectorWalk/1024", "BM_FlatSectorLoop/1024", 0, false, true},
         {"BM_TerrainSectorWalk/4096", "BM_FlatSectorLoop/4096", 0, false, true}});
}
