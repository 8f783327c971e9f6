// Posing a crowd: Animate on 1,000 copies of a 60-bone skinned skeleton at a
// fractional frame, every bone blending two keys and writing its skinning
// matrix. Target: at most 2 ms per crowd frame on one core.

#include "animation/animation.h"
#include "animation/animation_api.h"
#include "animation/bone.h"
#include "vantor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace vantor;

namespace {

constexpr int kBones = 60;
constexpr int kFrames = 61;
constexpr int kChainLength = 12;

// Five chains of twelve bones from a root, each key a different turn.
TMesh* MakeSkeleton() {
    // Any mesh with a surface will do: the bones only need one to write into.
    TMesh* mesh = CreateCube();
    mesh->bonecount = kBones;
    std::vector<TBone*> bones;
    for (int i = 0; i < kBones; ++i) {
        TEntity* parent = i == 0                        ? static_cast<TEntity*>(mesh)
                          : (i - 1) % kChainLength == 0 ? bones[0]
                                                        : bones[i - 1];
        TBone* bone = CreateBone(parent);
        bone->animMatrixIndex = i;
        PositionEntity(bone, {0, 0.2f, 0});
        bone->originalmatinverse = bone->mat.Inverse();
        auto keys = MakeRef<TSequence>();
        for (int f = 0; f < kFrames; ++f) {
            const TQuat q = TVec3{10.0f * std::sin(0.1f * float(f + i)), 5.0f * float(f % 7),
                                  3.0f * float(i % 5)}
                                .ToQuat();
            for (float v : {0.0f, 0.2f, 0.01f * float(f), q.x, q.y, q.z, q.w})
                keys->animkeys.push_back(v);
        }
        AnimationOf(*bone).SetSequence(0, keys);
        bone->animMesh = FindAnimMesh(bone);
        bones.push_back(bone);
    }
    return mesh;
}

void BM_AnimateCrowd(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    TWorld* world = CreateWorld();
    if (!world) {
        state.SkipWithError("no world");
        return;
    }
    std::vector<TEntity*> crowd{MakeSkeleton()};
    while (crowd.size() < static_cast<size_t>(state.range(0)))
        crowd.push_back(CopyEntity(crowd.front(), 1));
    float frame = 0;
    for (auto _ : state) {
        frame += 0.37f;
        for (TEntity* e : crowd)
            Animate(e, frame);
        benchmark::ClobberMemory();
    }
    state.counters["bones/s"] =
        benchmark::Counter(double(state.iterations()) * double(kBones) * double(crowd.size()),
                           benchmark::Counter::kIsRate);
    FreeWorld(world);
}
BENCHMARK(BM_AnimateCrowd)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
