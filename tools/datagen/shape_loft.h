#pragma once
// Lofted and swept shapes: a tube through a run of cross-sections, each a
// superellipse around a point of the path. Limbs, torsos, heads and shoes of
// generated models are all made this way.

#include "shape_mesh.h"

#include <functional>
#include <vector>

namespace datagen {

struct TLoftSection {
    vantor::TVec3 centre;
    float width = 0.1f; // half extent along the side axis
    float depth = 0.1f; // half extent along the reference axis
    float power = 2;    // 2 is an ellipse; larger values square it off
    float v = 0;        // texture coordinate along the path
};

struct TLoftOptions {
    int sides = 24;       // vertices around a ring (plus one for the seam)
    int stepsPerSpan = 1; // rings per gap between sections (Catmull-Rom between)
    int capRings = 0;     // rounded caps of this many rings close open ends
    bool capStart = false, capEnd = false;
    // The ring's "depth" axis is this direction made perpendicular to the
    // path; the texture seam lies on its opposite side.
    vantor::TVec3 reference{0, 0, -1};
    float uScale = 1; // u runs from 0 to uScale around the ring
    vantor::TVec2 uvOffset;
    // Skin of a vertex from its position; rigid to bone 0 when empty.
    std::function<TSkin(const vantor::TVec3&)> skin;
};

// The shape with normals and tangents computed. Needs at least two sections.
TShapeMesh Loft(const std::vector<TLoftSection>& sections, const TLoftOptions& options);

// Fills each section's v with its distance along the path times scale.
void ArcLengthV(std::vector<TLoftSection>& sections, float scale, float start = 0);

// A ball as sections along axis (unit length), pole to pole.
std::vector<TLoftSection> SphereSections(const vantor::TVec3& centre, float radius,
                                         const vantor::TVec3& axis, int rings);
// A closed loop: sections of a round tube along an ellipse with half axes a
// and b (vectors); the last section repeats the first.
std::vector<TLoftSection> LoopSections(const vantor::TVec3& centre, const vantor::TVec3& a,
                                       const vantor::TVec3& b, float tube, int count);

// Point of a unit superellipse for angle a (radians): (sin-like, cos-like).
vantor::TVec2 Superellipse(float a, float power);

} // namespace datagen
