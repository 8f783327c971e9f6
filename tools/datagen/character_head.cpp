#include "character_head.h"

#include "character_skeleton.h"
#include "procedural_texture.h"
#include "shape_loft.h"

#include <algorithm>
#include <cmath>

namespace datagen {

using vantor::TVec2;
using vantor::TVec3;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kCentreY = 1.60f, kHalfHeight = 0.165f, kPower = 2.3f;
constexpr int kRings = 30, kSides = 32;

// The head's cross-section at v: a rounder, wider crown over a narrower jaw
// that sits a little forward.
TLoftSection HeadSection(float v) {
    const float a = kPi * v;
    // Clamped: sin(pi) comes out a hair below zero.
    const float s = std::pow(std::max(0.0f, std::sin(a)), 0.75f);
    const float crown = 0.86f + 0.14f * SmoothStep(0.2f, 0.7f, v);
    TLoftSection section;
    section.centre = {0, kCentreY - kHalfHeight * std::cos(a), -0.012f * std::sin(a) * (1 - v)};
    section.width = 0.148f * s * crown;
    section.depth = 0.138f * s * (0.93f + 0.07f * crown);
    section.power = kPower;
    section.v = v;
    return section;
}

} // namespace

TVec3 HeadPoint(float u, float v) {
    const TLoftSection s = HeadSection(v);
    const TVec2 se = Superellipse(2 * kPi * u, s.power);
    // The loft's ring axes for a path up +y with the reference -z.
    return s.centre.Plus({s.width * se.x, 0, s.depth * se.y});
}

TVec3 HeadNormal(float u, float v) {
    const float e = 1e-3f;
    const TVec3 du = HeadPoint(u + e, v).Minus(HeadPoint(u - e, v));
    const TVec3 dv = HeadPoint(u, v + e).Minus(HeadPoint(u, v - e));
    return du.Cross(dv).Normalize();
}

TShapeMesh HeadMesh(float v0, float v1) {
    std::vector<TLoftSection> sections;
    for (int k = 0; k <= kRings; ++k) {
        TLoftSection s = HeadSection(float(k) / kRings);
        s.v = v0 + (v1 - v0) * s.v;
        sections.push_back(s);
    }
    TLoftOptions options;
    options.sides = kSides;
    options.skin = [](const TVec3&) { return TSkin::Rigid(BONE_HEAD); };
    return Loft(sections, options);
}

TShapeMesh EyeLidMesh() {
    TShapeMesh mesh;
    constexpr int rings = 6, sectors = 24;
    // A cap of a sphere whose rim sinks into the head, so no gap shows around
    // the lid however the head curves beneath it.
    constexpr float sphere = 0.05f, sink = 0.008f;
    const float rimDepth = std::sqrt(sphere * sphere - kEyeRadius * kEyeRadius);
    for (const float side : {1.0f, -1.0f}) {
        const float u = side > 0 ? kEyeU : 1 - kEyeU;
        const TVec3 n = HeadNormal(u, kEyeV);
        const TVec3 at = HeadPoint(u, kEyeV).Minus(n.Scale(sink));
        const TVec3 up = TVec3{0, 1, 0}.Minus(n.Scale(n.y)).Normalize();
        const TVec3 right = n.Cross(up); // the viewer's right, looking at the face
        const TVec3 centre = at.Minus(n.Scale(rimDepth));
        const TSkin skin = TSkin::Rigid(BONE_HEAD);
        const auto vertex = [&](float x, float y) {
            const TVec3 flat = at.Plus(right.Scale(x)).Plus(up.Scale(y));
            const TVec3 p = centre.Plus(flat.Minus(centre).Normalize().Scale(sphere));
            return mesh.AddVertex(p, {0.5f + 0.5f * x / kEyeRadius, 0.5f - 0.5f * y / kEyeRadius},
                                  skin);
        };
        const int middle = vertex(0, 0);
        const int first = mesh.VertexCount();
        for (int r = 1; r <= rings; ++r)
            for (int k = 0; k < sectors; ++k) {
                const float a = 2 * kPi * k / sectors, radius = kEyeRadius * r / rings;
                vertex(radius * std::cos(a), radius * std::sin(a));
            }
        // Angles turn from the right towards up, so each triangle runs
        // against them to face outward.
        const auto ring = [&](int r, int k) { return first + (r - 1) * sectors + k % sectors; };
        for (int k = 0; k < sectors; ++k)
            mesh.AddTriangle(middle, ring(1, k + 1), ring(1, k));
        for (int r = 1; r < rings; ++r)
            for (int k = 0; k < sectors; ++k) {
                mesh.AddTriangle(ring(r, k), ring(r + 1, k + 1), ring(r + 1, k));
                mesh.AddTriangle(ring(r, k), ring(r, k + 1), ring(r + 1, k + 1));
            }
    }
    mesh.ComputeNormals();
    mesh.ComputeTangents();
    return mesh;
}

} // namespace datagen
