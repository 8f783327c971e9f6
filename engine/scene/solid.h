#pragma once
// TSolid: a convex polyhedron of vertices, faces and edges, with point, ray,
// box and solid tests; camera frusta and light volumes are solids. Face
// normals point out of the solid.

#include "math/math.h"

#include <initializer_list>
#include <vector>

namespace vantor {

class TSolid;

// A face plane with its vertex indices in order.
struct TFace : TPlane {
    std::vector<int> indices;

    bool ContainsVertex(int index) const;
    // Plane negated and index order reversed.
    void Invert();
    // Fits the plane to the first three vertices and turns it outward.
    void Update(const TSolid& solid);
};

// An edge between vertices a and b; face0 and face1 index the solid's faces
// that share it (face1 is -1 until a second face uses it).
struct TSolidEdge {
    int a = 0, b = 0;
    int face0 = -1, face1 = -1;
};

class TSolid {
  public:
    std::vector<TFace> face;
    std::vector<TSolidEdge> solidedge;
    std::vector<TVec3> vertex;
    TAABB aabb;

    int AddVertex(float x, float y, float z);
    // Ignored for an index out of range. update re-fits the faces that use it.
    void SetVertex(int index, float x, float y, float z, int update = 0);
    void Translate(float x, float y, float z);
    void Rotate(float pitch, float yaw, float roll);
    void Scale(float x, float y, float z);
    void Update();
    void UpdateFaces();
    void UpdateAABB();
    // Null for fewer than 3 indices or an index out of range. The pointer
    // lasts until the next AddFace.
    TFace* AddFace(const std::vector<int>& indices);
    TFace* AddFace(std::initializer_list<int> indices) {
        return AddFace(std::vector<int>(indices));
    }
    // The edge joining a and b in either order, or -1.
    int FindEdge(int a, int b) const;

    // False when p lies more than r in front of any face.
    bool IntersectsPoint(const TVec3& p, float r = 0) const;
    bool IntersectsRay(const TVec3& p0, const TVec3& p1) const;
    bool ContainsAABB(const TAABB& box) const;
    bool IntersectsSolid(const TSolid& s) const;
    bool IntersectsAABB(const TAABB& box) const;
    // Raises "Bad solid" when the box centre lies in front of a face.
    void Check() const;

  private:
    // Whether the segment crosses a face at a point on or behind every other face.
    bool CrossesFace(const TVec3& p0, const TVec3& p1) const;
};

} // namespace vantor
