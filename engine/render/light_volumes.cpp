/*
 * The light-volume surfaces (cone, sphere, pyramid) are built once into a static and kept for the
 * process. Each surface is stripped to positions and locked, and WindsInward records its winding
 * so FarSideFrontFace can choose the front face that shows the far side. QueryGeometryMatrix
 * scales these unit shapes to a light's reach. BuildViewPyramid fills the convex solids that
 * lights use for culling tests.
 */
#include "render/light_volumes.h"

#include "geometry/mesh.h"
#include "geometry/mesh_api.h"
#include "platform/graphics.h"
#include "platform/notify.h"
#include "render/light_spot.h"
#include "render/surface_draw.h"
#include "scene/entity_api.h"
#include "scene/solid.h"

#include <GL/glew.h>

namespace vantor {

namespace {

struct TVolumes {
    TLightVolume cone, sphere, pyramid;
};

TVolumes& Volumes() {
    static TVolumes volumes;
    return volumes;
}

// Positions and indices are all a volume needs.
void StripToPositions(TSurface& s) {
    for (int a : {ATTRIB_NORMAL, ATTRIB_TEXCOORD0, ATTRIB_TEXCOORD1, ATTRIB_COLOR, ATTRIB_BINORMAL,
                  ATTRIB_TANGENT})
        s.Array(a) = nullptr;
}

// Only the first triangle is tested. Its normal is compared with the vector from the centroid of
// all vertices to the triangle's centre, and a negative dot product means the normal faces inward.
// This relies on the surface being convex with consistent winding. A surface with no triangles
// gives false.
bool WindsInward(const TSurface& s) {
    if (s.CountTriangles() == 0) return false;
    TVec3 centre;
    const int n = s.CountVertices();
    for (int i = 0; i < n; ++i)
        centre = centre.Plus(s.GetVertexPosition(i));
    centre = centre.Scale(1.0f / float(n));
    const TVec3 a = s.GetVertexPosition(s.TriangleVertex(0, 0));
    const TVec3 b = s.GetVertexPosition(s.TriangleVertex(0, 1));
    const TVec3 c = s.GetVertexPosition(s.TriangleVertex(0, 2));
    const TVec3 normal = b.Minus(a).Cross(c.Minus(a));
    const TVec3 outward = a.Plus(b).Plus(c).Scale(1.0f / 3).Minus(centre);
    return normal.Dot(outward) < 0;
}

// The mesh's first surface, kept after the temporary mesh is freed.
TLightVolume Detach(TMesh* mesh) {
    TLightVolume v;
    v.surface = mesh->surfaces.front();
    mesh->surfaces.clear();
    FreeEntity(mesh);
    StripToPositions(*v.surface);
    v.surface->Lock();
    v.inward = WindsInward(*v.surface);
    return v;
}

TLightVolume BuildCone() {
    TMesh* mesh = CreateCone(24, 1, nullptr);
    mesh->surfaces[1]->Add(mesh->surfaces[0].get());
    // Apex (0, 1, 0) to the origin, base (y = -1) to z = 2.
    mesh->surfaces[0]->TForm(MatrixFromAxes({1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, 0, 1}));
    TLightVolume v = Detach(mesh);
    // A surface that fails its check is reported once through Notify, but it is still returned and
    // used.
    if (!v.surface->Check()) Notify("Spotlight volume surface error.", 1);
    return v;
}

// There are five vertices, four side triangles from the apex, and the square base split into two
// triangles. The winding is computed from the result rather than assumed.
TLightVolume BuildPyramid() {
    auto s = MakeRef<TSurface>();
    const float corners[5][3] = {
        {0, 0, 0}, {-0.5f, -0.5f, -1}, {0.5f, -0.5f, -1}, {0.5f, 0.5f, -1}, {-0.5f, 0.5f, -1}};
    for (const auto& c : corners)
        s->AddVertex(c);
    const int triangles[6][3] = {{0, 2, 1}, {0, 3, 2}, {0, 4, 3}, {0, 1, 4}, {1, 2, 3}, {3, 4, 1}};
    for (const auto& t : triangles)
        s->AddTriangle(t[0], t[1], t[2]);
    s->Lock();
    return {s, WindsInward(*s)};
}

} // namespace

// Nothing is built without a GL context, so the accessors then return an empty surface, and
// DrawQueryGeometry draws nothing.
void InitQuerySurfaces() {
    TVolumes& v = Volumes();
    if (v.cone.surface || !HasGLContext()) return;
    v.cone = BuildCone();
    v.sphere = Detach(CreateSphere(16, nullptr));
    v.pyramid = BuildPyramid();
}

const TLightVolume& SpotConeVolume() {
    InitQuerySurfaces();
    return Volumes().cone;
}

const TLightVolume& PointSphereVolume() {
    InitQuerySurfaces();
    return Volumes().sphere;
}

const TLightVolume& PointPyramidVolume() {
    InitQuerySurfaces();
    return Volumes().pyramid;
}

// For point lights, the unit-diameter sphere scaled by 2r gets radius r. For spot lights, the
// cone's base at z = 2 scaled by 0.5r lands at depth r, with base radius w. For example, range 10
// and slope 1 give a base radius of 10 at depth 10.
TMat4 QueryGeometryMatrix(const TLight& light) {
    const float r = light.range;
    const TVec3 position = light.GetMatrix().Translation();
    if (light.style != LIGHT_SPOT)
        return MatrixFromAxes({2 * r, 0, 0}, {0, 2 * r, 0}, {0, 0, 2 * r}, position);
    const float w = static_cast<const TSpotLight&>(light).ConeSlope() * r;
    const TMat4& m = light.GetMatrix();
    return MatrixFromAxes(m.I().Normalize().Scale(w), m.J().Normalize().Scale(w),
                          m.K().Normalize().Scale(0.5f * r), position);
}

void DrawQueryGeometry(const TLight& light) {
    const TLightVolume& v = light.style == LIGHT_SPOT ? SpotConeVolume() : PointSphereVolume();
    if (!v.surface) return;
    // The push and pop leave the caller's model-view matrix as it was.
    glPushMatrix();
    glMultMatrixf(QueryGeometryMatrix(light).Pointer());
    DrawSurface(*v.surface);
    glPopMatrix();
}

// The far side is seen from inside the volume. A negative determinant mirrors the transform and
// reverses the winding. The result therefore flips with either inward or the determinant's sign:
// inward with a positive determinant gives GL_CCW, inward with a negative one gives GL_CW.
unsigned FarSideFrontFace(const TLightVolume& volume, const TMat4& modelview) {
    return volume.inward == (modelview.Determinant() > 0) ? GL_CCW : GL_CW;
}

// Corner order is the apex, then the base corners at −i−j, +i−j, +i+j, −i+j. The faces are the
// four sides from the apex plus the base quad. Once a solid has five vertices, later calls only
// move those vertices and call Update.
void BuildViewPyramid(TSolid& solid, const TMat4& frame, float halfwidth, float depth) {
    const TVec3 apex = frame.Translation();
    const TVec3 i = frame.I().Normalize().Scale(halfwidth);
    const TVec3 j = frame.J().Normalize().Scale(halfwidth);
    const TVec3 base = apex.Plus(frame.K().Normalize().Scale(depth));
    const TVec3 corners[5] = {apex, base.Minus(i).Minus(j), base.Plus(i).Minus(j),
                              base.Plus(i).Plus(j), base.Minus(i).Plus(j)};
    // Moving lights rebuild their volumes often: the faces are made once.
    if (solid.vertex.size() != 5) {
        solid = TSolid();
        for (const TVec3& c : corners)
            solid.AddVertex(c.x, c.y, c.z);
        solid.AddFace({0, 1, 2});
        solid.AddFace({0, 2, 3});
        solid.AddFace({0, 3, 4});
        solid.AddFace({0, 4, 1});
        solid.AddFace({1, 2, 3, 4});
    }
    for (int n = 0; n < 5; ++n)
        solid.SetVertex(n, corners[n].x, corners[n].y, corners[n].z);
    solid.Update();
}

} // namespace vantor
