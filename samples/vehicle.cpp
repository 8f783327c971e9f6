// Vehicle: a red four-tire car on the hilly terrain of the terrain sample,
// driven with the arrow keys: Up accelerates, Down brakes and then
// reverses, Left and Right steer the front tires; the camera chases it.
// Beside the path a blue gate swings on a hinge with limits, and a yellow
// chain of ball joints hangs from a post.
// Once a second the program prints where the car stands, the terrain's
// height under it and how many tires touch the ground. Escape ends the
// program.

#include "common/terrain_scene.h"

#include <algorithm>
#include <string>

using namespace vantor;
using namespace vantor::sample;

namespace {

const TVec4 kRed{0.9f, 0.12f, 0.1f, 1}, kBlue{0.2f, 0.35f, 0.95f, 1},
    kYellow{0.95f, 0.85f, 0.1f, 1}, kGrey{0.55f, 0.55f, 0.55f, 1},
    kTireColor{0.12f, 0.12f, 0.12f, 1};

constexpr float kTireRadius = 0.5f, kTravel = 0.4f;
// Per tire, on a chassis of mass 10: four of them give 8 m/s².
constexpr float kDrive = 20, kBrake = 40, kReverse = 10;
constexpr float kTopSpeed = 12; // metres a second
// With no key down: braking per metre a second, and its growth per step.
constexpr float kHold = 40, kHoldCreep = 2;
constexpr float kSteer = 25;      // degrees at full lock
const int kFrontTires[] = {1, 3}; // the tires at +Z

struct TCar {
    TBody* chassis = nullptr;
    TVehicle* vehicle = nullptr;
    TMesh* wheels[4] = {};
};
// The one car, its front tires' angle and the braking that holds it still.
TCar car;
float steer = 0, hold = 0;

void BuildCar(TTerrain* terrain) {
    const TVec3 size{1.8f, 0.5f, 3.6f};
    car.chassis = CreateBodyBox(size.x, size.y, size.z);
    TMesh* body = CreateCube(car.chassis);
    ScaleEntity(body, size);
    TMesh* cabin = CreateCube(car.chassis);
    ScaleEntity(cabin, {1.5f, 0.6f, 1.7f});
    PositionEntity(cabin, {0, 0.55f, -0.3f});
    for (TMesh* part : {body, cabin})
        EntityColor(part, kRed);
    EntityType(car.chassis, kSolid);
    SetBodyMass(car.chassis, 10);
    PositionEntity(car.chassis, OnGround(terrain, 0, 0, 1.2f));

    car.vehicle = CreateVehicle(car.chassis);
    int i = 0;
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.3f, 1.3f}) {
            // Each spring carries a quarter of the weight 6 cm pressed.
            AddTire(car.vehicle, {x, 0, z}, kTireRadius, kTravel, 400, 2000);
            // A wheel drawn where the tire's matrix puts it: its axle along X.
            TMesh* wheel = CreateCylinder(16);
            ScaleMesh(wheel, {2 * kTireRadius, 0.35f, 2 * kTireRadius});
            RotateMesh(wheel, {0, 0, 90});
            EntityColor(wheel, kTireColor);
            car.wheels[i++] = wheel;
        }
}

// Speed along the car's heading; positive forward.
float ForwardSpeed() {
    return GetBodyVelocity(car.chassis, 1).Dot(GetEntityMatrix(car.chassis).K().Normalize());
}

// Before every physics step (steady at any frame rate): drive, brake or
// roll to a stop, and turn the front tires toward the steering keys.
void DriveStep(TEntity*) {
    const float forward = ForwardSpeed();
    float force;
    if (KeyDown(KEY_UP))
        force = kDrive * std::clamp((kTopSpeed - forward) / 3, 0.f, 1.f);
    else if (KeyDown(KEY_DOWN) && forward > 0.5f)
        force = -kBrake;
    else if (KeyDown(KEY_DOWN))
        force = -kReverse * std::clamp((kTopSpeed / 2 + forward) / 3, 0.f, 1.f);
    else {
        // Braking against the speed, and against the creep a slope leaves.
        hold = std::clamp(hold - kHoldCreep * forward, -kBrake, kBrake);
        force = std::clamp(hold - kHold * forward, -kBrake, kBrake);
    }
    if (KeyDown(KEY_UP) || KeyDown(KEY_DOWN)) hold = 0;
    AddTireTorque(car.vehicle, force, -1);
    // Left turns toward a positive heading.
    steer = Curve((KeyDown(KEY_LEFT) - KeyDown(KEY_RIGHT)) * kSteer, steer, 8);
    for (int i : kFrontTires)
        SetTireSteerAngle(car.vehicle, steer, i);
}

