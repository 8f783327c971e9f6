/*
 * Thin public wrappers over the joint classes. Each limit setter only acts when the joint is of
 * the matching class.
 */
#include "physics/joint_api.h"

namespace vantor {

TJoint* CreateJointBall(TBody* parent, TBody* child, const TVec3* pivot, const TVec3* pin) {
    return TJointCustomBall::Create(parent, child, pivot, pin);
}

void SetBallJointLimits(TJoint* joint, float cone, float twistmin, float twistmax) {
    // dynamic_cast yields null both for a null joint and for a joint of another class, so the call
    // is skipped in either case.
    if (auto* j = dynamic_cast<TJointCustomBall*>(joint)) j->SetLimits(cone, twistmin, twistmax);
}

TJoint* CreateJointHinge(TBody* parent, TBody* child, const TVec3& pivot, const TVec3& pin) {
    return TJointCustom6DOFHinge::Create(parent, child, pivot, pin);
}

void SetHingeJointLimits(TJoint* joint, float min, float max) {
    if (auto* j = dynamic_cast<TJointCustom6DOFHinge*>(joint)) j->SetLimits(min, max);
}

TJoint* CreateJointSlider(TBody* parent, TBody* child, const TVec3& pivot, const TVec3& pin) {
    return TJointCustomSlider::Create(parent, child, pivot, pin);
}

void SetSliderJointLimits(TJoint* joint, float min, float max) {
    if (auto* j = dynamic_cast<TJointCustomSlider*>(joint)) j->SetLimits(min, max);
}

// The pin argument is unnamed and ignored, so the fixed joint always uses the bodies' current
// placement.
TJoint* CreateJointFixed(TBody* parent, TBody* child, const TVec3*) {
    return TJointFixed::Create(parent, child);
}

void FreeJoint(TJoint* joint) {
    if (joint) joint->Free();
}

void SetJointStiffness(TJoint* joint, float stiffness) {
    if (joint) joint->SetStiffness(stiffness);
}

float GetJointStiffness(TJoint* joint) {
    // A null joint returns 0, the same value as a joint with stiffness 0.
    return joint ? joint->GetStiffness() : 0;
}

void SetJointCollisionMode(TJoint* joint, int mode) {
    if (joint) joint->SetCollisionMode(mode);
}

} // namespace vantor
