#pragma once
// A fresh current world per test, and a renderable test entity with a box.

#include "startup/engine_startup.h"
#include "scene/camera.h"
#include "scene/entity_api.h"
#include "scene/pivot.h"
#include "scene/world.h"
#include "scene/world_api.h"
#include "scene/world_hooks.h"

#include <gtest/gtest.h>

namespace vantor::test {

// An entity with a local box from -half to half that counts as renderable,
// as meshes do.
class TBlock : public TEntity {
  public:
    explicit TBlock(float half = 0.5f) {
        TAABB b;
        b.x0 = b.y0 = b.z0 = -half;
        b.x1 = b.y1 = b.z1 = half;
        localaabb = b.Update();
        UpdateAABB();
        IncrementRenderableEntities(1);
    }
    TEntity* Copy(int recursive) override {
        auto* b = new TBlock();
        CopyTo(b, recursive);
        return b;
    }
};

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitializeEngine();
        world = CreateWorld();
        ASSERT_NE(world, nullptr);
    }
    void TearDown() override {
        WorldUpdateHooks() = TWorldUpdateHooks();
        FreeWorld(world);
    }

    TWorld* world = nullptr;
};

} // namespace vantor::test
