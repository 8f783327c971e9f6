// 10,000 live particles (ten emitters of 1,000) stepped by the world update
// and made ready to draw (corner data and the far-to-near order for one
// camera) each frame; beside them, their reference in the same run: a plain
// struct-of-arrays pool doing the same arithmetic, with the same random
// draws, births and sort, and the ratio engine / reference printed after.

#include "effects/effects_register.h"
#include "effects/emitter_draw.h"
#include "ratio_reporter.h"
#include "vantor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace vantor;

namespace {

constexpr int kEmitters = 10;
constexpr int kPerEmitter = 1000;
// A particle lives while life climbs from 0 to 2,000 by kStep (about 16.67) a step, so about 120
// steps.
constexpr int kLifetime = 2000;
constexpr float kStep = 1000.0f / 60.0f;

void BM_EmitterFrame(benchmark::State& state) {
    // The 0 keeps an existing ALSOFT_DRIVERS; otherwise OpenAL Soft uses its null backend and no
    // sound device opens.
    setenv("ALSOFT_DRIVERS", "null", 0);
    TWorld* world = CreateWorld();
    RegisterEffects();
    TCamera* camera = CreateCamera();
    std::vector<TEmitter*> emitters;
    for (int i = 0; i < kEmitters; ++i) {
        const TVec3 v{0, 2, 0};
        TEmitter* e = CreateEmitter(kPerEmitter, kLifetime, &v);
        // Emitters stand 3 apart on x, from -15 to 12, at z = 30, where the reference pools stand
        // too.
        PositionEntity(e, {float(i * 3 - 15), 0, 30});
        TVec3 spread{1, 0.5f, 1};
        SetEmitterVelocity(e, v, &spread);
        SetEmitterAcceleration(e, {0, -1, 0});
        e->CatchUp();
        emitters.push_back(e);
    }
    std::vector<std::uint32_t> order;
    // Each iteration is one frame: one world update, then every emitter tweened and sorted into
    // the shared order.
    for (auto _ : state) {
        UpdateWorld(1);
        for (TEmitter* e : emitters) {
            e->Tween();
            SortParticles(*e, *camera, order);
            benchmark::DoNotOptimize(order.data());
        }
    }
    FreeWorld(world);
}

// The same pool as plain arrays.
struct TPool {
    // Per particle: three floats each in prev, next and vel; four corners of four floats and four
    // color bytes; twelve texcoords. state is 0 until born and 2 while alive.
    std::vector<float> prev, next, vel, life, alpha, corners, texcoords;
    std::vector<std::uint8_t> state, colors;
    TVec3 origin;
    TAABB box;

