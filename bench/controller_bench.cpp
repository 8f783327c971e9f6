// UpdateWorld with 100 controllers walking in circles on a floor among 100
// boxes, beside the same world without the controllers: what the
// controllers add to a step.
#include "ratio_reporter.h"

#include "vantor.h"

namespace {

using namespace vantor;

constexpr int kControllers = 100;
constexpr int kBoxes = 100;
// One second per iteration.
constexpr int kSteps = 60;

void StartEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    setenv("ALSOFT_DRIVERS", "null", 0);
    LogEnabled = 0;
    InitializeEngine();
}

TVec3 GridPoint(int i, float spacing, float y) {
    return {float(i % 10) * spacing - 4.5f * spacing, y, float(i / 10) * spacing - 4.5f * spacing};
}

void Walk(benchmark::State& state, bool withControllers) {
    StartEngine();
    TWorld* world = CreateWorld();
    Collisions(1, 1, 1);
    TBody* floor = CreateBodyBox(200, 1, 200);
    floor->SetPositionf(0, -0.5f, 0);
    floor->SetCollisionType(1);
    Ref<TShape> box = CreateBoxShape(1, 1, 1);
    for (int i = 0; i < kBoxes; ++i) {
        TBody* b = CreateBodyFromShape(box);
        b->SetPosition(GridPoint(i, 6, 0.5f));
        b->SetCollisionType(1);
        b->SetMass(1);
    }
    std::vector<TController*> walkers;
    for (int i = 0; withControllers && i < kControllers; ++i) {
        TController* c = CreateController(1.8f, 0.4f, 0.5f, 45);
        c->SetPosition(GridPoint(i, 6, 0).Plus({3, 0, 3}));
        c->SetCollisionType(1);
        SetBodyMass(c, 1);
        walkers.push_back(c);
    }
    float angle = 0;
    for (auto _ : state) {
        for (int s = 0; s < kSteps; ++s) {
            angle += 3;
            for (TController* c : walkers)
                UpdateController(c, angle, 3, 0, 0, 10);
            UpdateWorld(1);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
    FreeWorld(world);
}

void BM_WorldWithControllers(benchmark::State& state) {
    Walk(state, true);
}
BENCHMARK(BM_WorldWithControllers)->Unit(benchmark::kMillisecond);

void BM_WorldWithoutControllers(benchmark::State& state) {
    Walk(state, false);
}
BENCHMARK(BM_WorldWithoutControllers)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return vantor_bench::RunWithRatios(
        argc, argv, {{"BM_WorldWithControllers", "BM_WorldWithoutControllers", 0, false, true}});
}
