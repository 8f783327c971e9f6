// The world update with the octree kept current while 10 % of the root
// entities move each frame, and an octree box query.

#include "vantor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

using namespace vantor;

namespace {

// A renderable entity with a unit box, as a mesh would be.
class TBox : public TEntity {
  public:
    TBox() {
        TAABB b;
        b.x0 = b.y0 = b.z0 = -0.5f;
        b.x1 = b.y1 = b.z1 = 0.5f;
        localaabb = b.Update();
        UpdateAABB();
        IncrementRenderableEntities(1);
    }
    TEntity* Copy(int) override { return nullptr; }
};

struct Scene {
    explicit Scene(int count) {
        setenv("ALSOFT_DRIVERS", "null", 0);
        world = CreateWorld();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> coord(-1000, 1000);
        for (int i = 0; i < count; ++i) {
            TEntity* e = new TBox();
            PositionEntity(e, {coord(rng), coord(rng), coord(rng)});
            boxes.push_back(e);
        }
        world->UpdateOctree();
    }
    ~Scene() { FreeWorld(world); }

    TWorld* world = nullptr;
    std::vector<TEntity*> boxes;
};

void BM_UpdateWorldTenPercentMoving(benchmark::State& state) {
    if (!std::getenv("ALSOFT_DRIVERS")) setenv("ALSOFT_DRIVERS", "null", 0);
    Scene scene(static_cast<int>(state.range(0)));
    if (!scene.world) {
        state.SkipWithError("no world");
        return;
    }
    const size_t n = scene.boxes.size(), moving = n / 10;
    size_t next = 0;
    float t = 0;
    for (auto _ : state) {
        t += 1;
        for (size_t m = 0; m < moving; ++m, next = (next + 1) % n) {
            TEntity* e = scene.boxes[next];
            const TVec3 p = e->position;
            e->SetPosition({p.x + std::sin(t), p.y, p.z + std::cos(t)});
        }
        UpdateWorld(1);
        scene.world->UpdateOctree();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_UpdateWorldTenPercentMoving)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OctreeBoxQueryOnePercent(benchmark::State& state) {
    Scene scene(100000);
    if (!scene.world) {
        state.SkipWithError("no world");
        return;
    }
    // A cube holding 1 % of the volume the entities fill.
    const float half = 1000 * std::cbrt(0.01f);
    TAABB box;
    box.x0 = box.y0 = box.z0 = 200 - half;
    box.x1 = box.y1 = box.z1 = 200 + half;
    box.Update();
    int found = 0;
    for (auto _ : state) {
        found = 0;
        scene.world->octree->ForEachEntityInAABBDo(
            box, [](TEntity*, void* data) { ++*static_cast<int*>(data); }, &found);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_OctreeBoxQueryOnePercent)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
