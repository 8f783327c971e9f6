// One tire of a vehicle: its sweep for the ground, the spring, grip and
// drive forces on the chassis, and the wheel's spin for drawing.
#include "physics/body.h"
#include "physics/body_internal.h"
#include "physics/bullet_shape.h"
#include "physics/collisions.h"
#include "physics/physics_shape.h"
#include "physics/physics_world.h"
#include "physics/vehicle.h"
#include "scene/world.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantor {

namespace {

constexpr float kTirePi = std::numbers::pi_v<float>;
// The cast box: 0.1 on a side, its bottom face at its origin.
constexpr float kCastBox = 0.1f;
// The library's default margin would round off most of so small a box.
constexpr float kCastMargin = 0.01f;
// How far below full extension the sweep still looks.
constexpr float kCastReach = 0.1f;

TBody* ChassisOf(const TTire& t) {
    return t.vehicle ? t.vehicle->parent : nullptr;
}

// The chassis as the library holds it now (no scale).
TMat4 ChassisFrame(const TBody& chassis) {
    return chassis.PhysicsBody() ? chassis.PhysicsBody()->Matrix() : chassis.mat.Normalize();
}

TMat4 RotationOf(const TMat4& m) {
    TMat4 r = m;
    r.tx = r.ty = r.tz = 0;
    return r;
}

// Only bodies the chassis responds to normally can carry it.
bool Carries(const TBody& chassis, const TPhysicsBody& p) {
    const TBody* b = BodyOf(&p);
    return b && b != &chassis && !b->Hidden() &&
           CollisionResponse(CollisionTypeOf(chassis.collisiontype),
                             CollisionTypeOf(b->collisiontype)) == RESPONSE_COLLIDE;
}

void RecordContact(TBody& chassis, const TPick& pick) {
    if (!chassis.world || !(chassis.CollisionCallback || chassis.UseCollisionScript())) return;
    std::vector<TCollisionRecord>& records = chassis.world->collisionrecords[0];
    if (records.size() >= static_cast<size_t>(kMaxCollisionRecords)) return;
    records.push_back({Ref<TEntity>(&chassis), pick.entity, pick.position, pick.normal, {}, 0});
}

} // namespace

TTire::TTire() = default;
TTire::~TTire() = default;

void TTire::Free() {
    vehicle = nullptr;
    shape = nullptr;
    pick = nullptr;
}

TMat4 TTire::GetMatrix() const {
    const TBody* chassis = ChassisOf(*this);
    if (!chassis) return TMat4::Identity();
    // As a pivot under the chassis: turned by the steering, placed at the
    // mount, moved down by the travel, then spun.
    TMat4 local = TMat4::FromYawPitchRoll(angle, 0, 0);
    local.tx = position.x, local.ty = position.y, local.tz = position.z;
    const TMat4 drop = TMat4::FromTranslation({0, -(suspensionlength + L_comp_prev), 0});
    const TMat4 spin = TMat4::FromYawPitchRoll(0, rotation + rotationfromtorque, 0);
    return chassis->mat.Times(local.Times(drop).Times(spin));
}

