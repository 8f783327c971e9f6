// Ball, hinge and slider: the library's ready-made constraints, the parent
// as its first body, so that angles and distances read child against parent.
#include "physics/body.h"
#include "physics/bullet_joint.h"
#include "physics/joint.h"
#include "physics/physics_body.h"

#include <numbers>

namespace vantor {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

// Row i along the pin, at the pivot.
TMat4 PinFrame(const TVec3& pivot, const TVec3& pin) {
    TMat4 m = TMat4::FromDir(pin, 1);
    m.tx = pivot.x, m.ty = pivot.y, m.tz = pivot.z;
    m.tw = 1;
    return m;
}

struct TFrames {
    btRigidBody& parent;
    btRigidBody& child;
    btTransform inparent, inchild;
};

TFrames FramesOf(TBody& parent, TBody& child, const TMat4& parentframe, const TMat4& childframe) {
    TPhysicsBody& p = *parent.PhysicsBody();
    TPhysicsBody& c = *child.PhysicsBody();
    return {RigidOf(p), RigidOf(c), ComFrame(p, parentframe), ComFrame(c, childframe)};
}

// The library's hinge turns about its frames' Z: the pin row moves there.
btTransform PinOnZ(const btTransform& t) {
    const btMatrix3x3& b = t.getBasis();
    btMatrix3x3 turned;
    for (int r = 0; r < 3; ++r)
        turned[r] = btVector3(b[r][1], b[r][2], b[r][0]);
    return btTransform(turned, t.getOrigin());
}

} // namespace

// --- Ball.

TJointCustomBall* TJointCustomBall::Create(TBody* parent, TBody* child, const TVec3* pivot,
                                           const TVec3* pin) {
    if (!JoinableBodies(parent, child)) return nullptr;
    const TVec3 at = pivot ? *pivot : parent->mat.Translation();
    const TVec3 dir = pin ? *pin : parent->mat.Translation().Minus(child->mat.Translation());
    auto* joint = new TJointCustomBall();
    joint->AttachAt(parent, child, PinFrame(at, dir));
    return joint;
}

void TJointCustomBall::SetLimits(float cone, float twistmin, float twistmax) {
    limited_ = true;
    cone_ = cone, twistmin_ = twistmin, twistmax_ = twistmax;
    RebuildConstraint();
}

TJointConstraintPtr TJointCustomBall::MakeConstraint() {
    TFrames f = FramesOf(*parent, *child, parentframe_, childframe_);
    if (!limited_)
        return WrapConstraint(std::make_unique<btPoint2PointConstraint>(
            f.parent, f.child, f.inparent.getOrigin(), f.inchild.getOrigin()));
    // A symmetric twist range about zero: the child's frame is turned back
    // by the middle of the range.
    const float middle = (twistmin_ + twistmax_) / 2 * kRadiansPerDegree;
    const float span = (twistmax_ - twistmin_) / 2 * kRadiansPerDegree;
    const btTransform inchild = f.inchild * btTransform(btQuaternion(btVector3(1, 0, 0), -middle));
    auto c = std::make_unique<btConeTwistConstraint>(f.parent, f.child, f.inparent, inchild);
    const float cone = cone_ * kRadiansPerDegree;
    c->setLimit(cone, cone, span);
    return WrapConstraint(std::move(c));
}

// --- Hinge.

TJointCustom6DOFHinge* TJointCustom6DOFHinge::Create(TBody* parent, TBody* child,
                                                     const TVec3& pivot, const TVec3& pin) {
    if (!JoinableBodies(parent, child)) return nullptr;
    auto* joint = new TJointCustom6DOFHinge();
    joint->AttachAt(parent, child, PinFrame(pivot, pin));
    return joint;
}

void TJointCustom6DOFHinge::SetLimits(float min, float max) {
    limited_ = min != 0 || max != 0;
    min_ = min, max_ = max;
    RebuildConstraint();
}

TJointConstraintPtr TJointCustom6DOFHinge::MakeConstraint() {
    TFrames f = FramesOf(*parent, *child, parentframe_, childframe_);
    auto c = std::make_unique<btHingeConstraint>(f.parent, f.child, PinOnZ(f.inparent),
                                                 PinOnZ(f.inchild), true);
    if (limited_)
        c->setLimit(min_ * kRadiansPerDegree, max_ * kRadiansPerDegree);
    else
        c->setLimit(1, -1);
    return WrapConstraint(std::move(c));
}

// --- Slider.

TJointCustomSlider* TJointCustomSlider::Create(TBody* parent, TBody* child, const TVec3& pivot,
                                               const TVec3& pin) {
    if (!JoinableBodies(parent, child)) return nullptr;
    auto* joint = new TJointCustomSlider();
    joint->AttachAt(parent, child, PinFrame(pivot, pin));
    return joint;
}

void TJointCustomSlider::SetLimits(float min, float max) {
    min_ = min, max_ = max;
    RebuildConstraint();
}

TJointConstraintPtr TJointCustomSlider::MakeConstraint() {
    TFrames f = FramesOf(*parent, *child, parentframe_, childframe_);
    auto c = std::make_unique<btSliderConstraint>(f.parent, f.child, f.inparent, f.inchild, true);
    // The library frees the slide when lower > upper, as wanted.
    c->setLowerLinLimit(min_);
    c->setUpperLinLimit(max_);
    // A stop that does not bounce back, as the other joints' limits.
    c->setRestitutionLimLin(0);
    return WrapConstraint(std::move(c));
}

} // namespace vantor
