#pragma once
// A line given by origin and delta; as a segment it runs to origin + delta.

#include "math/vec3.h"

#include <optional>
#include <string>

namespace vantor {

struct TLine {
    float x = 0, y = 0, z = 0, dx = 0, dy = 0, dz = 0;

    bool operator==(const TLine&) const = default;
    float* Pointer() { return &x; }
    const float* Pointer() const { return &x; }

    TLine Copy() const { return *this; }
    TVec3 Origin() const { return {x, y, z}; }
    TVec3 Delta() const { return {dx, dy, dz}; }
    TVec3 EndPoint() const { return Origin().Plus(Delta()); }
    TVec3 Evaluate(float t) const { return Origin().Plus(Delta().Scale(t)); }
    static TLine FromEndPoints(const TVec3& a, const TVec3& b) {
        const TVec3 d = b.Minus(a);
        return {a.x, a.y, a.z, d.x, d.y, d.z};
    }

    // Shortest distance between the two infinite lines.
    float DistanceTo(const TLine& line) const;
    // The point of this line nearest to the other; with a tolerance other than
    // -1, nothing when the lines pass at least that far apart.
    std::optional<TVec3> Intersects(const TLine& line, float tolerance) const;

    std::string ToString() const;
};

inline TLine Line(float x, float y, float z, float dx, float dy, float dz) {
    return {x, y, z, dx, dy, dz};
}

} // namespace vantor
