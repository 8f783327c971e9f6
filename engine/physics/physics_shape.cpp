#include "physics/physics_shape.h"

#include "physics/bullet_convert.h"
#include "physics/bullet_shape.h"

#include <cmath>

namespace vantor {

namespace {

std::unique_ptr<TPhysicsShape::Impl> Single(std::unique_ptr<btCollisionShape> shape) {
    auto impl = std::make_unique<TPhysicsShape::Impl>();
    impl->root = shape.get();
    if (shape->isConvex()) impl->convex = static_cast<btConvexShape*>(shape.get());
    impl->parts.push_back(std::move(shape));
    return impl;
}

// A convex part moved away from the body's origin: the library keeps it as
// a compound of one child, and casts sweep the child at its offset.
std::unique_ptr<TPhysicsShape::Impl> Offset(std::unique_ptr<btConvexShape> shape,
                                            const TVec3& offset) {
    if (offset.IsNull()) return Single(std::move(shape));
    auto impl = std::make_unique<TPhysicsShape::Impl>();
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    impl->convexoffset.setOrigin(ToBullet(offset));
    compound->addChildShape(impl->convexoffset, shape.get());
    impl->convex = shape.get();
    impl->root = compound.get();
    impl->parts.push_back(std::move(shape));
    impl->parts.push_back(std::move(compound));
    return impl;
}

} // namespace

TPhysicsShape::TPhysicsShape(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TPhysicsShape::~TPhysicsShape() = default;

Ref<TPhysicsShape> TPhysicsShape::CreateBox(float x, float y, float z) {
    const btVector3 half(std::fabs(x) / 2, std::fabs(y) / 2, std::fabs(z) / 2);
    return Ref(new TPhysicsShape(Single(std::make_unique<btBoxShape>(half))));
}

Ref<TPhysicsShape> TPhysicsShape::CreateSphere(float radius) {
    return Ref(new TPhysicsShape(Single(std::make_unique<btSphereShape>(std::fabs(radius)))));
}

Ref<TPhysicsShape> TPhysicsShape::CreateCylinder(float radius, float height, const TVec3& offset) {
    const float r = std::fabs(radius);
    auto shape = std::make_unique<btCylinderShape>(btVector3(r, std::fabs(height) / 2, r));
    return Ref(new TPhysicsShape(Offset(std::move(shape), offset)));
}

Ref<TPhysicsShape> TPhysicsShape::CreateCone(float radius, float height) {
    auto shape = std::make_unique<btConeShape>(std::fabs(radius), std::fabs(height));
    // The library grows a cone by its margin (boxes and cylinders it shrinks
    // first): a thin one keeps cones from floating above what they rest on.
    shape->setMargin(kThinMargin);
    return Ref(new TPhysicsShape(Single(std::move(shape))));
}

Ref<TPhysicsShape> TPhysicsShape::CreateCapsule(float radius, float height) {
    const float r = std::fabs(radius);
    const float body = std::max(std::fabs(height) - 2 * r, 0.f);
    return Ref(new TPhysicsShape(Single(std::make_unique<btCapsuleShape>(r, body))));
}

Ref<TPhysicsShape> TPhysicsShape::CreateNull() {
    return Ref(new TPhysicsShape(Single(std::make_unique<btEmptyShape>())));
}

bool TPhysicsShape::Movable() const {
    if (impl_->tree) return false;
    // The library files its empty shape as concave, yet it may move.
    return impl_->root->getShapeType() == EMPTY_SHAPE_PROXYTYPE || !impl_->root->isNonMoving();
}

bool TPhysicsShape::Convex() const {
    return impl_->convex != nullptr;
}

} // namespace vantor
