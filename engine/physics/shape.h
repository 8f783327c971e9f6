#pragma once
// TShape: a collision shape as bodies and ".phy" files see it, shared by any
// number of bodies (and by every body loaded from one file). It wraps the
// physics world's shape and keeps what a file needs to rebuild it.

#include "core/object.h"
#include "math/mat4.h"
#include "math/vec3.h"
#include "physics/physics_shape.h"

#include <cstdint>
#include <span>
#include <string>

namespace vantor {

class TStream;

class TShape : public TObject {
  public:
    // The first int32 of every ".phy" file.
    static constexpr int NEWTONSERIALIZATIONVERSION = 220;

    explicit TShape(Ref<TPhysicsShape> collision = nullptr);
    ~TShape() override;

    // Shapes are never shared with the library's caches here: nothing to do.
    virtual void MakeUnique() {}
    // Drops the collision; bodies made from it keep theirs.
    virtual void Free();
    // Null for a file that cannot be opened, a wrong version or damaged data.
    static Ref<TShape> Load(const std::string& path);
    static Ref<TShape> Load(TStream& stream);
    // 0 when the file cannot be written. The folders are found without regard
    // to letter case; a new file gets a lower-case name.
    virtual int Save(const std::string& path) const;
    virtual int Save(TStream& stream) const;

    Ref<TPhysicsShape> newtonCollision;
};

// A child of a compound shape, placed by matrix in the compound's space.
struct TShapeChild {
    Ref<TShape> shape;
    TMat4 matrix = TMat4::Identity();
};

// Full sizes.
Ref<TShape> CreateBoxShape(float x, float y, float z);
Ref<TShape> CreateSphereShape(float radius);
// Upright along +Y; offset moves it away from the body's origin.
Ref<TShape> CreateCylinderShape(float radius, float height, const TVec3* offset = nullptr);
Ref<TShape> CreateConeShape(float radius, float height);
Ref<TShape> CreateNullShape();
// Null for fewer than 4 points or points with no volume.
Ref<TShape> CreateHullShape(std::span<const TVec3> points);
// Three indices per triangle. Bodies with a tree never move. A tree with no
// triangles collides with nothing (null only for bad indices).
Ref<TShape> CreateTreeShape(std::span<const TVec3> vertices, std::span<const std::uint32_t> indices);
// Null when a child is null or a tree, or when there are none.
Ref<TShape> CreateCompoundShape(std::span<const TShapeChild> children);

} // namespace vantor
