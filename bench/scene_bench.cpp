// The world update with the octree kept current while 10 % of the root
// entities move each frame, and an octree box query; beside them, their
// reference in the same run: a flat grid of (box, pointer) records answering
// the same query with the same hits and moving the same entities, with the
// ratios engine / reference printed after the runs.

#include "ratio_reporter.h"
#include "vantor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

// The reference: a uniform grid of cells over the world's cube, each a flat
// array of (box, pointer) records; an item lives in the cell of its box's
// centre, and a query widens its box by the largest half extent.
class TGrid {
  public:
    struct Record {
        float x0, y0, z0, x1, y1, z1;
        TEntity* entity;
    };
    struct Cell {
        std::vector<Record> records;
        std::vector<int> items; // beside the records: the queries never read them
    };
    struct Where {
        int cell = -1, slot = -1;
    };

    TGrid(float size, int cells) : half_(size / 2), cells_(cells), width_(size / cells) {
        grid_.resize(static_cast<size_t>(cells) * cells * cells);
    }
    // Items are numbered by the caller, from 0.
    void Place(int item, TEntity* e, const TAABB& b, float halfExtent) {
        if (item >= static_cast<int>(places_.size())) places_.resize(item + 1);
        reach_ = std::max(reach_, halfExtent);
        const int cell = CellOf(b.cx, b.cy, b.cz);
        Where& p = places_[item];
        if (p.cell == cell) {
            Record& r = grid_[cell].records[p.slot];
            r.x0 = b.x0, r.y0 = b.y0, r.z0 = b.z0, r.x1 = b.x1, r.y1 = b.y1, r.z1 = b.z1;
            return;
        }
        if (p.cell >= 0) {
            Cell& from = grid_[p.cell];
            from.records[p.slot] = from.records.back();
            from.items[p.slot] = from.items.back();
            from.records.pop_back();
            from.items.pop_back();
            if (p.slot < static_cast<int>(from.items.size()))
                places_[from.items[p.slot]].slot = p.slot;
        }
        Cell& to = grid_[cell];
        p.cell = cell, p.slot = static_cast<int>(to.records.size());
        to.records.push_back({b.x0, b.y0, b.z0, b.x1, b.y1, b.z1, e});
        to.items.push_back(item);
    }
    template <class F> void Query(const TAABB& b, F&& f) const {
        const int i0 = Axis(b.x0 - reach_), i1 = Axis(b.x1 + reach_);
        const int j0 = Axis(b.y0 - reach_), j1 = Axis(b.y1 + reach_);
        const int k0 = Axis(b.z0 - reach_), k1 = Axis(b.z1 + reach_);
        for (int i = i0; i <= i1; ++i)
            for (int j = j0; j <= j1; ++j)
                for (int k = k0; k <= k1; ++k)
                    for (const Record& r : grid_[(i * cells_ + j) * cells_ + k].records)
                        if (r.x0 <= b.x1 && r.x1 >= b.x0 && r.y0 <= b.y1 && r.y1 >= b.y0 &&
                            r.z0 <= b.z1 && r.z1 >= b.z0)
                            f(r.entity);
    }

  private:
    int Axis(float v) const {
        return std::clamp(static_cast<int>((v + half_) / width_), 0, cells_ - 1);
    }
    int CellOf(float x, float y, float z) const {
        return (Axis(x) * cells_ + Axis(y)) * cells_ + Axis(z);
    }

    float half_;
    int cells_;
    float width_;
    float reach_ = 0;
    std::vector<Cell> grid_;
    std::vector<Where> places_;
};

// The grid of the scene's entities, by their recursive boxes.
TGrid GridOf(const Scene& scene) {
    TGrid grid(2048, 32);
    for (size_t n = 0; n < scene.boxes.size(); ++n) {
        const TAABB& b = scene.boxes[n]->recursiveaabb;
        grid.Place(static_cast<int>(n), scene.boxes[n], b, std::max({b.w, b.h, b.d}) / 2);
    }
    return grid;
}

