#pragma once
// A fresh world for body tests, an empty response table, a floor, and
// callbacks that count what they are given.

#include "physics/body.h"
#include "physics/body_api.h"
#include "physics/collisions.h"
#include "physics/physics_body.h"
#include "scene/world.h"
#include "scene/world_api.h"
#include "scene/world_hooks.h"
#include "startup/engine_startup.h"

#include <gtest/gtest.h>

#include <map>

namespace vantor::test {

// Collision records delivered per entity since the last clear.
inline std::map<TEntity*, int>& CollisionCounts() {
    static std::map<TEntity*, int> counts;
    return counts;
}

inline void CountCollision(TEntity* e, TEntity*, const TVec3*, const TVec3*, const TVec3*, float) {
    ++CollisionCounts()[e];
}

class BodyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitializeEngine();
        ClearCollisions();
        CollisionCounts().clear();
        world = CreateWorld();
        ASSERT_NE(world, nullptr);
    }
    void TearDown() override {
        FreeWorld(world);
        ClearCollisions();
        WorldUpdateHooks() = TWorldUpdateHooks();
        RegisterBodies();
    }

    // A static box whose top is y = 0.
    TBody* Floor(int type = 1, float size = 40) {
        TBody* floor = CreateBodyBox(size, 1, size);
        floor->SetPositionf(0, -0.5f, 0);
        floor->SetCollisionType(type);
        return floor;
    }
    TBody* Dynamic(TBody* body, const TVec3& position, int type = 1, float mass = 1) {
        body->SetPosition(position);
        body->SetCollisionType(type);
        body->SetMass(mass);
        return body;
    }
    void Run(int updates) {
        for (int i = 0; i < updates; ++i)
            UpdateWorld(1);
    }

    TWorld* world = nullptr;
};

} // namespace vantor::test
