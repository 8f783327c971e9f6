#pragma once
// Private: conversions between the engine's maths and Bullet's. Bullet is
// built in single precision, so its OpenGL matrices are TMat4's 16 floats.

#include "math/aabb.h"
#include "math/mat4.h"
#include "math/vec3.h"

#include <LinearMath/btTransform.h>

#include <cmath>

namespace vantor {

static_assert(sizeof(btScalar) == sizeof(float), "Bullet must be single precision");

inline btVector3 ToBullet(const TVec3& v) {
    return {v.x, v.y, v.z};
}

inline TVec3 ToVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Bullet knows no scale or shear: the rotation rows are made orthonormal.
inline btTransform ToBullet(const TMat4& m) {
    btTransform t;
    t.setFromOpenGLMatrix(m.Normalize().Pointer());
    btQuaternion q;
    t.getBasis().getRotation(q);
    t.setRotation(q.length2() > 0 ? q.normalized() : btQuaternion::getIdentity());
    return t;
}

// A matrix that is a rotation already is taken bit for bit, so that it
// survives being written and read again; others are made one.
inline btTransform ToBulletRigid(const TMat4& m) {
    btTransform t;
    t.setFromOpenGLMatrix(m.Pointer());
    const btMatrix3x3& b = t.getBasis();
    const btMatrix3x3 error = b * b.transpose();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::fabs(error[r][c] - (r == c ? 1 : 0)) > 1e-5f) return ToBullet(m);
    return b.determinant() > 0 ? t : ToBullet(m);
}

inline TMat4 ToMat4(const btTransform& t) {
    TMat4 m;
    t.getOpenGLMatrix(m.Pointer());
    return m;
}

inline TAABB ToAABB(const btVector3& lo, const btVector3& hi) {
    TAABB box;
    box.x0 = lo.x(), box.y0 = lo.y(), box.z0 = lo.z();
    box.x1 = hi.x(), box.y1 = hi.y(), box.z1 = hi.z();
    box.Update();
    return box;
}

} // namespace vantor