// A cube holding 1 % of the volume the entities fill.
TAABB OnePercentBox() {
    const float half = 1000 * std::cbrt(0.01f);
    TAABB box;
    box.x0 = box.y0 = box.z0 = 200 - half;
    box.x1 = box.y1 = box.z1 = 200 + half;
    return box.Update();
}

// The scene of 100,000 entities, made once: the pairs compare on the same
// one. Left to the process's end, as the engine's own statics are.
Scene& Shared() {
    static Scene* scene = new Scene(100000);
    return *scene;
}

// The box of entity e moved by a small step that depends on t.
TAABB Stepped(const TEntity* e, float t) {
    TAABB b = e->recursiveaabb;
    const float dx = std::sin(t) * 0.5f, dz = std::cos(t) * 0.5f;
    b.x0 += dx, b.x1 += dx, b.z0 += dz, b.z1 += dz;
    return b.Update();
}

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
    Scene& scene = Shared();
    if (!scene.world) {
        state.SkipWithError("no world");
        return;
    }
    const TAABB box = OnePercentBox();
    int found = 0;
    for (auto _ : state) {
        found = 0;
        scene.world->octree->ForEachEntityInAABBDo(
            box, [](TEntity*, void* data) { ++*static_cast<int*>(data); }, &found);
        benchmark::DoNotOptimize(found);
    }
    int expected = 0;
    GridOf(scene).Query(box, [&](TEntity*) { ++expected; });
    if (found != expected) state.SkipWithError("the grid finds other hits");
    state.counters["found"] = found;
}
BENCHMARK(BM_OctreeBoxQueryOnePercent)->Unit(benchmark::kMicrosecond);

void BM_GridBoxQueryOnePercent(benchmark::State& state) {
    Scene& scene = Shared();
    if (!scene.world) {
        state.SkipWithError("no world");
        return;
    }
    const TGrid grid = GridOf(scene);
    const TAABB box = OnePercentBox();
    int found = 0;
    for (auto _ : state) {
        found = 0;
        grid.Query(box, [&](TEntity*) { ++found; });
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_GridBoxQueryOnePercent)->Unit(benchmark::kMicrosecond);

// One entity's move as the octree takes it when the world brings it up to
// date: its new recursive box, then its re-placing. Entities in turn, so
// that caches see what a frame of moves sees.
void BM_OctreeMoveOne(benchmark::State& state) {
    Scene& scene = Shared();
    if (!scene.world) {
        state.SkipWithError("no world");
        return;
    }
    size_t next = 0;
    float t = 0;
    for (auto _ : state) {
        TEntity* e = scene.boxes[next];
        e->recursiveaabb = Stepped(e, t += 0.37f);
        scene.world->octree->InsertEntity(e);
        next = (next + 1) % scene.boxes.size();
    }
}
BENCHMARK(BM_OctreeMoveOne)->Unit(benchmark::kNanosecond);

void BM_GridMoveOne(benchmark::State& state) {
    Scene& scene = Shared();
    if (!scene.world) {
        state.SkipWithError("no world");
        return;
    }
    TGrid grid = GridOf(scene);
    // Boxes kept apart from the entities, so that the octree's stay as they are.
    std::vector<TAABB> boxes;
    for (TEntity* e : scene.boxes)
        boxes.push_back(e->recursiveaabb);
    size_t next = 0;
    float t = 0;
    for (auto _ : state) {
        TAABB& b = boxes[next];
        const float dx = std::sin(t += 0.37f) * 0.5f, dz = std::cos(t) * 0.5f;
        b.x0 += dx, b.x1 += dx, b.z0 += dz, b.z1 += dz;
        b.Update();
        grid.Place(static_cast<int>(next), scene.boxes[next], b, 0.5f);
        next = (next + 1) % boxes.size();
    }
}
BENCHMARK(BM_GridMoveOne)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv) {
    return vantor_bench::RunWithRatios(
        argc, argv,
        {{"BM_OctreeBoxQueryOnePercent", "BM_GridBoxQueryOnePercent", 2, false, true},
         {"BM_OctreeMoveOne", "BM_GridMoveOne", 0, false, true}});
}
