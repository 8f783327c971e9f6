/*
 * Out-of-line TVec3 operations: normalizing and blending, conversions to TVec4, TQuat and TMat4,
 * axis and order queries, and the comma-separated text form that FromField reads back.
 */
#include "math/vec3.h"

#include "math/mat4.h"
#include "math/quat.h"
#include "math/scalar.h"
#include "math/text.h"
#include "math/vec4.h"
#include "runtime/error.h"

namespace vantor {

TVec4 TVec3::ToVec4() const {
    return {x, y, z, 1};
}

TVec3 TVec3::Normalize(TVec3* out) const {
    const float len = Length();
    if (len == 0) return {};
    const TVec3 r{x / len, y / len, z / len};
    if (out) *out = r;
    return r;
}

TVec3 TVec3::Blend(const TVec3& v, float t, TVec3* out) const {
    const TVec3 r = Scale(1 - t).Plus(v.Scale(t));
    if (out) *out = r;
    return r;
}

TVec3 TVec3::FromQuat(const TQuat& q) {
    return q.ToEuler();
}

TMat4 TVec3::ToMat4() const {
    return TMat4::FromDir(*this, 3);
}

// x must be strictly the largest, and y wins a tie with z, so (3, 3, 1) and (1, 2, 2) both give 2.
int TVec3::GetMainAxis() const {
    const float ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    if (ax > ay && ax > az) return 1;
    return az <= ay ? 2 : 3;
}

int TVec3::Compare(const TVec3& o) const {
    if (*this == o) return 0;
    // This is a partial order, not a sort key: (1, 2, 3) against (1, 2, 2) gives 1, but (0, 5, 0)
    // against (1, 0, 0) gives -1, and so does the reverse.
    return x >= o.x && y >= o.y && z >= o.z ? 1 : -1;
}

std::string TVec3::ToString() const {
    return FormatFloats(Pointer(), 3, ",");
}

TVec3& TVec3::FromField(const std::string& text) {
    const auto parts = SplitText(text, ',');
    if (parts.size() != 3) RuntimeError("Format error");
    x = ParseFloat(parts[0]);
    y = ParseFloat(parts[1]);
    z = ParseFloat(parts[2]);
    return *this;
}

} // namespace vantor
