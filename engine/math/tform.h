#pragma once
// Transforms between spaces given by global matrices; a null matrix is world
// space. src is the space the value is in, dst the space it is wanted in.

#include "math/mat4.h"

namespace vantor {

// The change from one space to another: src's matrix, then the inverse of dst's.
class TSpaceChange {
  public:
    TSpaceChange(const TMat4* src, const TMat4* dst);

    TVec3 Point(const TVec3& p) const;
    // Rotation and scale only.
    TVec3 Vector(const TVec3& v) const;

  private:
    const TMat4* src_;
    std::optional<TMat4> dstInverse_;
};

TVec3 TFormPoint(const TVec3& p, const TMat4* src, const TMat4* dst);
TVec3 TFormVector(const TVec3& v, const TMat4* src, const TMat4* dst);
// TFormVector, normalised.
TVec3 TFormNormal(const TVec3& n, const TMat4* src, const TMat4* dst);
TQuat TFormQuat(const TQuat& q, const TMat4* src, const TMat4* dst);
TPlane TFormPlane(const TPlane& plane, const TMat4* src, const TMat4* dst);

} // namespace vantor
