// Posing a crowd: Animate on 1,000 copies of a 60-bone skinned skeleton at a
// fractional frame, every bone blending two keys and writing its skinning
// matrix. Beside it, the same posing written directly with glm over
// contiguous arrays (keys, slerp, local matrix, parent product, skinning
// matrix); the program ends by printing the ratio of the two.
// Targets: at most 1.2× the glm version and 2 ms per crowd frame on one core.

#include "animation/animation.h"
#include "animation/animation_api.h"
#include "animation/bone.h"
#include "vantor.h"

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace vantor;

namespace {

constexpr int kBones = 60;
constexpr int kFrames = 61;
constexpr int kChainLength = 12;
constexpr int kCrowd = 1000;
constexpr float kFrameStep = 0.37f;

// Five chains of twelve bones from a root.
int ParentOf(int bone) {
    return bone == 0 ? -1 : (bone - 1) % kChainLength == 0 ? 0 : bone - 1;
}

// Key f of bone i: a different turn for each.
TQuat KeyRotation(int i, int f) {
    return TVec3{10.0f * std::sin(0.1f * float(f + i)), 5.0f * float(f % 7), 3.0f * float(i % 5)}
        .ToQuat();
}

TMesh* MakeSkeleton() {
    // Any mesh with a surface will do: the bones only need one to write into.
    TMesh* mesh = CreateCube();
    mesh->bonecount = kBones;
    std::vector<TBone*> bones;
    for (int i = 0; i < kBones; ++i) {
        const int parent = ParentOf(i);
        TBone* bone = CreateBone(parent < 0 ? static_cast<TEntity*>(mesh) : bones[size_t(parent)]);
        bone->animMatrixIndex = i;
        PositionEntity(bone, {0, 0.2f, 0});
        bone->originalmatinverse = bone->mat.Inverse();
        auto keys = MakeRef<TSequence>();
        for (int f = 0; f < kFrames; ++f) {
            const TQuat q = KeyRotation(i, f);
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
        frame += kFrameStep;
        for (TEntity* e : crowd)
            Animate(e, frame);
        benchmark::ClobberMemory();
    }
    state.counters["bones/s"] =
        benchmark::Counter(double(state.iterations()) * double(kBones) * double(crowd.size()),
                           benchmark::Counter::kIsRate);
    FreeWorld(world);
}
BENCHMARK(BM_AnimateCrowd)->Arg(1)->Arg(100)->Arg(kCrowd)->Unit(benchmark::kMillisecond);

// The reference: one key table per bone shared by the crowd (as copies share
// them), and per skeleton contiguous local, global and skinning matrices.
struct TGlmCrowd {
    std::vector<float> keys; // [bone][frame][7]
    std::vector<int> parent;
    std::vector<glm::mat4> inverseBind;
    std::vector<glm::mat4> local, global, skin; // [skeleton][bone]

    explicit TGlmCrowd(int skeletons)
        : keys(size_t(kBones) * kFrames * 7), parent(kBones), inverseBind(kBones),
          local(size_t(skeletons) * kBones), global(local.size()), skin(local.size()) {
        for (int i = 0; i < kBones; ++i) {
            parent[size_t(i)] = ParentOf(i);
            const glm::mat4 bind = glm::translate(glm::mat4(1), glm::vec3(0, 0.2f, 0));
            const int p = parent[size_t(i)];
            inverseBind[size_t(i)] =
                glm::inverse(p < 0 ? bind : glm::inverse(inverseBind[size_t(p)]) * bind);
            for (int f = 0; f < kFrames; ++f) {
                const TQuat q = KeyRotation(i, f);
                float* k = &keys[(size_t(i) * kFrames + size_t(f)) * 7];
                for (float v : {0.0f, 0.2f, 0.01f * float(f), q.x, q.y, q.z, q.w})
                    *k++ = v;
            }
        }
    }

    void Pose(float frame) {
        const float cycle = float(kFrames - 1);
        frame = std::fmod(frame, cycle);
        const int a = int(std::floor(frame));
        const int b = (a + 1) % kFrames;
        const float t = frame - float(a);
        const size_t skeletons = local.size() / kBones;
        for (size_t s = 0; s < skeletons; ++s) {
            glm::mat4* l = &local[s * kBones];
            glm::mat4* g = &global[s * kBones];
            glm::mat4* k = &skin[s * kBones];
            for (int i = 0; i < kBones; ++i) {
                const float* ka = &keys[(size_t(i) * kFrames + size_t(a)) * 7];
                const float* kb = &keys[(size_t(i) * kFrames + size_t(b)) * 7];
                const glm::vec3 position =
                    glm::mix(glm::vec3(ka[0], ka[1], ka[2]), glm::vec3(kb[0], kb[1], kb[2]), t);
                const glm::quat rotation = glm::slerp(glm::quat(ka[6], ka[3], ka[4], ka[5]),
                                                      glm::quat(kb[6], kb[3], kb[4], kb[5]), t);
                l[i] = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
                const int p = parent[size_t(i)];
                g[i] = p < 0 ? l[i] : g[p] * l[i];
                k[i] = g[i] * inverseBind[size_t(i)];
            }
        }
    }
};

void BM_GlmReferenceCrowd(benchmark::State& state) {
    TGlmCrowd crowd(int(state.range(0)));
    float frame = 0;
    for (auto _ : state) {
        frame += kFrameStep;
        crowd.Pose(frame);
        benchmark::DoNotOptimize(crowd.skin.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GlmReferenceCrowd)->Arg(kCrowd)->Unit(benchmark::kMillisecond);

// Passes every run on to the console and keeps each one's time per
// iteration (the mean where repetitions are aggregated).
class TRatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Aggregates follow their runs, so a mean overwrites the last run.
        for (const Run& run : runs)
            if (!run.error_occurred &&
                (run.run_type != Run::RT_Aggregate || run.aggregate_name == "mean"))
                times_[run.run_name.str()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        ConsoleReporter::ReportRuns(runs);
    }
    // Real and CPU time; zeros when the benchmark did not run.
    std::pair<double, double> Times(const std::string& name) const {
        const auto found = times_.find(name);
        return found == times_.end() ? std::pair<double, double>{} : found->second;
    }

  private:
    std::map<std::string, std::pair<double, double>> times_;
};

} // namespace

int main(int argc, char** argv) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string size = "/" + std::to_string(kCrowd);
    const auto engine = reporter.Times("BM_AnimateCrowd" + size);
    const auto reference = reporter.Times("BM_GlmReferenceCrowd" + size);
    // On a loaded machine the CPU times compare better than the real ones.
    if (engine.first > 0 && reference.first > 0)
        std::printf("Animate / glm reference: %.2f real (%.3f / %.3f ms), %.2f CPU (%.3f / %.3f "
                    "ms) per %d x %d frame\n",
                    engine.first / reference.first, engine.first, reference.first,
                    engine.second / reference.second, engine.second, reference.second, kCrowd,
                    kBones);
    benchmark::Shutdown();
    return 0;
}
