// Collision of vegetation: per layer one scene shape holding a copy of the
// layer's shape per instance, under one static body.
#include "physics/body.h"
#include "physics/shape.h"
#include "vegetation/quadtree.h"

namespace vantor {

namespace {

// Null when the layer has no scene shape yet, otherwise that shape's physics collision.
TPhysicsShape* SceneOf(const TVegetationLayer& layer) {
    return layer.scene ? layer.scene->newtonCollision.get() : nullptr;
}

} // namespace

// Only a valid body is freed, yet the pointer is cleared either way, so a second call does
// nothing.
void TVegetationLayer::FreeBody() {
    if (body && body->valid) body->Free();
    body = nullptr;
}

void TQuadTreeNode::RebuildCollision(int layer, int force) {
    for (auto& c : child)
        c->RebuildCollision(layer, force);
}

// Removes each non-null proxy, then empties the list even when the layer has no scene.
void TQuadTreeLeaf::DestroyProxies(int l) {
    if (TPhysicsShape* scene = SceneOf(tree->layer[l]))
        for (TPhysicsShape::TProxy p : instanceproxy[l])
            if (p) scene->SceneRemoveProxy(p);
    instanceproxy[l].clear();
}

// Without force, nothing happens unless AddInstance, FreeInstance or FreeInstances changed the
// leaf since the last rebuild. The scene shape is made on first use; with collision type 0 or no
// layer shape the proxy list stays empty, otherwise it gets one proxy per instance in instance
// order.
void TQuadTreeLeaf::RebuildCollision(int l, int force) {
    if (!force && !collisioninvalidated) return;
    collisioninvalidated = 0;
    TVegetationLayer& layer = tree->layer[l];
    if (!layer.scene) layer.scene = MakeRef<TShape>(TPhysicsShape::CreateScene());
    TPhysicsShape* scene = SceneOf(layer);
    if (!scene) return;
    DestroyProxies(l);
    if (layer.collisiontype == 0 || !layer.shape || !layer.shape->newtonCollision) return;
    instanceproxy[l].resize(static_cast<size_t>(instancecount[l]));
    for (int i = 0; i < instancecount[l]; ++i)
        instanceproxy[l][i] =
            scene->SceneAddProxy(layer.shape->newtonCollision, InstanceMatrix(l, i));
}

// Runs after the leaves' proxies exist: the scene is optimised and then wrapped by a new static
// body.
void TQuadTree::RebuildBody(int l) {
    if (!ValidLayer(l)) return;
    TVegetationLayer& layer = this->layer[l];
    TPhysicsShape* scene = SceneOf(layer);
    if (!scene) return;
    layer.FreeBody();
    if (layer.collisiontype == 0) return;
    scene->SceneOptimize();
    layer.body = TBody::Create(layer.scene);
    // Character controllers leave it out of their ground test.
    layer.body->stepmode = 0;
    layer.body->SetCollisionType(layer.collisiontype);
}

// An unchanged type returns at once; otherwise every leaf's proxies are rebuilt by force before
// the body.
void TQuadTree::SetCollisionType(int l, int type) {
    if (!ValidLayer(l) || layer[l].collisiontype == type) return;
    layer[l].collisiontype = type;
    if (layer[l].body) layer[l].body->SetCollisionType(type);
    root->RebuildCollision(l, 1);
    RebuildBody(l);
}

// Instances and their proxies go before the bodies that hold the scenes.
TQuadTree::~TQuadTree() {
    if (root)
        root->ForEachLeafDo([](TQuadTreeLeaf& leaf) {
            for (int l = 0; l < kLayers; ++l)
                leaf.FreeInstances(l);
        });
    for (TVegetationLayer& l : layer)
        l.FreeBody();
}

} // namespace vantor
