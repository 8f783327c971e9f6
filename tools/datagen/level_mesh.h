#pragma once
// A surface of hard-edged architecture, assembled from quads, boxes and
// lathed profiles: normals are set per face, not smoothed across edges, and
// texture coordinates are metres times a scale, so that every piece of one
// material shows its texture at the same size.

#include "shape_mesh.h"

#include <string>
#include <vector>

namespace datagen {

using vantor::TVec2;
using vantor::TVec3;

class TLevelSurface {
  public:
    // `texelscale`: texture repeats per metre; `offset` shifts the texture.
    TLevelSurface(std::string material, float texelscale, TVec2 offset = {})
        : material_(std::move(material)), scale_(texelscale), offset_(offset) {}

    // Corners in order around the face, like the engine's primitives:
    // (b - a) x (c - a) points out of the front.
    void AddQuad(const TVec3& a, const TVec3& b, const TVec3& c, const TVec3& d);
    // The same quad turned so that its front faces along `facing`.
    void AddQuadFacing(const TVec3& a, const TVec3& b, const TVec3& c, const TVec3& d,
                       const TVec3& facing);
    // Axis-aligned box; `faces` selects the sides drawn, bit 0 upwards:
    // -x +x -y +y -z +z.
    void AddBox(const TVec3& min, const TVec3& max, int faces = 63);
    // A flat disc facing up, textured like the floor it lies on.
    void AddDisc(const TVec3& centre, float radius, int sides);
    // A solid of revolution about the vertical axis through `base`: profile
    // points (radius, height), `sides` around. The front faces away from
    // the axis where the profile climbs, and up where it runs inwards.
    // `flutes` > 0 cuts that many grooves of relative depth `flutedepth`.
    void AddLathe(const TVec3& base, const std::vector<TVec2>& profile, int sides, int flutes = 0,
                  float flutedepth = 0);

    // The surface with its tangent frame and without skin; false when it
    // holds more vertices than 16-bit indices reach.
    bool ToGmf(vantor::TGmfSurface* out) const;

  private:
    int AddVertex(const TVec3& position, const TVec3& normal, const TVec2& uv);
    void AddTriangle(int a, int b, int c);
    TVec2 Project(const TVec3& p, const TVec3& normal) const;
    static TVec3 QuadNormal(const TVec3& a, const TVec3& b, const TVec3& c, const TVec3& d);

    std::string material_;
    float scale_;
    TVec2 offset_;
    TShapeMesh mesh_;
};

} // namespace datagen
