/*
 * Builds tube meshes from cross-sections. Loft refines the sections with Catmull-Rom interpolation
 * and can add domed caps at either end. It then places each ring in a frame built from the path
 * direction and the reference vector, giving each ring sides + 1 vertices so the texture seam has
 * its own column. Consecutive rings are stitched into two triangles per quad, and normals and
 * tangents are computed last. The other helpers produce section lists for balls and closed loops,
 * and assign v by arc length.
 */
#include "shape_loft.h"

#include <algorithm>
#include <cmath>

namespace datagen {

using vantor::TVec2;
using vantor::TVec3;

namespace {

constexpr float kPi = 3.14159265358979f;

// Uniform Catmull-Rom returns p1 at t = 0 and p2 at t = 1, so the curve passes through every
// section.
float CatmullRom(float p0, float p1, float p2, float p3, float t) {
    return 0.5f * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                   (3 * p1 - p0 - 3 * p2 + p3) * t * t * t);
}

TLoftSection Interpolate(const TLoftSection& a, const TLoftSection& b, const TLoftSection& c,
                         const TLoftSection& d, float t) {
    TLoftSection s;
    s.centre = {CatmullRom(a.centre.x, b.centre.x, c.centre.x, d.centre.x, t),
                CatmullRom(a.centre.y, b.centre.y, c.centre.y, d.centre.y, t),
                CatmullRom(a.centre.z, b.centre.z, c.centre.z, d.centre.z, t)};
    // The spline can overshoot below zero between sections, so sizes are clamped. Power and v are
    // interpolated linearly instead.
    s.width = std::max(0.0f, CatmullRom(a.width, b.width, c.width, d.width, t));
    s.depth = std::max(0.0f, CatmullRom(a.depth, b.depth, c.depth, d.depth, t));
    s.power = b.power + (c.power - b.power) * t;
    s.v = b.v + (c.v - b.v) * t;
    return s;
}

// Each span yields steps rings, from t = 0 up to just before 1, and the last section is appended
// once. So n sections become (n - 1) * steps + 1 rings; with 3 sections and 4 steps that is 9. The
// end sections stand in as their own outer neighbours.
std::vector<TLoftSection> Refine(const std::vector<TLoftSection>& in, int steps) {
    std::vector<TLoftSection> out;
    const int n = int(in.size());
    for (int i = 0; i + 1 < n; ++i) {
        const TLoftSection& a = in[std::max(i - 1, 0)];
        const TLoftSection& d = in[std::min(i + 2, n - 1)];
        for (int k = 0; k < steps; ++k)
            out.push_back(Interpolate(a, in[i], in[i + 1], d, float(k) / float(steps)));
    }
    out.push_back(in.back());
    return out;
}

// A dome of rings beyond an open end; outward points away from the tube.
std::vector<TLoftSection> Cap(const TLoftSection& end, const TLoftSection& inner, int rings) {
    std::vector<TLoftSection> cap;
    // The cap points along the last span, from inner to end. When the two centres coincide it
    // points along +y.
    const TVec3 along = end.centre.Minus(inner.centre);
    const float step = along.Length();
    const TVec3 outward = step > 0 ? along.Scale(1 / step) : TVec3{0, 1, 0};
    // The dome's height is the smaller half extent, so a round end becomes a hemisphere. v keeps
    // the slope it had over the last span, so the texture runs on over the cap.
    const float length = std::min(end.width, end.depth);
    const float vslope = step > 0 ? (end.v - inner.v) / step : 0;
    for (int i = 1; i <= rings; ++i) {
        const float a = 0.5f * kPi * float(i) / float(rings);
        TLoftSection s = end;
        // Ring i sits at angle a on a quarter circle: it moves out by length * sin a and shrinks
        // by cos a. With 4 rings, the first lies about 0.38 of the length out at about 0.92 of the
        // end's size.
        const float reach = length * std::sin(a);
        s.centre = end.centre.Plus(outward.Scale(reach));
        s.width = end.width * std::cos(a);
        s.depth = end.depth * std::cos(a);
        s.v = end.v + vslope * reach;
        // The last ring is forced to zero size so the dome closes at a single point whatever cos
        // rounds to.
        if (i == rings) s.width = s.depth = 0;
        cap.push_back(s);
    }
    return cap;
}

// Central difference of neighbouring ring centres, one-sided at the ends. Coincident centres fall
// back to +y.
TVec3 Direction(const std::vector<TLoftSection>& rings, size_t k) {
    const size_t a = k > 0 ? k - 1 : 0, b = std::min(k + 1, rings.size() - 1);
    const TVec3 d = rings[b].centre.Minus(rings[a].centre);
    const float len = d.Length();
    return len > 1e-9f ? d.Scale(1 / len) : TVec3{0, 1, 0};
}

} // namespace

