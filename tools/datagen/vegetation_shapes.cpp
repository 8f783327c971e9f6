/*
 * Builds the vegetation meshes for each level of detail. The grass tuft is made by hand from
 * tapering strips, and it computes its own normals and tangents. The bush and the tree crown are
 * lofted spheres whose rings are scaled by noise. The trunk is a tapering tube with a cap on top.
 * Sides halves the ring and side counts at each coarser level.
 */
#include "vegetation_shapes.h"

#include "procedural_texture.h"
#include "shape_loft.h"

#include <algorithm>
#include <cmath>

namespace datagen {

using vantor::TVec2;
using vantor::TVec3;

namespace {

constexpr float kPi = 3.14159265f;

// Around a ring, sections and detail fall by level.
int Sides(int level, int finest) {
    // With finest = 12, level 0 gives 12, level 1 gives 6, and level 2 gives 3, which is raised to
    // 4.
    return std::max(4, finest >> level);
}

// A ball whose radius wobbles by noise, so that it reads as foliage.
TShapeMesh LumpyBall(const TVec3& centre, float radius, float squash, int rings, int sides,
                     unsigned seed) {
    std::vector<TLoftSection> sections = SphereSections(centre, radius, {0, 1, 0}, rings);
    for (size_t i = 0; i < sections.size(); ++i) {
        // Noise sampled by section index scales each whole ring, so the outline bulges ring by
        // ring; depth is scaled a little less than width.
        const float wobble = 0.85f + 0.3f * TileFbm(float(i) * 0.7f, 0.5f, 16, 2, seed);
        sections[i].width *= wobble;
        sections[i].depth *= wobble * 0.95f;
        // squash scales each ring's height above or below the centre. At 0.8, a ring 0.5 above the
        // centre moves to 0.4 above it.
        sections[i].centre.y = centre.y + (sections[i].centre.y - centre.y) * squash;
    }
    ArcLengthV(sections, 0.5f);
    TLoftOptions options;
    options.sides = sides;
    options.uScale = 2;
    return Loft(sections, options);
}

} // namespace

TShapeMesh GrassTuft(int level) {
    // Fewer blades further away; each blade a bent strip of two or one spans.
    const int blades = level == 0 ? 9 : level == 1 ? 5 : 3;
    // Level 0 bends each blade over three spans; coarser levels use one straight span.
    const int spans = level == 0 ? 3 : 1;
    TShapeMesh mesh;
    for (int b = 0; b < blades; ++b) {
        const float yaw = float(b) * 2.39996f; // golden angle: no two blades line up
        // b % 3 cycles the lean through 0.15, 0.275 and 0.4; (b * 7) % 5 spreads the heights over
        // 0.45..0.65.
        const float lean = 0.15f + 0.25f * float(b % 3) / 2;
        const float height = 0.45f + 0.2f * float((b * 7) % 5) / 4;
        // side is the blade's half-width of 0.03 across it; out is perpendicular to it and is the
        // way the blade leans.
        const TVec3 side{std::cos(yaw) * 0.03f, 0, std::sin(yaw) * 0.03f};
        const TVec3 out{-std::sin(yaw), 0, std::cos(yaw)};
        int previous[2] = {-1, -1};
        for (int s = 0; s <= spans; ++s) {
            const float t = float(s) / float(spans);
            // The lean grows with t², so the blade rises straight and bends more towards the tip.
            const TVec3 spine = out.Scale(lean * t * t).Plus({0, height * t, 0});
            // The width tapers to a tenth at the tip.
            const float w = 1 - 0.9f * t;
            const int l = mesh.AddVertex(spine.Minus(side.Scale(w)), {0, 1 - t});
            const int r = mesh.AddVertex(spine.Plus(side.Scale(w)), {1, 1 - t});
            if (previous[0] >= 0) {
                // The two triangles join the previous left/right pair to the current one.
                mesh.AddTriangle(previous[0], previous[1], r);
                mesh.AddTriangle(previous[0], r, l);
            }
            previous[0] = l, previous[1] = r;
        }
    }
    mesh.ComputeNormals();
    mesh.ComputeTangents();
    return mesh;
}

TShapeMesh Bush(int level) {
    return LumpyBall({0, 0.55f, 0}, 0.7f, 0.8f, Sides(level, 12), Sides(level, 16), 71);
}

TShapeMesh TreeTrunk(int level) {
    std::vector<TLoftSection> sections;
    const float heights[] = {0, 0.4f, 2.5f, 5.0f};
    const float radii[] = {0.42f, 0.3f, 0.24f, 0.16f};
    for (int i = 0; i < 4; ++i) {
        TLoftSection s;
        // The trunk drifts sideways by 0.005 · i², reaching 0.045 at the top section.
        s.centre = {0.05f * float(i * i) * 0.1f, heights[i], 0};
        s.width = s.depth = radii[i];
        sections.push_back(s);
    }
    ArcLengthV(sections, 0.5f);
    TLoftOptions options;
    options.sides = Sides(level, 12);
    // The top is capped; the base stands on the ground and stays open.
    options.capEnd = true;
    return Loft(sections, options);
}

TShapeMesh TreeCrown(int level) {
    // Three stacked lumps; the coarsest level keeps two.
    TShapeMesh crown = LumpyBall({0, 5.2f, 0}, 2.4f, 0.75f, Sides(level, 12), Sides(level, 16), 81);
    crown.Append(LumpyBall({0.6f, 6.9f, 0.3f}, 1.7f, 0.8f, Sides(level, 10), Sides(level, 14), 82));
    // Level 2 keeps only the two upper lumps.
    if (level < 2)
        crown.Append(
            LumpyBall({-0.8f, 4.4f, -0.5f}, 1.5f, 0.7f, Sides(level, 10), Sides(level, 12), 83));
    return crown;
}

} // namespace datagen
