/*
 * Finds where two infinite lines pass closest, from their origins and deltas. NearestParameters
 * gives the parameter on each line. DistanceTo measures between the two points, and Intersects
 * returns the point on this line.
 */
#include "math/line.h"

#include "math/text.h"

namespace vantor {

namespace {

// Parameters s (on a) and u (on b) of the mutually nearest points of two lines.
struct TNearest {
    float s, u;
};

TNearest NearestParameters(const TLine& l1, const TLine& l2) {
    const TVec3 d1 = l1.Delta(), d2 = l2.Delta();
    const TVec3 w = l1.Origin().Minus(l2.Origin());
    const float a = d1.Dot(d1), b = d1.Dot(d2), c = d2.Dot(d2);
    const float e = d1.Dot(w), g = d2.Dot(w);
    // s and u solve the two equations that make the connecting vector perpendicular to both
    // deltas. den is |d1|²|d2|² − (d1·d2)².
    const float den = a * c - b * b;
    return {(b * g - c * e) / den, (a * g - b * e) / den};
}

} // namespace

float TLine::DistanceTo(const TLine& line) const {
    const TNearest n = NearestParameters(*this, line);
    return Evaluate(n.s).DistanceTo(line.Evaluate(n.u));
}

std::optional<TVec3> TLine::Intersects(const TLine& line, float tolerance) const {
    const TNearest n = NearestParameters(*this, line);
    const TVec3 p = Evaluate(n.s);
    // A tolerance of -1 turns off the distance check, so the nearest point is always returned.
    if (tolerance != -1 && p.DistanceTo(line.Evaluate(n.u)) >= tolerance) return std::nullopt;
    return p;
}

std::string TLine::ToString() const {
    return "Line(" + FormatFloats(Pointer(), 6, ",") + ")";
}

} // namespace vantor
