#pragma once
// The shared surfaces that light volumes are drawn with (spot cone, point
// sphere, point face pyramid), and the convex view volumes of lights.

#include "geometry/surface.h"
#include "math/math.h"

namespace vantor {

class TLight;
class TSolid;

struct TLightVolume {
    Ref<TSurface> surface;
    // Whether the triangles wind counter-clockwise about their inward normal
    // (right-hand rule); decides which winding shows the volume's far side.
    bool inward = false;
};

// Builds the three surfaces once (needs a GL context to lock them).
void InitQuerySurfaces();
// Apex at the origin, base circle of radius 1 at z = 2.
const TLightVolume& SpotConeVolume();
// Centred at the origin, diameter 1.
const TLightVolume& PointSphereVolume();
// Apex at the origin, square base of half-size 0.5 at z = -1.
const TLightVolume& PointPyramidVolume();

// The model matrix a light's volume is drawn with (sphere for point lights,
// cone for spot lights).
TMat4 QueryGeometryMatrix(const TLight& light);
// Draws the light's volume under the current model-view matrix.
void DrawQueryGeometry(const TLight& light);
// The front face (GL_CW or GL_CCW) that shows volume's far side when drawn
// with the model-view matrix modelview.
unsigned FarSideFrontFace(const TLightVolume& volume, const TMat4& modelview);

// A four-sided pyramid: apex at frame's translation, looking along frame's k
// axis, a square base of half-size halfwidth at depth.
void BuildViewPyramid(TSolid& solid, const TMat4& frame, float halfwidth, float depth);

} // namespace vantor
