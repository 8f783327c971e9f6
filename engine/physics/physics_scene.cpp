// Scene shapes: one compound (with its own box tree) of placed copies, one
// child per copy. Children carry no scale, so each copy wraps the shape at
// its scale: a scaled view of a triangle tree, a scaled copy of a solid.
#include "physics/physics_shape.h"

#include "physics/bullet_convert.h"
#include "physics/bullet_shape.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btUniformScalingShape.h>

#include <cmath>
#include <unordered_map>

namespace vantor {

struct TSceneProxy {
    std::unique_ptr<btCollisionShape> view; // a tree's scaled view
    Ref<TPhysicsShape> keep;                // the shape or its scaled copy
    int index = 0;                          // among the compound's children
};

struct TSceneProxies {
    btCompoundShape* compound = nullptr;
    std::unordered_map<const btCollisionShape*, TSceneProxy> proxies;
};

TPhysicsShape::Impl::Impl() = default;
TPhysicsShape::Impl::~Impl() = default;

Ref<TPhysicsShape> TPhysicsShape::CreateScene() {
    auto impl = std::make_unique<Impl>();
    auto compound = std::make_unique<btCompoundShape>(true);
    impl->scene = std::make_unique<TSceneProxies>();
    impl->scene->compound = compound.get();
    impl->root = compound.get();
    impl->parts.push_back(std::move(compound));
    return Ref(new TPhysicsShape(std::move(impl)));
}

TPhysicsShape::TProxy TPhysicsShape::SceneAddProxy(const Ref<TPhysicsShape>& shape,
                                                   const TMat4& matrix) {
    TSceneProxies* scene = impl_->scene.get();
    if (!scene || !shape || shape->impl_->scene) return nullptr;
    const TVec3 s = matrix.Scale();
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) return nullptr;
    const Impl& shared = shape->Internal();
    const btVector3 scale(s.x, s.y, s.z);
    // Every copy gets a child of its own, even at scale 1: the child is the
    // handle, and a cheap view where the library has one.
    TSceneProxy proxy;
    proxy.keep = shape;
    if (shared.tree && shared.mesh) {
        proxy.view = std::make_unique<btScaledBvhTriangleMeshShape>(
            static_cast<btBvhTriangleMeshShape*>(shared.root), scale);
    } else if (shared.root->isConvex() && s.x == s.y && s.y == s.z) {
        proxy.view =
            std::make_unique<btUniformScalingShape>(static_cast<btConvexShape*>(shared.root), s.x);
    } else {
        proxy.keep = shape->Clone();
        if (!proxy.keep) return nullptr;
        proxy.keep->Internal().root->setLocalScaling(scale);
    }
    btCollisionShape* child = proxy.view ? proxy.view.get() : proxy.keep->Internal().root;
    proxy.index = scene->compound->getNumChildShapes();
    scene->compound->addChildShape(ToBullet(matrix), child);
    scene->proxies.emplace(child, std::move(proxy));
    return child;
}

void TPhysicsShape::SceneRemoveProxy(TProxy handle) {
    TSceneProxies* scene = impl_->scene.get();
    if (!scene) return;
    const auto found = scene->proxies.find(static_cast<const btCollisionShape*>(handle));
    if (found == scene->proxies.end()) return;
    const int i = found->second.index;
    btCompoundShape& compound = *scene->compound;
    compound.removeChildShapeByIndex(i);
    // The library moved its last child into the gap.
    if (i < compound.getNumChildShapes()) scene->proxies[compound.getChildShape(i)].index = i;
    scene->proxies.erase(found);
}

void TPhysicsShape::SceneSetProxyMatrix(TProxy handle, const TMat4& matrix) {
    TSceneProxies* scene = impl_->scene.get();
    if (!scene) return;
    const auto found = scene->proxies.find(static_cast<const btCollisionShape*>(handle));
    if (found != scene->proxies.end())
        scene->compound->updateChildTransform(found->second.index, ToBullet(matrix), false);
}

int TPhysicsShape::SceneProxyCount() const {
    return impl_->scene ? static_cast<int>(impl_->scene->proxies.size()) : 0;
}

void TPhysicsShape::SceneOptimize() {
    if (impl_->scene) impl_->scene->compound->recalculateLocalAabb();
}

} // namespace vantor
