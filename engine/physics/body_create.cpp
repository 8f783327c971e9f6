// The public creators of bodies with primitive shapes.
#include "physics/body.h"

namespace vantor {

// An empty shape gives null. Otherwise a body is always made, but it is parented only to a live
// parent, so a freed parent leaves the body unparented instead of failing.
TBody* CreateBodyFromShape(Ref<TShape> shape, TEntity* parent) {
    if (!shape) return nullptr;
    TBody* body = TBody::Create(std::move(shape));
    if (parent && parent->valid) body->SetParent(parent, 0);
    return body;
}

// A pivot is built on CreateNullShape and follows the same parenting rule.
TBody* CreateBodyPivot(TEntity* parent) {
    return CreateBodyFromShape(CreateNullShape(), parent);
}

TBody* CreateBodyBox(float x, float y, float z, TEntity* parent) {
    return CreateBodyFromShape(CreateBoxShape(x, y, z), parent);
}

TBody* CreateBodyCylinder(float radius, float height, TEntity* parent) {
    return CreateBodyFromShape(CreateCylinderShape(radius, height), parent);
}

TBody* CreateBodyCone(float radius, float height, TEntity* parent) {
    return CreateBodyFromShape(CreateConeShape(radius, height), parent);
}

TBody* CreateBodySphere(float radius, TEntity* parent) {
    return CreateBodyFromShape(CreateSphereShape(radius), parent);
}

} // namespace vantor
