// Bodies through the engine beside Bullet driven directly with the same
// shapes and settings: 1,000 boxes falling onto a floor, and ray casts into
// a level through LinePick beside btCollisionWorld::rayTest.
#include "headless_engine.h"
#include "ratio_reporter.h"

#include "vantor.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace vantor;
using vantor::bench::StartEngine;

// The engine and Bullet benchmarks both drop this many boxes. Each reports steps per second, so
// the two rates compare directly.
constexpr int kBoxes = 1000;
// Two seconds of falling and landing per iteration.
constexpr int kSteps = 120;

// Lays the boxes out in layers of 10 × 10 with a spacing of 1.5, so unit boxes start 0.5 apart and
// never overlap. For example, i = 0 gives (-7, 1, -7), i = 99 gives (6.5, 1, 6.5), i = 100 starts
// the next layer at y = 2.5, and i = 999 tops the stack at y = 14.5.
TVec3 BoxStart(int i) {
    return {float(i % 10) * 1.5f - 7, 1 + float(i / 100) * 1.5f, float(i / 10 % 10) * 1.5f - 7};
}

// Building and freeing the world happen with timing paused. Only the kSteps calls to UpdateWorld
// are measured.
void BM_EngineFallingBoxes(benchmark::State& state) {
    StartEngine();
    for (auto _ : state) {
        state.PauseTiming();
        TWorld* world = CreateWorld();
        Collisions(1, 1, 1);
        // The 200 × 1 × 200 floor is centred at y = -0.5, so its top lies at y = 0, the same as
        // the Bullet floor built from half extents (100, 0.5, 100).
        TBody* floor = CreateBodyBox(200, 1, 200);
        floor->SetPositionf(0, -0.5f, 0);
        floor->SetCollisionType(1);
        // One shape is shared by all the boxes, as boxShape is in the Bullet version.
        Ref<TShape> box = CreateBoxShape(1, 1, 1);
        for (int i = 0; i < kBoxes; ++i) {
            TBody* b = CreateBodyFromShape(box);
            b->SetPosition(BoxStart(i));
            b->SetCollisionType(1);
            b->SetMass(1);
        }
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s)
            UpdateWorld(1);
        state.PauseTiming();
        // Freeing is paused too, so tearing down 1,001 bodies does not count toward the step time.
        FreeWorld(world);
        state.ResumeTiming();
    }
    // Steps per second; its inverse is the time of one step.
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_EngineFallingBoxes)->Unit(benchmark::kMillisecond);

// What the engine gives every body: friction √0.5 each (√(k0·k1) with both
// 0.5), restitution 0.3, angular damping 0.0001, ten solver passes.
void Configure(btRigidBody& body) {
    body.setFriction(std::sqrt(0.5f));
    body.setRestitution(0.3f);
    // Sets linear damping 0 and angular damping 0.0001.
    body.setDamping(0, 0.0001f);
}

void BM_BulletFallingBoxes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        // The world is declared after its dispatcher, broadphase, solver and configuration, so it
        // is destroyed before them. The shapes and body vectors come after it, so they are
        // destroyed first.
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Ten solver iterations, the count the engine uses.
        world.getSolverInfo().m_numIterations = 10;
        // btBoxShape takes half extents. These two boxes are the engine's 200 × 1 × 200 floor and
        // its 1 × 1 × 1 box.
        btBoxShape floorShape(btVector3(100, 0.5f, 100));
        btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
        // btRigidBody keeps raw pointers to its motion state and shape. These vectors own both,
        // and bodies is declared after motions, so each body is destroyed before its motion state.
        std::vector<std::unique_ptr<btDefaultMotionState>> motions;
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        // A mass of 0 leaves zero inertia and makes a static body (the floor). A positive mass
        // takes its inertia from the shape.
        auto add = [&](btCollisionShape* shape, float mass, const TVec3& at) {
            btVector3 inertia(0, 0, 0);
            if (mass > 0) shape->calculateLocalInertia(mass, inertia);
            motions.push_back(std::make_unique<btDefaultMotionState>(
                btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z))));
            bodies.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(
                mass, motions.back().get(), shape, inertia)));
            Configure(*bodies.back());
            world.addRigidBody(bodies.back().get());
        };
        add(&floorShape, 0, {0, -0.5f, 0});
        for (int i = 0; i < kBoxes; ++i)
            add(&boxShape, 1, BoxStart(i));
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s)
            world.stepSimulation(1.f / 60, 0);
        state.PauseTiming();
        // Bodies leave the world before the locals unwind, so the world never refers to a body
        // that has already been destroyed.
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        state.ResumeTiming();
    }
    // Steps per second; its inverse is the time of one step.
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_BulletFallingBoxes)->Unit(benchmark::kMillisecond);

// --- Ray casts into a level: a hilly grid of 2 × 128 × 128 triangles.

constexpr int kGrid = 128;
constexpr int kRays = 256;

// Heights stay within ±3. Every ray runs from y = 20 to y = -20, so each one crosses the whole
// range of the hills.
float Height(int x, int z) {
    return 3 * std::sin(float(x) * 0.21f) * std::cos(float(z) * 0.17f);
}

