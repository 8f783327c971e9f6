#pragma once
// A four-tire test car, and the drive that every ground must carry it
// through: settle, accelerate, turn, brake.

#include "physics/body_fixture.h"
#include "physics/vehicle_api.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace vantor::test {

// A 2 × 0.2 × 4 chassis centred at p with a tire under each corner, mounts
// at its centre plane: radius 0.5, travel 0.5, so at full extension the
// chassis stands 1 above the ground.
struct TestCar {
    TestCar(const TVec3& p, float mass, float k, float damping) {
        chassis = CreateBodyBox(2, 0.2f, 4);
        chassis->SetCollisionType(1);
        chassis->SetPosition(p);
        chassis->SetMass(mass);
        car = CreateVehicle(chassis);
        for (float x : {-1.f, 1.f})
            for (float z : {-1.5f, 1.5f})
                AddTire(car, {x, 0, z}, 0.5f, 0.5f, k, damping);
    }
    float Heading() const {
        const TVec3 k = chassis->mat.K();
        return std::atan2(k.x, k.z) * 180 / std::numbers::pi_v<float>;
    }
    // Speed along the chassis's forward axis.
    float Forward() const { return chassis->GetVelocity(1).Dot(chassis->mat.K().Normalize()); }
    void ExpectAllOnTheGround() const {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(TireIsAirborne(car, i), 0) << "tire " << i;
    }

    TBody* chassis = nullptr;
    TVehicle* car = nullptr;
};

inline void RunWorld(int updates) {
    for (int i = 0; i < updates; ++i)
        UpdateWorld(1);
}

// A 10 kg car with k = 400 and damping 2000, made 1 above the ground whose
// height at (x, z) elevation gives: it rests on its springs, reaches 16 in
// 2 s under 80 forward, turns the way its front tires point and brakes to a
// stop. The ground must be level or gently rolling.
inline void ExpectDrivesTurnsAndBrakes(TestCar& car,
                                       const std::function<float(float, float)>& elevation) {
    RunWorld(120);
    car.ExpectAllOnTheGround();
    // Each spring carries a quarter of the weight, above the ground under
    // its wheel.
    float ground = 0;
    for (int i = 0; i < 4; ++i) {
        const TMat4 wheel = GetTireMatrix(car.car, i);
        ground += elevation(wheel.tx, wheel.tz) / 4;
    }
    EXPECT_NEAR(car.chassis->GetPosition(1).y, ground + 1 - 10 * 9.81f / 4 / 400, 0.01f);
    EXPECT_NEAR(car.Forward(), 0, 0.05f);

    AddTireTorque(car.car, 20, -1);
    RunWorld(120);
    // 80 forward on a mass of 10 for two seconds; nothing holds it back.
    const float fast = car.Forward();
    EXPECT_NEAR(fast, 16, 0.5f);
    EXPECT_NEAR(car.Heading(), 0, 2);
    // The wheels roll with the ground they cover.
    const float spin = GetTire(car.car, 0)->turnspeed;
    EXPECT_NEAR(spin, fast / 60 / (2 * std::numbers::pi_v<float> * 0.5f) * 360, 0.5f);

    SetTireSteerAngle(car.car, 20, 1);
    SetTireSteerAngle(car.car, 20, 3);
    RunWorld(60);
    // The car turns the way its front tires point.
    const TVec3 steered = TMat4::FromYawPitchRoll(20, 0, 0).K();
    EXPECT_GT(car.Heading() * std::atan2(steered.x, steered.z), 0);
    EXPECT_GT(std::fabs(car.Heading()), 10);
    // The grip keeps the car moving where it points.
    const TVec3 v = car.chassis->GetVelocity(1);
    EXPECT_LT(std::fabs(v.Dot(car.chassis->mat.I().Normalize())), 0.3f * v.Length());

    SetTireSteerAngle(car.car, 0, 1);
    SetTireSteerAngle(car.car, 0, 3);
    AddTireTorque(car.car, -40, -1);
    float slowest = car.Forward();
    for (int i = 0; i < 180 && slowest > 0; ++i) {
        RunWorld(1);
        slowest = std::min(slowest, car.Forward());
    }
    EXPECT_LE(slowest, 0.1f);
    car.ExpectAllOnTheGround();
}

} // namespace vantor::test