    explicit TPool(TVec3 at) : origin(at) {
        const size_t n = kPerEmitter;
        prev.assign(n * 3, 0), next.assign(n * 3, 0), vel.assign(n * 3, 0);
        life.resize(n), alpha.assign(n, 1), state.assign(n, 0);
        corners.assign(n * 16, -1), texcoords.assign(n * 12, 0), colors.assign(n * 16, 255);
        for (size_t i = 0; i < n; ++i) {
            Birth(i);
            // Lives start staggered at 2i - 2000: particle 999, at -2, is born on the first step,
            // and particle 0, at -2000, after about 120.
            life[i] = float(i) * (float(kLifetime) / n) - float(kLifetime);
        }
    }
    void Birth(size_t i) {
        float d[3] = {Rnd(-1, 1), Rnd(-1, 1), Rnd(-1, 1)};
        const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const float s = len > 0 ? Rnd(0, 1) / len : 0;
        const float base[3] = {0, 2, 0}, spread[3] = {1, 0.5f, 1}, area[3] = {0, 0, 0};
        for (int a = 0; a < 3; ++a) {
            // With area zero the offset vanishes and each particle starts at origin; the direction
            // draws are still made, and len > 0 avoids dividing by zero.
            prev[i * 3 + a] = next[i * 3 + a] = d[a] * s * area[a] * 0.5f + origin.Pointer()[a];
            vel[i * 3 + a] = base[a] + Rnd(-spread[a], spread[a]);
        }
    }
    void Step() {
        bool first = true;
        const float w = 0.0001f / 60;
        for (size_t i = 0; i < life.size(); ++i) {
            life[i] += kStep;
            // An expired particle is reset and skipped, keeping its last alpha; on the next step
            // its life is positive and its state 0, so it is born again.
            if (life[i] >= kLifetime) {
                life[i] = 0, state[i] = 0;
                continue;
            }
            float f = std::clamp(1 - life[i] / kLifetime, 0.0f, 1.0f);
            // With under 5 % of life left the fade turns quadratic: life 1950 gives f = 0.025,
            // then 0.0125, an alpha byte of 3.
            if (f < 0.05f) f = f * f / 0.05f;
            const auto a = std::uint8_t(std::min(255 * f * alpha[i], 255.0f));
            for (int k = 0; k < 4; ++k)
                colors[(i * 4 + k) * 4 + 3] = a;
            // Unborn particles get their alpha but neither move nor enter the box.
            if (life[i] <= 0) continue;
            if (state[i] == 0) {
                state[i] = 2;
                Birth(i);
                // Each corner's fourth value gets its vertex index, e.g. 20 to 23 for particle 5;
                // unborn particles keep the -1.
                for (int k = 0; k < 4; ++k)
                    corners[(i * 4 + k) * 4 + 3] = float(i * 4 + k);
            }
            const float accel[3] = {0, -1, 0};
            for (int c = 0; c < 3; ++c) {
                prev[i * 3 + c] = next[i * 3 + c];
                vel[i * 3 + c] += Rnd(-w, w) + accel[c] / 60;
                // Velocity changes before position: from vy = 2, one step gives vy ≈ 1.983 and y
                // rises about 0.033.
                next[i * 3 + c] += vel[i * 3 + c] / 60;
            }
            const TVec3 p{next[i * 3], next[i * 3 + 1], next[i * 3 + 2]};
            box.Enclose(p.Minus({0.05f, 0.05f, 0.05f}), first);
            box.Enclose(p.Plus({0.05f, 0.05f, 0.05f}));
            first = false;
        }
        box.Update();
    }
    void Prepare(const TMat4& view, std::vector<std::uint32_t>& order) {
        const size_t n = life.size();
        std::vector<float> depth(n);
        for (size_t i = 0; i < n; ++i) {
            for (int k = 0; k < 4; ++k)
                for (int a = 0; a < 3; ++a) {
                    corners[(i * 4 + k) * 4 + a] = next[i * 3 + a];
                    texcoords[(i * 4 + k) * 3 + a] = vel[i * 3 + a];
                }
            const float* p = &next[i * 3];
            depth[i] = p[0] * view.kx + p[1] * view.ky + p[2] * view.kz + view.tz;
        }
        // Negated depths sort largest first, and stable_sort keeps ties in index order: depths 30,
        // 31, 30 give 1, 0, 2.
        std::vector<std::pair<float, std::uint32_t>> far(n);
        for (std::uint32_t i = 0; i < n; ++i)
            far[i] = {-depth[i], i};
        std::stable_sort(far.begin(), far.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Four corner indices go in per particle, so particle 7 gives 28 to 31; clear keeps the
        // vector's capacity between calls.
        order.clear();
        for (const auto& entry : far)
            for (std::uint32_t c = 0; c < 4; ++c)
                order.push_back(entry.second * 4 + c);
    }
};

void BM_PlainPoolFrame(benchmark::State& state) {
    std::vector<TPool> pools;
    for (int i = 0; i < kEmitters; ++i)
        pools.emplace_back(TVec3{float(i * 3 - 15), 0, 30});
    // 34 untimed steps (2000 / 60 + 1) add 566.7 to each life, so particles 717 to 999, 283 of
    // them, are already born.
    for (TPool& p : pools)
        for (int s = 0; s < kLifetime / 60 + 1; ++s)
            p.Step();
    const TMat4 view = TMat4::Identity();
    std::vector<std::uint32_t> order;
    for (auto _ : state) {
        for (TPool& p : pools) {
            p.Step();
            p.Prepare(view, order);
            benchmark::DoNotOptimize(order.data());
        }
    }
}

} // namespace

BENCHMARK(BM_EmitterFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPoolFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return vantor_bench::RunWithRatios(
        argc, argv, {{"BM_EmitterFrame", "BM_PlainPoolFrame", 1.5, false, true}});
}