// Built once and read by both ray benchmarks, so the engine and Bullet cast the same rays at the
// same triangles.
struct TLevel {
    std::vector<TVec3> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<std::pair<TVec3, TVec3>> rays;

    // The grid has (128 + 1)² = 16,641 vertices, centred on the origin, with x and z running from
    // -64 to 64.
    TLevel() {
        for (int z = 0; z <= kGrid; ++z)
            for (int x = 0; x <= kGrid; ++x)
                vertices.push_back({float(x) - kGrid / 2, Height(x, z), float(z) - kGrid / 2});
        for (int z = 0; z < kGrid; ++z)
            for (int x = 0; x < kGrid; ++x) {
                // a is vertex (x, z), b its +x neighbour, c the vertex one row of kGrid + 1
                // further on, and d the diagonal. At x = z = 0 these are 0, 1, 129 and 130, giving
                // the triangles (0, 129, 1) and (1, 129, 130).
                const std::uint32_t a = z * (kGrid + 1) + x, b = a + 1, c = a + kGrid + 1,
                                    d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        // A fixed seed makes the same rays on every run.
        std::mt19937 rng(11);
        // Ray starts are drawn from [-63, 63], inside the grid's [-64, 64].
        std::uniform_real_distribution<float> coord(-kGrid / 2 + 1, kGrid / 2 - 1);
        for (int i = 0; i < kRays; ++i) {
            const TVec3 from{coord(rng), 20, coord(rng)};
            // Only x drifts between the two ends, by at most 0.05 · 63 ≈ 3.15 over the 40-unit
            // drop, so the rays are close to vertical.
            rays.push_back({from, {from.x + coord(rng) * 0.05f, -20, from.z}});
        }
    }
};

// The function-local static builds the level on first use, whichever ray benchmark runs first.
const TLevel& Level() {
    static const TLevel level;
    return level;
}

void BM_EngineLinePick(benchmark::State& state) {
    StartEngine();
    TWorld* world = CreateWorld();
    TMesh* mesh = CreateMesh();
    Ref<TSurface> surface = CreateSurface(mesh);
    for (const TVec3& v : Level().vertices)
        AddVertex(surface.get(), v);
    for (size_t i = 0; i < Level().indices.size(); i += 3)
        AddTriangle(surface.get(), int(Level().indices[i]), int(Level().indices[i + 1]),
                    int(Level().indices[i + 2]));
    UpdateMesh(mesh);
    // Settled before the timed loop, so only the picks are measured.
    world->UpdateOctree();
    int hits = 0;
    for (auto _ : state)
        for (const auto& [from, to] : Level().rays)
            hits += LinePick(from, to) != nullptr;
    // A run in which no ray hit is reported as an error instead of as a time.
    if (hits == 0) state.SkipWithError("no ray hit the level");
    state.SetItemsProcessed(state.iterations() * kRays);
    FreeWorld(world);
}
BENCHMARK(BM_EngineLinePick);

// btTriangleIndexVertexArray points into these vectors rather than copying them. They are declared
// first so they outlive the mesh and the shape. The level's uint32 indices are converted to the
// int indices Bullet reads here.
void BM_BulletRayTest(benchmark::State& state) {
    std::vector<btScalar> vertices;
    for (const TVec3& v : Level().vertices)
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
    std::vector<int> indices(Level().indices.begin(), Level().indices.end());
    // The strides are one triangle of three ints and one vertex of three btScalars.
    btTriangleIndexVertexArray mesh(int(indices.size() / 3), indices.data(), 3 * sizeof(int),
                                    int(vertices.size() / 3), vertices.data(),
                                    3 * sizeof(btScalar));
    // true asks for quantized bounding-box compression. The BVH is built here, outside the timed
    // loop.
    btBvhTriangleMeshShape shape(&mesh, true);
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    btCollisionObject level;
    level.setCollisionShape(&shape);
    world.addCollisionObject(&level);
    // Computes the level's bounds before the first ray is cast.
    world.updateAabbs();
    int hits = 0;
    for (auto _ : state)
        for (const auto& [from, to] : Level().rays) {
            const btVector3 a(from.x, from.y, from.z), b(to.x, to.y, to.z);
            // A fresh callback for each ray, since it holds the closest hit found so far.
            btCollisionWorld::ClosestRayResultCallback ray(a, b);
            world.rayTest(a, b, ray);
            hits += ray.hasHit();
        }
    if (hits == 0) state.SkipWithError("no ray hit the level");
    state.SetItemsProcessed(state.iterations() * kRays);
    // The level object is destroyed before the world, so it is removed first.
    world.removeCollisionObject(&level);
}
BENCHMARK(BM_BulletRayTest);

} // namespace

int main(int argc, char** argv) {
    // Each entry pairs an engine benchmark with the direct-Bullet benchmark it is compared
    // against.
    return vantor_bench::RunWithRatios(
        argc, argv,
        {{"BM_EngineFallingBoxes", "BM_BulletFallingBoxes", 1.1, false, true},
         {"BM_EngineLinePick", "BM_BulletRayTest", 0, false, true}});
}
