// Controllers and vehicles on the terrain: its holes, which the library's
// sweeps and pair tests still see, and driving on it.
#include "physics/controller.h"
#include "physics/vehicle_fixture.h"
#include "terrain/terrain_fixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantor::test {
namespace {

class TerrainGroundTest : public TerrainTest {
  protected:
    void SetUp() override {
        TerrainTest::SetUp();
        Collisions(1, 1, 1);
    }
    // Hides or shows the tiles x0 ... x1 × y0 ... y1.
    static void SetTiles(TTerrain* t, int x0, int y0, int x1, int y1, int visible) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                t->SetTileVisibility(x, y, visible);
    }
};

TEST_F(TerrainGroundTest, ControllerWalkingOntoHiddenTilesFallsThroughWhileOneBesideWalksOn) {
    TTerrain* t = MakeTerrain();
    // Four tiles wide and six long: world x -2 ... 2, z -2 ... 4.
    SetTiles(t, 30, 30, 33, 35, 0);
    TController* walkers[2] = {};
    const float x[2] = {0, 6};
    for (int i = 0; i < 2; ++i) {
        walkers[i] = CreateController(1.8f, 0.4f, 0.5f, 45);
        walkers[i]->SetCollisionType(1);
        walkers[i]->SetMass(1);
        walkers[i]->SetPosition({x[i], 0, -3});
    }
    for (int step = 0; step < 90; ++step) {
        for (TController* c : walkers)
            UpdateController(c, 0, 2, 0, 0, 1000);
        Run(1);
    }
    EXPECT_LT(walkers[0]->GetPosition(1).y, -1);
    EXPECT_EQ(walkers[0]->IsAirborne(), 1);
    const TVec3 beside = walkers[1]->GetPosition(1);
    EXPECT_NEAR(beside.y, 0, 1e-3f);
    EXPECT_NEAR(beside.z, 0, 0.05f);
    EXPECT_EQ(walkers[1]->IsAirborne(), 0);
}

TEST_F(TerrainGroundTest, TireOverHiddenTilesIsAirborne) {
    TTerrain* t = MakeTerrain();
    TestCar car({0, 0.9f, 0}, 1, 100, 0);
    car.chassis->SetGravityMode(0);
    for (int hidden = 0; hidden < 4; ++hidden) {
        SCOPED_TRACE(hidden);
        // Three by three tiles around the tire's mount.
        const TVec3 mount = car.chassis->mat.TimesPoint(GetTire(car.car, hidden)->position);
        const TGridPoint g = t->Grid(mount.x, mount.z);
        SetTiles(t, g.x - 1, g.z - 1, g.x + 1, g.z + 1, 0);
        car.car->Update();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(TireIsAirborne(car.car, i), i == hidden) << "tire " << i;
            EXPECT_EQ(GetTireCollisionEntity(car.car, i), i == hidden ? nullptr : t);
        }
        SetTiles(t, g.x - 1, g.z - 1, g.x + 1, g.z + 1, 1);
    }
}

} // namespace
} // namespace vantor::test
