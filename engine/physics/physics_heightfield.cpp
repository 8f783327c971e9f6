// Height fields over the terrain's own 16-bit unsigned samples (the
// library's own integer reader takes them as signed).
#include "physics/physics_shape.h"

#include "physics/bullet_convert.h"
#include "physics/bullet_shape.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cmath>

namespace vantor {

namespace {

// Reads the unsigned samples itself, with heights from 0 to 1 at unit scale. It keeps pointers
// into the shape's own vectors, which must not be reallocated.
class TSampleHeightField : public btHeightfieldTerrainShape {
  public:
    TSampleHeightField(int resolution, const std::uint16_t* samples, const std::uint8_t* tiles)
        : btHeightfieldTerrainShape(resolution, resolution, static_cast<const void*>(samples), 1, 0,
                                    1, 1, PHY_SHORT, false),
          samples_(samples), tiles_(tiles), resolution_(resolution) {}

    btScalar getRawHeightFieldValue(int x, int y) const override {
        // Samples are stored row by row and mapped from 0..65535 to 0..1, so 32768 gives about
        // 0.5.
        return samples_[static_cast<size_t>(y) * resolution_ + x] * (1.0f / 65535);
    }
    // The library names each cell's triangles (2x or 2x + 1, row).
    bool Hole(int part, int index) const {
        // Triangles 2x and 2x + 1 share cell x, and index is the row: part 7 with index 3 reads
        // the cell at x 3, row 3. Out-of-range cells are never holes, and a tile byte of 0 marks a
        // hole.
        const int x = part / 2;
        if (x < 0 || index < 0 || x >= resolution_ || index >= resolution_) return false;
        return tiles_[static_cast<size_t>(index) * resolution_ + x] == 0;
    }

  private:
    const std::uint16_t* samples_;
    const std::uint8_t* tiles_;
    int resolution_;
};

TSampleHeightField* FieldOf(const btCollisionShape* shape) {
    // Any shape that is not a terrain shape gives nullptr.
    if (!shape || shape->getShapeType() != TERRAIN_SHAPE_PROXYTYPE) return nullptr;
    // Every height field in the engine is made below.
    return static_cast<TSampleHeightField*>(const_cast<btCollisionShape*>(shape));
}

} // namespace

Ref<TPhysicsShape> TPhysicsShape::CreateHeightField(int resolution) {
    // A field needs at least two samples a side and at most 65536.
    if (resolution < 2 || resolution > 65536) return nullptr;
    auto impl = std::make_unique<Impl>();
    const size_t count = static_cast<size_t>(resolution) * resolution;
    // Fields start flat at height 0, with every tile at 255, so none is a hole.
    impl->heights.assign(count, 0);
    impl->tiles.assign(count, 255);
    auto shape =
        std::make_unique<TSampleHeightField>(resolution, impl->heights.data(), impl->tiles.data());
    // Marked as a tree, so it is never scaled or moved by a body's centre of mass.
    impl->tree = true;
    impl->root = shape.get();
    impl->parts.push_back(std::move(shape));
    return Ref(new TPhysicsShape(std::move(impl)));
}

std::uint16_t* TPhysicsShape::HeightSamples() {
    // Gives null for shapes that are not height fields; TileBytes works the same way.
    return FieldOf(impl_->root) ? impl_->heights.data() : nullptr;
}

std::uint8_t* TPhysicsShape::TileBytes() {
    return FieldOf(impl_->root) ? impl_->tiles.data() : nullptr;
}

void TPhysicsShape::SetHeightFieldScale(const TVec3& scale) {
    // Signs of the scale are dropped; it does nothing on other shapes.
    if (TSampleHeightField* field = FieldOf(impl_->root))
        field->setLocalScaling(
            btVector3(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)));
}

bool HeightFieldHole(const btCollisionObject* object, int part, int index) {
    // Objects whose shape is not a height field never report a hole.
    const TSampleHeightField* field = FieldOf(object->getCollisionShape());
    return field && field->Hole(part, index);
}

} // namespace vantor
