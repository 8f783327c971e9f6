// Forces, torques and velocities of a body. Vectors given in the body's own
// space (global 0) are turned into world space first; angles are degrees
// here and radians in the library.
#include "physics/body.h"

#include "math/tform.h"
#include "physics/physics_body.h"

#include <cmath>
#include <numbers>

namespace vantor {

namespace {

// Degrees per radian, about 57.3. Multiply by it to turn the library's radians into degrees.
constexpr float kDegrees = 180 / std::numbers::pi_v<float>;

// With global nonzero, v is already world space. With 0 it is rotated out of the body's space
// through its matrix.
TVec3 ToWorld(const TVec3& v, int global, const TMat4& mat) {
    return global ? v : TFormVector(v, &mat, nullptr);
}

} // namespace

// Every setter here is a no-op without a physics body, and each ends with Unfreeze.
void TBody::SetVelocity(const TVec3& v, int global) {
    if (!newtonBody) return;
    newtonBody->SetVelocity(ToWorld(v, global, mat));
    Unfreeze();
}

void TBody::SetOmega(const TVec3& v, int global) {
    if (!newtonBody) return;
    // Degrees per second are turned into radians: 90 becomes about 1.571.
    newtonBody->SetOmega(ToWorld(v, global, mat).Scale(1 / kDegrees));
    Unfreeze();
}

void TBody::SetForce(const TVec3& v, int global) {
    if (!newtonBody) return;
    newtonBody->SetForce(ToWorld(v, global, mat));
    Unfreeze();
}

void TBody::SetTorque(const TVec3& v, int global) {
    if (!newtonBody) return;
    newtonBody->SetTorque(ToWorld(v, global, mat));
    Unfreeze();
}

void TBody::AddForce(const TVec3& v, int global) {
    if (!newtonBody) return;
    newtonBody->AddForce(ToWorld(v, global, mat));
    Unfreeze();
}

void TBody::AddTorque(const TVec3& v, int global) {
    if (!newtonBody) return;
    newtonBody->AddTorque(ToWorld(v, global, mat));
    Unfreeze();
}

void TBody::AddForceAtPoint(const TVec3& force, const TVec3& point) {
    if (!newtonBody) return;
    // The lever arm is measured from the next-step position, not the current matrix.
    const TVec3 r = point.Minus(newtonBody->NextMatrix().Translation());
    newtonBody->AddForce(force);
    // The torque is r × F scaled by kDegrees. For example, r=(1,0,0) and F=(0,10,0) give (0,0,10),
    // which becomes about (0,0,573).
    newtonBody->AddTorque(r.Cross(force).Scale(kDegrees));
    Unfreeze();
}

TVec3 TBody::GetVelocityAtPoint(const TVec3& point) {
    if (!newtonBody) return {};
    const TVec3 r = point.Minus(newtonBody->NextMatrix().Translation());
    // The velocity at the point is v minus r × ω, with ω in radians, which equals v + ω × r.
    const TVec3 w = GetOmega(1).Scale(1 / kDegrees);
    return GetVelocity(1).Minus(r.Cross(w));
}

TVec3 TBody::GetVelocity(int global) {
    // The cached velocity is refreshed from the physics body when there is one; otherwise the last
    // cached value is returned.
    if (newtonBody) velocity = newtonBody->Velocity();
    return global ? velocity : TFormVector(velocity, nullptr, &mat);
}

TVec3 TBody::GetOmega(int global) {
    if (newtonBody) omega = newtonBody->Omega();
    const TVec3 w = omega.Scale(kDegrees);
    return global ? w : TFormVector(w, nullptr, &mat);
}

TVec3 TBody::CalcVelocity(const TVec3& target, float rate) const {
    if (!newtonBody) return {};
    return target.Minus(newtonBody->Matrix().Translation()).Scale(rate);
}

TVec3 TBody::CalcOmega(const TVec3& rotation, float rate) const {
    if (!newtonBody) return {};
    TQuat c = newtonBody->Matrix().Rotation();
    TVec3 euler = rotation;
    const TQuat q = euler.ToQuat();
    // q and -q are the same rotation. Moving c onto q's side takes the short way round, which
    // keeps the angle at 180 degrees or less.
    if (q.Dot(c) < 0) c = {-c.x, -c.y, -c.z, -c.w};
    const TQuat d = q.Inverse().Times(c);
    const TVec3 v{d.x, d.y, d.z};
    const float s = v.Dot(v);
    // Nearly equal orientations return zero, which avoids dividing by a vanishing sqrt(s).
    if (s < 1e-10f) return {};
    // For a 90-degree difference, sqrt(s) ≈ 0.707 and d.w ≈ 0.707, so 2·atan2 gives 90.
    const float angle = 2 * std::atan2(std::sqrt(s), d.w) * kDegrees;
    return v.Scale(angle * rate / std::sqrt(s));
}

} // namespace vantor
