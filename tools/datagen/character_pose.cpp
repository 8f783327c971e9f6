/*
 * Turns a pose's per-bone angles into local bone matrices. Set mirrors a left-side turn onto the
 * right-side bone, and Arm and Leg route three bones of a limb through Set. Local builds a
 * rotation from the angles and adds the bone's bind offset from its parent. LegDrop finds how far
 * a foot rises when its leg bends, and Ground in the clips subtracts that from the hips. Blend
 * mixes two poses for keyed clips.
 */
#include "character_pose.h"

#include <cmath>

namespace datagen {

using vantor::TMat4;
using vantor::TVec3;

namespace {

constexpr float kRad = 3.14159265358979f / 180;

// Rows are the images of the axes, as in every TMat4.
TMat4 Turn(int axis, float degrees) {
    const float c = std::cos(degrees * kRad), s = std::sin(degrees * kRad);
    TMat4 m = TMat4::Identity();
    // Each row is the image of one axis: about x, row j becomes (0, c, s) and row k becomes (0,
    // -s, c).
    if (axis == 0) m.jy = c, m.jz = s, m.ky = -s, m.kz = c;
    if (axis == 1) m.ix = c, m.iz = -s, m.kx = s, m.kz = c;
    if (axis == 2) m.ix = c, m.iy = s, m.jx = -s, m.jy = c;
    return m;
}

// First a, then b: each row of a carried through b.
TMat4 Then(const TMat4& a, const TMat4& b) {
    TMat4 r = TMat4::Identity();
    // Only the rotation rows are combined; r keeps the identity translation, which Local fills in
    // afterwards.
    const TVec3 i = b.TimesVector(a.I()), j = b.TimesVector(a.J()), k = b.TimesVector(a.K());
    r.ix = i.x, r.iy = i.y, r.iz = i.z;
    r.jx = j.x, r.jy = j.y, r.jz = j.z;
    r.kx = k.x, r.ky = k.y, r.kz = k.z;
    return r;
}

} // namespace

void TPose::Set(int leftBone, float side, const TVec3& angles) {
    const int bone = side > 0 ? leftBone : MirrorBone(leftBone);
    // Reflecting across x = 0 keeps turns about x but reverses those about y and z, so a left
    // spread of 14 becomes -14 on the right.
    turn[bone] = side > 0 ? angles : TVec3{angles.x, -angles.y, -angles.z};
}

void TPose::Arm(float side, float swing, float spread, float elbow, float wrist) {
    Set(BONE_UPPERARM_L, side, {swing, 0, spread});
    Set(BONE_FOREARM_L, side, {elbow, 0, 0});
    Set(BONE_HAND_L, side, {wrist, 0, 0});
}

void TPose::Leg(float side, float thigh, float knee, float foot, float spread) {
    Set(BONE_THIGH_L, side, {thigh, 0, spread});
    Set(BONE_SHIN_L, side, {knee, 0, 0});
    Set(BONE_FOOT_L, side, {foot, 0, 0});
}

TMat4 TPose::Local(int bone) const {
    const TBoneDef& def = CharacterSkeleton()[bone];
    const TVec3 parent = def.parent < 0 ? TVec3{} : CharacterSkeleton()[def.parent].position;
    const TVec3& a = turn[bone];
    // Twist about y comes first, then spread about z, then swing about x.
    TMat4 m = Then(Then(Turn(1, a.y), Turn(2, a.z)), Turn(0, a.x));
    TVec3 offset = def.position.Minus(parent);
    // Only the root carries the hips offset, so moving the hips moves the whole figure.
    if (def.parent < 0) offset = offset.Plus(hips);
    m.tx = offset.x, m.ty = offset.y, m.tz = offset.z;
    return m;
}

float TPose::LegDrop(float side) const {
    const auto& bones = CharacterSkeleton();
    const int thigh = side > 0 ? BONE_THIGH_L : BONE_THIGH_R;
    // Uses thigh + 1 and thigh + 2 as shin and foot, which the enum order gives.
    const float upper = bones[thigh].position.y - bones[thigh + 1].position.y;
    const float lower = bones[thigh + 1].position.y - bones[thigh + 2].position.y;
    const float a = turn[thigh].x * kRad, b = (turn[thigh].x + turn[thigh + 1].x) * kRad;
    // With the thigh at 0 and the knee at -90, a is 0 and b is -90°, so the hips sink by the whole
    // shin: 0.87 - 0.49 is the thigh, and 0.49 - 0.095 = 0.395 for the shin.
    return upper * (1 - std::cos(a)) + lower * (1 - std::cos(b));
}

TPose Blend(const TPose& a, const TPose& b, float t) {
    TPose r;
    for (size_t i = 0; i < r.turn.size(); ++i)
        r.turn[i] = a.turn[i].Blend(b.turn[i], t);
    r.hips = a.hips.Blend(b.hips, t);
    return r;
}

} // namespace datagen
