#pragma once
// Trees without a terrain and instance matrices for the vegetation tests.

#include "math/mat4.h"
#include "vegetation/quadtree.h"

#include <gtest/gtest.h>

#include <memory>

namespace vantor::test {

// A tree over -size/2 ... size/2 whose layers have a 2 × 4 × 2 model box
// standing on its origin.
inline std::unique_ptr<TQuadTree> MakeTree(float size = 2048) {
    auto tree = TQuadTree::Create(nullptr, size, 128);
    for (TVegetationLayer& layer : tree->layer) {
        layer.aabb.x0 = -1, layer.aabb.y0 = 0, layer.aabb.z0 = -1;
        layer.aabb.x1 = 1, layer.aabb.y1 = 4, layer.aabb.z1 = 1;
        layer.aabb.Update();
    }
    return tree;
}

inline TMat4 At(float x, float z, float scale = 1, float y = 0) {
    TMat4 m = TMat4::FromUniformScale(scale);
    m.tx = x, m.ty = y, m.tz = z;
    return m;
}

// Every node's counts are the sums of its children's.
inline void ExpectCountsAdd(const TQuadTreeNode& node) {
    int total = 0;
    for (int l = 0; l < TQuadTree::kLayers; ++l)
        total += node.instancecount[l];
    EXPECT_EQ(node.totalinstances, total);
    if (node.IsLeaf()) return;
    for (int l = 0; l < TQuadTree::kLayers; ++l) {
        int sum = 0;
        for (const auto& c : node.child)
            sum += c->instancecount[l];
        EXPECT_EQ(node.instancecount[l], sum) << "layer " << l;
    }
    for (const auto& c : node.child)
        ExpectCountsAdd(*c);
}

} // namespace vantor::test