void TTire::UpdateSuspension() {
    airborne = 1;
    TBody* chassis = ChassisOf(*this);
    if (!chassis || !chassis->world || !chassis->world->Physics()) return;
    const TMat4 m = ChassisFrame(*chassis);
    const TVec3 up = m.J().Normalize();
    const TVec3 top = m.TimesPoint(position);
    const TVec3 start = top.Minus(up.Scale(radius));
    const TVec3 end = start.Minus(up.Scale(suspensionlength + kCastReach));
    if (!shape) {
        shape = TPhysicsShape::CreateBox(kCastBox, kCastBox, kCastBox);
        shape->Internal().convex->setMargin(kCastMargin);
    }
    // The box's centre sits half its size above its origin along up.
    const TVec3 lift = up.Scale(kCastBox / 2);
    TMat4 cast = m;
    cast.tx = start.x + lift.x, cast.ty = start.y + radius + lift.y, cast.tz = start.z + lift.z;
    const std::vector<TPhysicsHit> hits = chassis->world->Physics()->ConvexCast(
        *shape, cast, end.Plus(lift), 100,
        [chassis](const TPhysicsBody& p) { return Carries(*chassis, p); });
    // The sweep sees hidden terrain triangles; a tire over one has no ground.
    const auto solid = std::find_if(hits.begin(), hits.end(), [](const TPhysicsHit& h) {
        return BodyOf(h.body)->SolidAt(h.position);
    });
    if (solid == hits.end()) {
        pick = nullptr;
        L_comp_prev = 0;
        return;
    }
    TPhysicsHit hit = *solid;
    // A box meeting the edge between two triangles reports the direction
    // between the edge and the box, not the ground's slope: the normal is
    // taken from the surface under the hit.
    TPhysicsHit surface;
    const TPhysicsBody* ground = hit.body;
    const TVec3 reach = up.Scale(kCastBox);
    if (chassis->world->Physics()->RayCast(
            hit.position.Plus(reach), hit.position.Minus(reach), &surface,
            [ground](const TPhysicsBody& p) { return &p == ground; }))
        hit.normal = surface.normal;
    airborne = 0;
    pick = MakeRef<TPick>();
    pick->entity = BodyOf(hit.body);
    pick->position = hit.position;
    pick->normal = hit.normal;
    RecordContact(*chassis, *pick);
    contactposition = hit.position;
    const TMat4 inverse = m.Inverse();
    const TVec3 hitlocal = inverse.TimesPoint(hit.position);
    pick->position = hitlocal;
    pick->x = hitlocal.x, pick->y = hitlocal.y, pick->z = hitlocal.z;

    float x = inverse.TimesPoint(start).y - hitlocal.y - suspensionlength;
    const float g = std::clamp(hit.normal.Dot(up), 0.f, 1.f);
    if (g < 0.5f) {
        x = 0;
        speed = 0;
    } else {
        x *= g;
        speed *= g;
    }
    const float spring = x * springconstant;
    const float damper = (x - L_comp_prev) * springdamping;
    L_comp_prev = std::clamp(x, -suspensionlength, 0.f);

    // Upright in the chassis's heading alone: on gentle slopes the spring
    // does not push the car sideways down the hill.
    const TVec3 euler = chassis->nextquat.ToEuler();
    const TMat4 yaw = TMat4::FromYawPitchRoll(euler.y, 0, 0);
    TVec3 f = yaw.Inverse().TimesVector(m.TimesVector({0, -(spring + damper), 0}));
    const float slope = 90 - std::asin(std::clamp(hit.normal.y, -1.f, 1.f)) * 180 / kTirePi;
    if (slope < 45)
        f.x = 0;
    else
        airborne = 1;
    chassis->AddForceAtPoint(yaw.TimesVector(f), start);
}

void TTire::Update(TVehicle* owner) {
    vehicle = owner;
    TBody* chassis = ChassisOf(*this);
    if (!chassis) return;
    UpdateSuspension();
    const TMat4 m = ChassisFrame(*chassis);
    if (!airborne) {
        const TMat4 w = RotationOf(m).Times(TMat4::FromYawPitchRoll(angle, 0, 0));
        contactposition = m.TimesPoint(position);
        const TVec3 v = w.Inverse().TimesVector(chassis->GetVelocityAtPoint(contactposition));
        float side = -v.x * chassis->mass;
        laterialslippage = 0;
        if (maxlateralforce != 0 && std::fabs(side) > maxlateralforce) {
            laterialslippage = std::fabs(side) - maxlateralforce;
            side = std::copysign(maxlateralforce, side);
        }
        chassis->AddForceAtPoint(w.TimesVector({side, 0, speed}), contactposition);
    }
    const float circumference = 2 * kTirePi * radius;
    if (airborne) {
        if (circumference > 0) turnspeed += speed / circumference * 360 / 60 * 0.03f;
        turnspeed *= 0.995f;
        lastposition.reset();
    } else if (lastposition && circumference > 0) {
        const TVec3 last = m.Inverse().TimesPoint(*lastposition);
        turnspeed = (position.z - last.z) / circumference * 360;
    }
    rotation += turnspeed;
    lastposition = m.TimesPoint(position);
}

} // namespace vantor
