#pragma once
// A world with the body fixture's floorless physics and small terrains.

#include "physics/body_fixture.h"
#include "physics/physics_world.h"
#include "terrain/terrain_api.h"

namespace vantor::test {

class TerrainTest : public BodyTest {
  protected:
    // A flat terrain of collision type 1, scale (1, 10, 1) unless given.
    TTerrain* MakeTerrain(int resolution = 64, TVec3 scale = {1, 10, 1}) {
        TTerrain* t = CreateTerrain(resolution);
        if (!t) return nullptr;
        t->SetScale(scale);
        t->SetCollisionType(1);
        return t;
    }
    // The world point of sample (x, y).
    static TVec3 SamplePoint(const TTerrain& t, float x, float y) {
        const TVec3 s = t.GetScale(1);
        return {(x - t.resolution / 2) * t.meterspertile * s.x, 0,
                (y - t.resolution / 2) * t.meterspertile * s.z};
    }
    // A ball of mass 1 and collision type 1.
    static TBody* Ball(const TVec3& at, float radius = 0.2f) {
        TBody* ball = CreateBodySphere(radius);
        ball->SetPosition(at);
        ball->SetCollisionType(1);
        ball->SetMass(1);
        return ball;
    }
    // The height where a ray straight down meets something; -1000 for none.
    float RayHeight(float x, float z) const {
        TPhysicsHit hit;
        if (!world->Physics()->RayCast({x, 100, z}, {x, -100, z}, &hit)) return -1000;
        return hit.position.y;
    }
};

} // namespace vantor::test
