// The fluid's push on a body: each convex part is clipped by the fluid
// plane; the part under it is lifted at its centre and slowed by the
// fluid's viscosity in proportion to how much of the body is under.
#include "physics/body_internal.h"

#include "physics/bullet_body.h"
#include "physics/physics_shape_parts.h"
#include "runtime/clock.h"
#include "scene/world.h"

#include <cmath>
#include <numbers>

namespace vantor {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;
// The drag of a fluid whose plane comes from the script hook.
constexpr float kHookViscosity = 1.5f;

// The fluid plane for this body now, and the drag that goes with it.
bool FluidPlane(TBody& body, TPhysicsBody& physics, TPlane* plane, float* linear, float* angular) {
    TWorld& w = *body.world;
    if (w.SetBuoyancyHeight) {
        const TVec3 centre{body.aabb.cx, body.aabb.cy, body.aabb.cz};
        *plane = TPlane::Ground();
        w.SetBuoyancyHeight(&centre, plane);
        *linear = *angular = kHookViscosity;
        if (plane->DistanceToPoint(centre) < body.aabb.radius)
            physics.Internal().rigid.setAngularVelocity(
                physics.Internal().rigid.getAngularVelocity() * 0.9f);
        return true;
    }
    if (!w.fluidplane) return false;
    *plane = *w.fluidplane;
    // Each body rides its own phase of a wave with a 3.6 s period.
    const float phase = (AppTime() / 10 + body.buoyancyoffset) * kRadiansPerDegree;
    plane->d += std::sin(phase) * w.fluidwaveamplitude * 0.5f;
    *linear = w.fluidLinearViscosity;
    *angular = w.fluidAngularViscosity;
    return true;
}

} // namespace

void ApplyBuoyancy(TBody& body, TPhysicsBody& physics) {
    if (!body.buoyant || !body.world || !body.shape || !body.shape->newtonCollision) return;
    btRigidBody& rigid = physics.Internal().rigid;
    if (rigid.getInvMass() == 0) return;
    TPlane plane;
    float linear = 0, angular = 0;
    if (!FluidPlane(body, physics, &plane, &linear, &angular)) return;
    const float length = plane.Normal().Length();
    if (!(length > 0)) return;
    const btVector3 normal = ToBullet(plane.Normal()) / length;
    const btScalar d = plane.d / length;

    const TPhysicsShape& shape = *body.shape->newtonCollision;
    const TVec3 s = body.mat.Scale();
    const btVector3 scale(s.x, s.y, s.z);
    const btScalar whole = WholeSolid(shape).volume * std::fabs(s.x * s.y * s.z);
    if (!(whole > 0)) return;
    // The parts are in the body's own frame; the library's is at the centre of mass.
    const btTransform place = rigid.getWorldTransform() * physics.Internal().tocom.inverse();
    const btVector3 gravity = ToBullet(body.world->gravity);
    const btVector3 com = rigid.getCenterOfMassPosition();
    btScalar under = 0;
    for (const TConvexPart& part : ConvexParts(shape)) {
        const TSolidPiece piece = ClipPart(part, place, normal, d, scale);
        if (piece.volume <= 0) continue;
        under += piece.volume;
        rigid.applyForce(-gravity * (body.world->fluiddensity * piece.volume),
                         piece.centroid - com);
    }
    if (under <= 0) return;
    // A sleeping body gets no forces: in waves it would freeze in place.
    if (body.world->fluidwaveamplitude != 0 && !body.world->SetBuoyancyHeight) rigid.activate();
    const btScalar share = under / whole;
    const btScalar mass = 1 / rigid.getInvMass();
    rigid.applyCentralForce(-rigid.getLinearVelocity() * (linear * mass * share));
    rigid.applyTorque(-rigid.getAngularVelocity() * (angular * mass * share));
}

} // namespace vantor