TVec2 Superellipse(float a, float power) {
    const float e = 2 / power;
    const auto shape = [e](float c) { return std::copysign(std::pow(std::fabs(c), e), c); };
    return {shape(std::sin(a)), shape(std::cos(a))};
}

std::vector<TLoftSection> SphereSections(const TVec3& centre, float radius, const TVec3& axis,
                                         int rings) {
    std::vector<TLoftSection> sections;
    for (int k = 0; k <= rings; ++k) {
        // Angles run from 0 to pi. So k = 0 is a zero-size ring at centre minus axis * radius, the
        // middle ring has the full radius, and rings + 1 sections reach the far pole.
        const float a = kPi * float(k) / float(rings);
        const float r = radius * std::sin(a);
        sections.push_back({centre.Minus(axis.Scale(radius * std::cos(a))), r, r, 2, 0});
    }
    return sections;
}

std::vector<TLoftSection> LoopSections(const TVec3& centre, const TVec3& a, const TVec3& b,
                                       float tube, int count) {
    std::vector<TLoftSection> sections;
    for (int k = 0; k <= count; ++k) {
        // Because of k % count, the last section uses angle 0 and repeats the first exactly, so
        // the loop closes without a gap.
        const float t = 2 * kPi * float(k % count) / float(count);
        const TVec3 p = centre.Plus(a.Scale(std::cos(t))).Plus(b.Scale(std::sin(t)));
        sections.push_back({p, tube, tube, 2, 0});
    }
    return sections;
}

void ArcLengthV(std::vector<TLoftSection>& sections, float scale, float start) {
    float v = start;
    for (size_t i = 0; i < sections.size(); ++i) {
        // v grows by the straight-line distance between consecutive centres, times scale. The
        // first section gets start.
        if (i > 0) v += sections[i].centre.DistanceTo(sections[i - 1].centre) * scale;
        sections[i].v = v;
    }
}

TShapeMesh Loft(const std::vector<TLoftSection>& sections, const TLoftOptions& options) {
    TShapeMesh mesh;
    if (sections.size() < 2 || options.sides < 3) return mesh;
    std::vector<TLoftSection> rings = Refine(sections, std::max(1, options.stepsPerSpan));
    if (options.capRings > 0 && options.capStart) {
        std::vector<TLoftSection> cap = Cap(rings[0], rings[1], options.capRings);
        // The start cap is built pointing backward from rings[1] to rings[0], then reversed. Its
        // tip comes first, so ring order still follows the path.
        std::reverse(cap.begin(), cap.end());
        rings.insert(rings.begin(), cap.begin(), cap.end());
    }
    if (options.capRings > 0 && options.capEnd) {
        const std::vector<TLoftSection> cap =
            Cap(rings.back(), rings[rings.size() - 2], options.capRings);
        rings.insert(rings.end(), cap.begin(), cap.end());
    }
    const int sides = options.sides;
    for (size_t k = 0; k < rings.size(); ++k) {
        const TLoftSection& r = rings[k];
        const TVec3 t = Direction(rings, k);
        // The depth axis b is the reference vector with its component along the path removed. If
        // the path runs along the reference, b falls back to -z, and a = b × t completes the
        // frame.
        TVec3 b = options.reference.Minus(t.Scale(t.Dot(options.reference)));
        b = b.Length() > 1e-6f ? b.Normalize() : TVec3{0, 0, -1};
        const TVec3 a = b.Cross(t);
        // j runs up to sides inclusive. The last vertex repeats the first position with u =
        // uScale, so the seam gets its own uv column.
        for (int j = 0; j <= sides; ++j) {
            const TVec2 se = Superellipse(2 * kPi * float(j % sides) / float(sides), r.power);
            const TVec3 p = r.centre.Plus(a.Scale(r.width * se.x)).Minus(b.Scale(r.depth * se.y));
            const TVec2 uv{options.uvOffset.x + options.uScale * float(j) / float(sides),
                           options.uvOffset.y + r.v};
            // The skin is evaluated at the final vertex position.
            mesh.AddVertex(p, uv, options.skin ? options.skin(p) : TSkin::Rigid(0));
        }
    }
    const int stride = sides + 1;
    for (int k = 0; k + 1 < int(rings.size()); ++k)
        for (int j = 0; j < sides; ++j) {
            // v00 is ring k, column j. Each quad between rings k and k + 1 becomes two triangles
            // with the same winding.
            const int v00 = k * stride + j, v01 = v00 + 1;
            const int v10 = v00 + stride, v11 = v10 + 1;
            mesh.AddTriangle(v00, v01, v10);
            mesh.AddTriangle(v01, v11, v10);
        }
    mesh.ComputeNormals();
    mesh.ComputeTangents();
    return mesh;
}

} // namespace datagen
