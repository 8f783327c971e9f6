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

TEST_F(TerrainGroundTest, ControllerWalksOverHillsOnTheGround) {
    // Hills 0.8 high and 31 wide, slopes up to 4.6°.
    TTerrain* t = MakeTerrain(128, {1, 20, 1});
    for (int y = 0; y < t->resolution; ++y)
        for (int x = 0; x < t->resolution; ++x)
            SetTerrainHeight(t, x, y, 0.1f + 0.02f * std::sin(x * 0.2f) * std::sin(y * 0.2f));
    TController* c = CreateController(1.8f, 0.4f, 0.5f, 45);
    c->SetCollisionType(1);
    c->SetMass(1);
    c->SetPosition({0.3f, TerrainElevation(t, 0.3f, -30), -30});
    for (int step = 0; step < 300; ++step) {
        UpdateController(c, 0, 3, 0, 0, 1000);
        Run(1);
        const TVec3 p = c->GetPosition(1);
        ASSERT_EQ(c->IsAirborne(), 0) << step;
        // A flat foot on a slope stands on its uphill rim: up to 0.4 ×
        // tan 4.6° above the ground under its centre.
        ASSERT_GE(p.y - TerrainElevation(t, p.x, p.z), -1e-3f) << step;
        ASSERT_LE(p.y - TerrainElevation(t, p.x, p.z), 0.035f) << step;
    }
    EXPECT_NEAR(c->GetPosition(1).z, -30 + 3 * 5, 0.05f);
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

TEST_F(TerrainGroundTest, VehicleDrivesTurnsAndBrakesOnTheTerrain) {
    // Hills 0.2 high and 31 wide around 2.5, well above the field's bottom;
    // the car starts in a hollow, where it rests without brakes.
    TTerrain* t = MakeTerrain(256);
    for (int y = 0; y < t->resolution; ++y)
        for (int x = 0; x < t->resolution; ++x) {
            const TVec3 p = SamplePoint(*t, x, y);
            SetTerrainHeight(t, x, y,
                             0.25f - 0.01f * std::cos(0.2f * p.x) * std::cos(0.2f * (p.z + 40)));
        }
    const float start = TerrainElevation(t, 0, -40);
    TestCar car({0, start + 1, -40}, 10, 400, 2000);
    ExpectDrivesTurnsAndBrakes(car, [t](float x, float z) { return TerrainElevation(t, x, z); });
}

TEST_F(TerrainGroundTest, TiresFeelTheSlopeOfTheGroundNotOfTheEdgesTheyCross) {
    // Rolling hills 0.4 high; the tire boxes cross many triangle edges.
    TTerrain* t = MakeTerrain(128);
    for (int y = 0; y < t->resolution; ++y)
        for (int x = 0; x < t->resolution; ++x)
            SetTerrainHeight(t, x, y, 0.25f + 0.02f * std::sin(x * 0.2f) * std::sin(y * 0.2f));
    TestCar car({0, TerrainElevation(t, 0, -30) + 1, -30}, 10, 400, 2000);
    AddTireTorque(car.car, 20, -1);
    float worst = 1;
    for (int step = 0; step < 150; ++step) {
        Run(1);
        for (int i = 0; i < 4; ++i) {
            const TTire* tire = GetTire(car.car, i);
            if (tire->airborne) continue;
            const TVec3 at = tire->contactposition;
            worst = std::min(worst, tire->pick->normal.Dot(t->CalcNormal(at.x, at.z)));
        }
    }
    // Within 2° of the terrain's own normal; an edge's leans further.
    EXPECT_GT(worst, std::cos(2 * std::numbers::pi_v<float> / 180));
}

} // namespace
} // namespace vantor::test
