#pragma once
// Collision shapes, shared by any number of bodies of any world. Sizes are
// full extents; cylinders, cones and capsules stand along +Y.

#include "core/object.h"
#include "math/mat4.h"
#include "math/vec3.h"

#include <cstdint>
#include <memory>
#include <span>

namespace vantor {

class TPhysicsShape : public TObject {
  public:
    ~TPhysicsShape() override;

    static Ref<TPhysicsShape> CreateBox(float x, float y, float z);
    static Ref<TPhysicsShape> CreateSphere(float radius);
    // The offset moves the cylinder away from the body's origin (a controller
    // stands on its feet).
    static Ref<TPhysicsShape> CreateCylinder(float radius, float height, const TVec3& offset = {});
    static Ref<TPhysicsShape> CreateCone(float radius, float height);
    // Height from end to end, caps included.
    static Ref<TPhysicsShape> CreateCapsule(float radius, float height);
    // Collides with nothing.
    static Ref<TPhysicsShape> CreateNull();
    // Null for fewer than 4 points or points with no volume.
    static Ref<TPhysicsShape> CreateConvexHull(std::span<const TVec3> points);
    // Three indices per triangle; null when empty or an index is out of range.
    // Bodies with this shape never move.
    static Ref<TPhysicsShape> CreateTriangleMesh(std::span<const TVec3> vertices,
                                                 std::span<const std::uint32_t> indices);

    // A tree without triangles: collides with nothing and never moves.
    static Ref<TPhysicsShape> CreateEmptyTree();
    // Convex children placed by matrix (no scale); null when a child is
    // null or cannot be part of a moving compound, or there are none.
    struct TChild {
        Ref<TPhysicsShape> shape;
        TMat4 matrix = TMat4::Identity();
    };
    static Ref<TPhysicsShape> CreateCompound(std::span<const TChild> children);
    // A square grid of resolution x resolution 16-bit samples, row-major, read
    // in place as sample / 65535 (so its box is always 0 ... 1 high and edits
    // never change it), centred on the origin one unit apart. Each sample also
    // has a tile byte for the cell it starts; contacts on a cell whose byte is
    // 0 are dropped. Never moves. Null for a resolution below 2 or above 65536.
    static Ref<TPhysicsShape> CreateHeightField(int resolution);
    // Null for shapes that are not height fields.
    std::uint16_t* HeightSamples();
    std::uint8_t* TileBytes();
    // The height field's scale (x, y, z): cell width, full height, cell depth.
    void SetHeightFieldScale(const TVec3& scale);

    // A never-moving collection of placed copies of other shapes, changed in
    // place (vegetation). A copy is scaled by its matrix's row lengths; its
    // handle stays valid until the copy is removed.
    static Ref<TPhysicsShape> CreateScene();
    using TProxy = const void*;
    // Null on a shape that is not a scene or for a null shape.
    TProxy SceneAddProxy(const Ref<TPhysicsShape>& shape, const TMat4& matrix);
    void SceneRemoveProxy(TProxy proxy);
    void SceneSetProxyMatrix(TProxy proxy, const TMat4& matrix);
    int SceneProxyCount() const;
    // The box after a batch of changes.
    void SceneOptimize();

    // The solid's volume and its centre (0 and the origin for trees and the
    // null shape).
    float Volume() const;
    TVec3 Centroid() const;
    // A copy that shares nothing with this shape, for scaling.
    Ref<TPhysicsShape> Clone() const;
    // Whether it is a triangle tree.
    bool IsTree() const;

    // Whether a body with this shape may have mass.
    bool Movable() const;
    // Whether it can be swept by a convex cast.
    bool Convex() const;

    // The library side, for the engine's own physics sources.
    struct Impl;
    Impl& Internal() const { return *impl_; }

  private:
    explicit TPhysicsShape(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

} // namespace vantor
