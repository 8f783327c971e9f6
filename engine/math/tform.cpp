/*
 * Carries points, directions, rotations and planes from src's space to dst's through world space.
 * TSpaceChange inverts dst once and applies src, then that inverse. The free functions build one
 * per call; TFormPlane uses it for a point and the normal, while TFormQuat goes through matrix
 * products and Rotation.
 */
#include "math/tform.h"

namespace vantor {

namespace {

TMat4 WithoutTranslation(TMat4 m) {
    m.tx = m.ty = m.tz = 0;
    return m;
}

} // namespace

TSpaceChange::TSpaceChange(const TMat4* src, const TMat4* dst) : src_(src) {
    // src_ is kept as a pointer, so *src must outlive this object.
    if (dst) dstInverse_ = dst->Inverse();
}

TVec3 TSpaceChange::Point(const TVec3& p) const {
    const TVec3 world = src_ ? src_->TimesPoint(p) : p;
    return dstInverse_ ? dstInverse_->TimesPoint(world) : world;
}

TVec3 TSpaceChange::Vector(const TVec3& v) const {
    const TVec3 world = src_ ? src_->TimesVector(v) : v;
    return dstInverse_ ? dstInverse_->TimesVector(world) : world;
}

TVec3 TFormPoint(const TVec3& p, const TMat4* src, const TMat4* dst) {
    return TSpaceChange(src, dst).Point(p);
}

TVec3 TFormVector(const TVec3& v, const TMat4* src, const TMat4* dst) {
    return TSpaceChange(src, dst).Vector(v);
}

TVec3 TFormNormal(const TVec3& n, const TMat4* src, const TMat4* dst) {
    return TFormVector(n, src, dst).Normalize();
}

TQuat TFormQuat(const TQuat& q, const TMat4* src, const TMat4* dst) {
    TQuat r = q;
    // Rotation normalises the axis rows first, so scale in src or dst does not enter the
    // quaternion.
    if (src) r = WithoutTranslation(*src).Times(TMat4::FromRotation(r)).Rotation();
    if (dst) {
        const TMat4 inverse = WithoutTranslation(dst->Inverse());
        r = inverse.Times(TMat4::FromRotation(r)).Rotation().Normalize();
    }
    return r;
}

// Moves one point of the plane along with its normal, so that d follows the
// plane wherever it lies.
TPlane TFormPlane(const TPlane& plane, const TMat4* src, const TMat4* dst) {
    const TSpaceChange change(src, dst);
    const TVec3 n = plane.Normal();
    // n·(−d / n·n) is the plane point nearest the origin: (0, 2, 0, −6) gives (0, 3, 0).
    const TVec3 p = change.Point(n.Scale(-plane.d / n.Dot(n)));
    const TVec3 n2 = change.Vector(n);
    return {n2.x, n2.y, n2.z, -n2.Dot(p)};
}

} // namespace vantor
