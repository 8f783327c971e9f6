// Compound shapes: convex children placed in one body.
#include "physics/physics_shape.h"

#include "physics/bullet_convert.h"
#include "physics/bullet_shape.h"

#include <climits>

namespace vantor {

Ref<TPhysicsShape> TPhysicsShape::CreateCompound(std::span<const TChild> children) {
    if (children.empty() || children.size() > INT_MAX) return nullptr;
    auto impl = std::make_unique<Impl>();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
    for (const TChild& c : children) {
        // Only what may move: trees and nested trees stay out.
        if (!c.shape || c.shape->IsTree() || !c.shape->Movable()) return nullptr;
        compound->addChildShape(ToBullet(c.matrix), c.shape->Internal().root);
        impl->children.push_back(c.shape);
    }
    // One convex child can still be swept by a convex cast.
    if (children.size() == 1 && children[0].shape->Convex()) {
        const Impl& child = children[0].shape->Internal();
        impl->convex = child.convex;
        impl->convexoffset = ToBullet(children[0].matrix) * child.convexoffset;
    }
    impl->root = compound.get();
    impl->parts.push_back(std::move(compound));
    return Ref(new TPhysicsShape(std::move(impl)));
}

bool TPhysicsShape::IsTree() const {
    return impl_->tree;
}

} // namespace vantor
