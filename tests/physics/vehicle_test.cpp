// Vehicles: the spring per tire, driving, turning and braking on flat
// ground, and tire indices out of range.
#include "physics/body_fixture.h"
#include "physics/vehicle_api.h"

#include <cmath>
#include <numbers>

namespace vantor::test {
namespace {

constexpr float kDegrees = 180 / std::numbers::pi_v<float>;

class VehicleTest : public BodyTest {
  protected:
    // A 2 × 0.2 × 4 chassis at height y with a tire under each corner, mounts
    // at its centre plane: radius 0.5, travel 0.5.
    TVehicle* Car(float y, float mass, float k, float damping) {
        chassis = CreateBodyBox(2, 0.2f, 4);
        chassis->SetCollisionType(1);
        chassis->SetPositionf(0, y, 0);
        chassis->SetMass(mass);
        TVehicle* car = CreateVehicle(chassis);
        for (float x : {-1.f, 1.f})
            for (float z : {-1.5f, 1.5f})
                AddTire(car, {x, 0, z}, 0.5f, 0.5f, k, damping);
        return car;
    }
    float Heading() const {
        const TVec3 k = chassis->mat.K();
        return std::atan2(k.x, k.z) * kDegrees;
    }
    // Speed along the chassis's forward axis.
    float Forward() const { return chassis->GetVelocity(1).Dot(chassis->mat.K().Normalize()); }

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
        chassis->Free();
        EXPECT_EQ(car->parent, nullptr);
    }
}

TEST_F(VehicleTest, DrivesTurnsAndBrakesOnFlatGround) {
    Collisions(1, 1, 1);
    Floor(1, 400);
    TVehicle* car = Car(1, 10, 400, 2000);
    Run(120);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TireIsAirborne(car, i), 0);
    // Each spring carries a quarter of the weight.
    EXPECT_NEAR(chassis->GetPosition(1).y, 1 - 10 * 9.81f / 4 / 400, 0.01f);
    EXPECT_NEAR(Forward(), 0, 0.05f);

    AddTireTorque(car, 20, -1);
    Run(120);
    // 80 forward on a mass of 10 for two seconds; nothing holds it back.
    const float fast = Forward();
    EXPECT_NEAR(fast, 16, 0.5f);
    EXPECT_NEAR(Heading(), 0, 2);
    // The wheels roll with the ground they cover.
    const float spin = GetTire(car, 0)->turnspeed;
    EXPECT_NEAR(spin, fast / 60 / (2 * std::numbers::pi_v<float> * 0.5f) * 360, 0.5f);

    SetTireSteerAngle(car, 20, 1);
    SetTireSteerAngle(car, 20, 3);
    Run(60);
    // The car turns the way its front tires point.
    const TVec3 steered = TMat4::FromYawPitchRoll(20, 0, 0).K();
    EXPECT_GT(Heading() * std::atan2(steered.x, steered.z), 0);
    EXPECT_GT(std::fabs(Heading()), 10);
    // The grip keeps the car moving where it points.
    const TVec3 v = chassis->GetVelocity(1);
    EXPECT_LT(std::fabs(v.Dot(chassis->mat.I().Normalize())), 0.3f * v.Length());

    SetTireSteerAngle(car, 0, 1);
    SetTireSteerAngle(car, 0, 3);
    AddTireTorque(car, -40, -1);
    float slowest = Forward();
    for (int i = 0; i < 180 && slowest > 0; ++i) {
        Run(1);
        slowest = std::min(slowest, Forward());
    }
    EXPECT_LE(slowest, 0.1f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TireIsAirborne(car, i), 0);
}

} // namespace
} // namespace vantor::test
