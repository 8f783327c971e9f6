// Vehicles: the spring per tire, driving, turning and braking on flat
// ground, and tire indices out of range.
#include "physics/vehicle_fixture.h"

namespace vantor::test {
namespace {

class VehicleTest : public BodyTest {
  protected:
    // The test car with its chassis at height y.
    TVehicle* Car(float y, float mass, float k, float damping) {
        const TestCar made({0, y, 0}, mass, k, damping);
        chassis = made.chassis;
        return made.car;
    }

    TBody* chassis = nullptr;
};

TEST_F(VehicleTest, TireSettingsAndTorque) {
    TVehicle* car = CreateVehicle(CreateBodyBox());
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(AddTire(car, {1, 0, 1}, 0.4f, 0, 100, 0), 0);
    EXPECT_EQ(AddTire(car, {-1, 0, 1}, 0.4f, 0.3f, 100, 0), 1);
    EXPECT_FLOAT_EQ(GetTire(car, 0)->suspensionlength, 0.2f);
    EXPECT_FLOAT_EQ(GetTire(car, 1)->suspensionlength, 0.3f);
    AddTireTorque(car, 100, -1);
    AddTireTorque(car, 100, -1);
    EXPECT_EQ(GetTire(car, 0)->speed, 100);
    EXPECT_EQ(GetTire(car, 1)->speed, 100);
    AddTireTorque(car, 5, 1);
    EXPECT_EQ(GetTire(car, 0)->speed, 100);
    EXPECT_EQ(GetTire(car, 1)->speed, 5);
    EXPECT_EQ(CreateVehicle(nullptr), nullptr);
}

TEST_F(VehicleTest, TireIndicesOutOfRangeAreIgnored) {
    TVehicle* car = CreateVehicle(CreateBodyBox());
    AddTire(car, {}, 0.5f, 0, 100, 0);
    for (int index : {-2, -1, 1, 100}) {
        SCOPED_TRACE(index);
        SetTireSteerAngle(car, 30, index);
        if (index != -1) AddTireTorque(car, 7, index);
        EXPECT_EQ(GetTire(car, index), nullptr);
        EXPECT_EQ(GetTireCollisionEntity(car, index), nullptr);
        EXPECT_EQ(TireIsAirborne(car, index), 0);
        EXPECT_EQ(GetTireMatrix(car, index), TMat4::Identity());
    }
    EXPECT_EQ(GetTire(car, 0)->angle, 0);
    EXPECT_EQ(GetTire(car, 0)->speed, 0);
    EXPECT_EQ(GetTire(nullptr, 0), nullptr);
}

// At full extension the tires touch the ground with no force; pressed 0.1
// into it with k = 100 each pushes 10 up.
TEST_F(VehicleTest, SpringPushesByItsCompression) {
    Collisions(1, 1, 1);
    TBody* floor = Floor();
    struct Case {
        float height, up;
    } cases[] = {{1.0f, 0}, {0.9f, 10}, {0.8f, 20}, {2.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        TVehicle* car = Car(c.height, 1, 100, 0);
        chassis->SetGravityMode(0);
        car->Update();
        const TVec3 f = chassis->PhysicsBody()->Force();
        EXPECT_NEAR(f.y, 4 * c.up, 0.1f);
        EXPECT_NEAR(f.x, 0, 1e-3f);
        EXPECT_NEAR(f.z, 0, 1e-3f);
        EXPECT_NEAR(chassis->PhysicsBody()->Torque().Length(), 0, 0.1f);
        const bool ground = c.height < 1.5f;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(TireIsAirborne(car, i), ground ? 0 : 1);
            EXPECT_EQ(GetTireCollisionEntity(car, i), ground ? floor : nullptr);
        }
        // The wheel's centre sits a radius above the ground it touches.
        if (ground) {
            EXPECT_NEAR(GetTireMatrix(car, 0).ty, 0.5f, 0.01f);
        }
        Ref<TVehicle> held(car); // freeing the chassis lets go of the vehicle
        chassis->Free();
        EXPECT_EQ(held->parent, nullptr);
    }
}

TEST_F(VehicleTest, DrivesTurnsAndBrakesOnFlatGround) {
    Collisions(1, 1, 1);
    Floor(1, 400);
    TestCar car({0, 1, 0}, 10, 400, 2000);
    ExpectDrivesTurnsAndBrakes(car, [](float, float) { return 0.f; });
}

} // namespace
} // namespace vantor::test
