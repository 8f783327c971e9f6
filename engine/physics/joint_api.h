#pragma once
// The public joint functions. Creators give null for a null, freed or
// shared parent and child; the others do nothing for a null joint.

#include "math/vec3.h"
#include "physics/body.h"
#include "physics/joint.h"

namespace vantor {

// Null pivot: the parent's position; null pin: from the child to the parent.
TJoint* CreateJointBall(TBody* parent, TBody* child, const TVec3* pivot = nullptr,
                        const TVec3* pin = nullptr);
// Degrees.
void SetBallJointLimits(TJoint* joint, float cone, float twistmin, float twistmax);
TJoint* CreateJointHinge(TBody* parent, TBody* child, const TVec3& pivot, const TVec3& pin);
// Degrees; both 0 frees the hinge.
void SetHingeJointLimits(TJoint* joint, float min, float max);
TJoint* CreateJointSlider(TBody* parent, TBody* child, const TVec3& pivot, const TVec3& pin);
// Distances; max < min frees the slider.
void SetSliderJointLimits(TJoint* joint, float min, float max);
// pin is not used.
TJoint* CreateJointFixed(TBody* parent, TBody* child, const TVec3* pin = nullptr);
void FreeJoint(TJoint* joint);
void SetJointStiffness(TJoint* joint, float stiffness);
float GetJointStiffness(TJoint* joint);
void SetJointCollisionMode(TJoint* joint, int mode);

} // namespace vantor
