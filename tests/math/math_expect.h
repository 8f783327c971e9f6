#pragma once
// Comparisons of the maths types for the tests, and bridges to glm, the
// independent reference.

#include "math/math.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

namespace vantor::test {

inline constexpr float kTol = 1e-5f;

// Element-wise comparison of n floats, reporting the first difference.
inline ::testing::AssertionResult FloatsNear(const float* a, const float* b, int n, float tol) {
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(a[i] - b[i]) <= tol))
            return ::testing::AssertionFailure()
                   << "element " << i << ": " << a[i] << " vs " << b[i];
    return ::testing::AssertionSuccess();
}

template <typename T> constexpr int FloatCount() {
    return sizeof(T) / sizeof(float);
}

template <typename T>::testing::AssertionResult Near(const T& a, const T& b, float tol = kTol) {
    auto r = FloatsNear(a.Pointer(), b.Pointer(), FloatCount<T>(), tol);
    if (!r) r << "\n" << a.ToString() << "\nvs\n" << b.ToString();
    return r;
}

inline ::testing::AssertionResult Near(const TMat4& a, const glm::mat4& b, float tol = kTol) {
    return FloatsNear(a.Pointer(), glm::value_ptr(b), 16, tol);
}

// The same rotation: q and -q both count.
inline ::testing::AssertionResult SameRotation(const TQuat& a, const TQuat& b, float tol = kTol) {
    const TQuat neg{-b.x, -b.y, -b.z, -b.w};
    if (FloatsNear(a.Pointer(), b.Pointer(), 4, tol) ||
        FloatsNear(a.Pointer(), neg.Pointer(), 4, tol))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToString() << " vs " << b.ToString();
}

inline glm::mat4 ToGlm(const TMat4& m) {
    return glm::make_mat4(m.Pointer());
}

// FromRotation(q) holds the rows of the standard matrix of q's conjugate:
// this engine's quaternions turn the other way round.
inline glm::quat ToGlmRotation(const TQuat& q) {
    return glm::quat(q.w, -q.x, -q.y, -q.z);
}

} // namespace vantor::test
