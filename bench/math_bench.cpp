// The engine's hot maths beside glm's equivalents, in the same run.
#define GLM_ENABLE_EXPERIMENTAL
#include "math/math.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <vector>

namespace {

using namespace vantor;

// Points transformed per iteration; the transform benchmarks report this many items per iteration,
// so their rate reads as points per second.
constexpr int kPoints = 1024;

// A translated, rotated and non-uniformly scaled matrix that varies with seed: seed 1 gives
// rotation vector {11, 19, 32} and translation {1, 2, -3}, and every seed gets scale {1, 2, 0.5}.
TMat4 SampleMatrix(float seed) {
    TVec3 e{10 + seed, 20 - seed, 30 + 2 * seed};
    return TMat4::FromTransRotScale({seed, 2, -3}, e.ToQuat(), {1, 2, 0.5f});
}

// glm::make_mat4 copies the 16 floats starting at Pointer() into glm's column-major matrix, so
// both libraries work on the same numbers.
glm::mat4 ToGlm(const TMat4& m) {
    return glm::make_mat4(m.Pointer());
}

// Inputs pass through DoNotOptimize on every iteration so the compiler cannot treat them as
// constants and hoist the product out of the loop. The result passes through it so the product is
// not discarded.
void MatrixProduct(benchmark::State& state) {
    TMat4 a = SampleMatrix(1), b = SampleMatrix(2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        TMat4 r = a.Times(b);
        benchmark::DoNotOptimize(r);
    }
}

void GlmMatrixProduct(benchmark::State& state) {
    glm::mat4 a = ToGlm(SampleMatrix(1)), b = ToGlm(SampleMatrix(2));
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        glm::mat4 r = a * b;
        benchmark::DoNotOptimize(r);
    }
}

void QuatSlerp(benchmark::State& state) {
    TVec3 e1{10, 20, 30}, e2{-50, 100, 5};
    TQuat a = e1.ToQuat(), b = e2.ToQuat();
    float t = 0.3f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(t);
        TQuat r = a.Slerp(b, t);
        benchmark::DoNotOptimize(r);
    }
}

void GlmQuatSlerp(benchmark::State& state) {
    TVec3 e1{10, 20, 30}, e2{-50, 100, 5};
    const TQuat q1 = e1.ToQuat(), q2 = e2.ToQuat();
    // glm::quat's constructor takes w first, so the engine's components are reordered to give the
    // same two rotations.
    glm::quat a(q1.w, q1.x, q1.y, q1.z), b(q2.w, q2.x, q2.y, q2.z);
    float t = 0.3f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(t);
        glm::quat r = glm::slerp(a, b, t);
        benchmark::DoNotOptimize(r);
    }
}

// Rotation vector → quaternion → matrix, as entities build their matrices.
void EulerToMatrix(benchmark::State& state) {
    TVec3 e{30, 40, 50};
    for (auto _ : state) {
        benchmark::DoNotOptimize(e);
        TVec3 v = e;
        TMat4 r = TMat4::FromRotation(v.ToQuat());
        benchmark::DoNotOptimize(r);
    }
}

void GlmEulerToMatrix(benchmark::State& state) {
    // The same three numbers as the engine's, converted to radians once, outside the timed loop.
    glm::vec3 e = glm::radians(glm::vec3(30, 40, 50));
    for (auto _ : state) {
        benchmark::DoNotOptimize(e);
        glm::mat4 r = glm::mat4_cast(glm::quat(e));
        benchmark::DoNotOptimize(r);
    }
}

void YawPitchRollMatrix(benchmark::State& state) {
    float yaw = 40, pitch = 30, roll = 50;
    for (auto _ : state) {
        benchmark::DoNotOptimize(yaw);
        benchmark::DoNotOptimize(pitch);
        benchmark::DoNotOptimize(roll);
        TMat4 r = TMat4::FromYawPitchRoll(yaw, pitch, roll);
        benchmark::DoNotOptimize(r);
    }
}

void GlmYawPitchRollMatrix(benchmark::State& state) {
    // The glm inputs are converted to radians before the loop, and yaw is passed as -40 where the
    // engine is given 40.
    float yaw = glm::radians(-40.f), pitch = glm::radians(30.f), roll = glm::radians(50.f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(yaw);
        benchmark::DoNotOptimize(pitch);
        benchmark::DoNotOptimize(roll);
        glm::mat4 r = glm::eulerAngleYXZ(yaw, pitch, roll);
        benchmark::DoNotOptimize(r);
    }
}

void TransformPoints(benchmark::State& state) {
    const TMat4 m = SampleMatrix(1);
    std::vector<TVec3> in(kPoints), out(kPoints);
    for (int i = 0; i < kPoints; ++i)
        in[i] = {float(i), float(i % 7), float(-i)};
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i)
            out[i] = m.TimesPoint(in[i]);
        // DoNotOptimize on the buffer and ClobberMemory make the stores to out count as observed,
        // so the whole loop of transforms is kept.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void GlmTransformPoints(benchmark::State& state) {
    const glm::mat4 m = ToGlm(SampleMatrix(1));
    std::vector<glm::vec3> in(kPoints), out(kPoints);
    for (int i = 0; i < kPoints; ++i)
        in[i] = {float(i), float(i % 7), float(-i)};
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i)
            out[i] = glm::vec3(m * glm::vec4(in[i], 1));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// Each engine benchmark is registered beside its glm counterpart, so each pair runs back to back
// in the same process.
BENCHMARK(MatrixProduct);
BENCHMARK(GlmMatrixProduct);
BENCHMARK(QuatSlerp);
BENCHMARK(GlmQuatSlerp);
BENCHMARK(EulerToMatrix);
BENCHMARK(GlmEulerToMatrix);
BENCHMARK(YawPitchRollMatrix);
BENCHMARK(GlmYawPitchRollMatrix);
BENCHMARK(TransformPoints);
BENCHMARK(GlmTransformPoints);

} // namespace

// BENCHMARK_MAIN supplies main, which parses the benchmark flags and runs everything registered
// above.
BENCHMARK_MAIN();
