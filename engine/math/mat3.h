#pragma once
// A 3×3 matrix of three axis rows.

#include <string>

namespace vantor {

struct TMat4;

struct TMat3 {
    float ix = 0, iy = 0, iz = 0;
    float jx = 0, jy = 0, jz = 0;
    float kx = 0, ky = 0, kz = 0;

    bool operator==(const TMat3&) const = default;
    float* Pointer() { return &ix; }
    const float* Pointer() const { return &ix; }

    // Rows copied, translation zero, tw = 1.
    TMat4 ToMat4() const;
    std::string ToString() const;
};

} // namespace vantor
