/*
 * Walks the tree for callers: nodes descend only into children whose boxes pass a test, and leaves
 * test each instance's sphere before calling the callback with its matrix, layer and index. A
 * layerPlusOne of 0 means all layers and n means layer n minus 1. A callback returning 0 ends only
 * the current leaf's scan; other leaves are still visited. The TQuadTree entry points reject
 * layerPlusOne outside 0 to kLayers and rebuild a stale root box first.
 */
#include "vegetation/quadtree.h"

#include "scene/solid.h"

namespace vantor {

// Every leaf is visited, empty ones included.
void TQuadTreeNode::ForEachLeafDo(const TLeafCallback& callback) {
    for (auto& c : child)
        c->ForEachLeafDo(callback);
}

// Only boxes are tested; the callback gets the whole leaf, with no filter on its instances.
void TQuadTreeNode::ForEachLeafInAABBDo(const TAABB& box, const TLeafCallback& callback) {
    for (auto& c : child)
        if (c->aabb.IntersectsAABB(box)) c->ForEachLeafInAABBDo(box, callback);
}

// Children for which Holds reports false are skipped along with their whole subtree.
void TQuadTreeNode::ForEachInstanceInAABBDo(const TAABB& box, const TInstanceCallback& callback,
                                            int layerPlusOne) {
    for (auto& c : child)
        if (c->Holds(layerPlusOne) && c->aabb.IntersectsAABB(box))
            c->ForEachInstanceInAABBDo(box, callback, layerPlusOne);
}

void TQuadTreeNode::ForEachInstanceOnLineDo(const TVec3& p0, const TVec3& p1,
                                            const TInstanceCallback& callback, int layerPlusOne) {
    for (auto& c : child)
        if (c->Holds(layerPlusOne) && c->aabb.IntersectsRay(p0, p1))
            c->ForEachInstanceOnLineDo(p0, p1, callback, layerPlusOne);
}

void TQuadTreeNode::ForEachInstanceInSolidDo(const TSolid& solid, const TInstanceCallback& callback,
                                             int layerPlusOne) {
    for (auto& c : child)
        if (c->Holds(layerPlusOne) && solid.IntersectsAABB(c->aabb))
            c->ForEachInstanceInSolidDo(solid, callback, layerPlusOne);
}

// ChildAt picks the child by x and z alone.
TQuadTreeLeaf* TQuadTreeNode::FindLeafAtPoint(const TVec3& point) {
    return ChildAt(point.x, point.z).FindLeafAtPoint(point);
}

// layerPlusOne 3 scans layer 2 only; 0 scans layers 0 to kLayers minus 1.
template <class Test>
void TQuadTreeLeaf::ForEachInstance(int layerPlusOne, const TInstanceCallback& callback,
                                    const Test& test) {
    const int first = layerPlusOne == 0 ? 0 : layerPlusOne - 1;
    const int last = layerPlusOne == 0 ? kLayers - 1 : layerPlusOne - 1;
    for (int l = first; l <= last; ++l)
        for (int i = 0; i < instancecount[l]; ++i)
            if (test(InstanceCenter(l, i), instanceradius[l][i]) &&
                callback(InstanceMatrix(l, i), l, i) == 0)
                return;
}

void TQuadTreeLeaf::ForEachLeafDo(const TLeafCallback& callback) {
    callback(*this);
}

void TQuadTreeLeaf::ForEachLeafInAABBDo(const TAABB&, const TLeafCallback& callback) {
    callback(*this);
}

// The box test takes the instance radius, not just its centre.
void TQuadTreeLeaf::ForEachInstanceInAABBDo(const TAABB& box, const TInstanceCallback& callback,
                                            int layerPlusOne) {
    ForEachInstance(layerPlusOne, callback,
                    [&box](const TVec3& c, float r) { return box.IntersectsPoint(c, r); });
}

void TQuadTreeLeaf::ForEachInstanceOnLineDo(const TVec3& p0, const TVec3& p1,
                                            const TInstanceCallback& callback, int layerPlusOne) {
    // The same sphere cube that picking uses for its first test.
    ForEachInstance(layerPlusOne, callback, [&p0, &p1](const TVec3& c, float r) {
        return SphereCube(c, r).IntersectsRay(p0, p1);
    });
}

void TQuadTreeLeaf::ForEachInstanceInSolidDo(const TSolid& solid, const TInstanceCallback& callback,
                                             int layerPlusOne) {
    ForEachInstance(layerPlusOne, callback,
                    [&solid](const TVec3& c, float r) { return solid.IntersectsPoint(c, r); });
}

void TQuadTree::ForEachInstanceInAABB(const TAABB& box, const TInstanceCallback& callback,
                                      int layerPlusOne) {
    if (layerPlusOne < 0 || layerPlusOne > kLayers) return;
    if (root->aabbinvalid) root->UpdateAABB(0);
    root->ForEachInstanceInAABBDo(box, callback, layerPlusOne);
}

void TQuadTree::ForEachInstanceOnLine(const TVec3& p0, const TVec3& p1,
                                      const TInstanceCallback& callback, int layerPlusOne) {
    if (layerPlusOne < 0 || layerPlusOne > kLayers) return;
    if (root->aabbinvalid) root->UpdateAABB(0);
    root->ForEachInstanceOnLineDo(p0, p1, callback, layerPlusOne);
}

void TQuadTree::ForEachInstanceInSolid(const TSolid& solid, const TInstanceCallback& callback,
                                       int layerPlusOne) {
    if (layerPlusOne < 0 || layerPlusOne > kLayers) return;
    if (root->aabbinvalid) root->UpdateAABB(0);
    root->ForEachInstanceInSolidDo(solid, callback, layerPlusOne);
}

// Takes a plain layer index, not layerPlusOne; matrices come out in leaf walk order.
std::vector<TMat4> TQuadTree::Instances(int l) {
    std::vector<TMat4> out;
    if (!ValidLayer(l)) return out;
    out.reserve(static_cast<size_t>(InstanceCount(l)));
    root->ForEachLeafDo([&](TQuadTreeLeaf& leaf) {
        for (int i = 0; i < leaf.instancecount[l]; ++i)
            out.push_back(leaf.InstanceMatrix(l, i));
    });
    return out;
}

} // namespace vantor