void PlaceWheels() {
    for (int i = 0; i < 4; ++i)
        SetEntityMatrix(car.wheels[i], GetTireMatrix(car.vehicle, i));
}

int WheelsDown() {
    int down = 0;
    for (int i = 0; i < CountTires(car.vehicle); ++i)
        down += !TireIsAirborne(car.vehicle, i);
    return down;
}

TBody* Dynamic(TBody* body, TMesh* mesh, const TVec3& size, const TVec4& color,
               const TVec3& position, float mass) {
    EntityParent(mesh, body);
    ScaleEntity(mesh, size);
    EntityColor(mesh, color);
    EntityType(body, kSolid);
    PositionEntity(body, position);
    SetBodyMass(body, mass);
    return body;
}

// A gate right of the path: a door on a post. The hinge leans a little, so
// the pushed door swings back and forth about its closed position, as far
// as its limits let it.
void BuildGate(TTerrain* terrain) {
    const float x = 4, z = 10;
    TBody* post = StaticBlock(terrain, x, z, {0.3f, 2.4f, 0.3f}, kGrey, -0.2f);
    const TVec3 size{2.4f, 1.5f, 0.12f};
    const TVec3 hinge = OnGround(terrain, x + 0.15f, z, 0.5f + size.y / 2);
    TBody* door = Dynamic(CreateBodyBox(size.x, size.y, size.z), CreateCube(), size, kBlue,
                          {hinge.x + size.x / 2, hinge.y, z}, 2);
    TJoint* joint = CreateJointHinge(post, door, hinge, TVec3{0.09f, 1, 0}.Normalize());
    SetHingeJointLimits(joint, -80, 80);
    SetBodyOmega(door, {0, 90, 0});
}

// A chain of balls hanging from an arm on a post left of the path, each
// held by the one above it with a ball joint; the lowest is pushed.
void BuildChain(TTerrain* terrain) {
    const float x = -6, z = 14, top = 4.5f;
    StaticBlock(terrain, x, z, {0.3f, top + 0.2f, 0.3f}, kGrey, -0.2f);
    const TVec3 base = OnGround(terrain, x, z);
    TBody* arm = CreateBodyBox(2, 0.2f, 0.2f);
    TMesh* beam = CreateCube(arm);
    ScaleEntity(beam, {2, 0.2f, 0.2f});
    EntityColor(beam, kGrey);
    EntityType(arm, kSolid);
    PositionEntity(arm, {x + 1, base.y + top - 0.1f, z});
    TBody* above = arm;
    TVec3 pivot{x + 1.9f, base.y + top - 0.2f, z};
    const float radius = 0.2f, spacing = 0.5f;
    for (int i = 0; i < 6; ++i) {
        const float d = 2 * radius;
        const TVec3 at{pivot.x, pivot.y - spacing / 2, z};
        TBody* link =
            Dynamic(CreateBodySphere(radius), CreateSphere(12), {d, d, d}, kYellow, at, 0.5f);
        CreateJointBall(above, link, &pivot);
        above = link;
        pivot = {at.x, at.y - spacing / 2, z};
    }
    SetBodyVelocity(above, {0, 0, 3});
}

int Sample() {
    TSampleView view;
    if (!OpenSampleView("Vantor sample: vehicle", &view)) return 1;
    TTerrain* terrain = CreateHillyTerrain();
    if (!terrain) return 1;
    PlantTrees(terrain);
    BuildGate(terrain);
    BuildChain(terrain);
    BuildCar(terrain);
    AttachEntityCallback(car.chassis, DriveStep, CALLBACK_UPDATEPHYSICS);
    PositionEntity(view.camera, OnGround(terrain, 0, -9, 3.5f));

    while (!KeyHit(KEY_ESCAPE)) {
        UpdateWorld(AppSpeed());
        PlaceWheels();
        FollowBehind(view.camera, terrain, car.chassis, Heading(car.chassis), 9, 3.5f);
        RenderFrame(view);
        ReportPosition("vehicle", car.chassis, terrain,
                       " wheels down " + std::to_string(WheelsDown()));
    }
    return 0;
}

} // namespace

int main() {
    return RunGuarded(Sample);
}
