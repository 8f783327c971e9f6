// The vegetation quadtree: its fixed shape, where instances land, the
// minimum distance, counts, removal, limits and cached view distances.
#include "vegetation_fixture.h"

#include <algorithm>

#include <cmath>
#include <limits>

namespace vantor::test {
namespace {

// leaves should equal (size / leafside)², for example (1024 / 128)² = 64.
struct ShapeCase {
    float size;
    int leaves;
    float leafside;
};

TEST(VegetationTree, ShapeFollowsTheSize) {
    // Terrains of 64, 512 and 1024 make trees of size 128, 1024 and 2048.
    for (const ShapeCase& c : {ShapeCase{128, 4, 64}, ShapeCase{1024, 64, 128},
                               ShapeCase{2048, 256, 128}, ShapeCase{4096, 1024, 128}}) {
        auto tree = MakeTree(c.size);
        int leaves = 0;
        float lo = 0, hi = 0;
        // The lowest x0 and the highest z1 together check that the square is centred on the
        // origin.
        tree->root->ForEachLeafDo([&](TQuadTreeLeaf& leaf) {
            ++leaves;
            EXPECT_FLOAT_EQ(leaf.x1 - leaf.x0, c.leafside);
            EXPECT_FLOAT_EQ(leaf.z1 - leaf.z0, c.leafside);
            lo = std::min(lo, leaf.x0), hi = std::max(hi, leaf.z1);
        });
        EXPECT_EQ(leaves, c.leaves) << c.size;
        EXPECT_FLOAT_EQ(lo, -c.size / 2);
        EXPECT_FLOAT_EQ(hi, c.size / 2);
        // Each layer records its own slot number.
        for (int i = 0; i < TQuadTree::kLayers; ++i)
            EXPECT_EQ(tree->layer[i].index, i);
    }
}

TEST(VegetationTree, CentreLinesGoToTheLowerQuadrant) {
    auto tree = MakeTree(256);
    // A point exactly on both centre lines goes to child 0. Just past x = 0 goes to child 1, and
    // just past z = 0 to child 2.
    tree->AddInstance(At(0, 0), 0, 0);
    tree->AddInstance(At(0.001f, 0), 0, 0);
    tree->AddInstance(At(0, 0.001f), 0, 0);
    EXPECT_EQ(tree->root->child[0]->instancecount[0], 1);
    EXPECT_EQ(tree->root->child[1]->instancecount[0], 1);
    EXPECT_EQ(tree->root->child[2]->instancecount[0], 1);
    // Outside the square: the edge leaf of its quadrant.
    tree->AddInstance(At(5000, 5000), 0, 0);
    EXPECT_EQ(tree->root->child[3]->instancecount[0], 1);
}

TEST(VegetationTree, MinimumDistanceHoldsWithinALeafOnly) {
    auto tree = MakeTree();
    // The last argument is a minimum spacing of 2, so the second instance, 1.5 away, is dropped.
    tree->AddInstance(At(10, 10), 0, 2);
    tree->AddInstance(At(11.5f, 10), 0, 2);
    EXPECT_EQ(tree->InstanceCount(0), 1);
    // Another layer does not count.
    tree->AddInstance(At(11.5f, 10), 1, 2);
    EXPECT_EQ(tree->InstanceCount(1), 1);
    // The same spacing across the leaf border at x = 128.
    tree->AddInstance(At(127.5f, 10), 0, 2);
    tree->AddInstance(At(129, 10), 0, 2);
    EXPECT_EQ(tree->InstanceCount(0), 3);
    // It is 2.5 from the layer 0 instance at 10; the one at 11.5 was never added to layer 0.
    tree->AddInstance(At(12.5f, 10), 0, 2);
    EXPECT_EQ(tree->InstanceCount(0), 4);
}

TEST(VegetationTree, CountsPositionsAndRemoval) {
    auto tree = MakeTree();
    // k % 3 puts 100 instances in each layer, and the modular x and z spread them over the tree.
    for (int k = 0; k < 300; ++k)
        tree->AddInstance(At(float(k * 7 % 2000 - 1000), float(k * 13 % 1900 - 950), 1, float(k)),
                          k % 3, 0);
    for (int l = 0; l < 3; ++l)
        EXPECT_EQ(tree->InstanceCount(l), 100);
    ExpectCountsAdd(*tree->root);
    // Each instance sits in the leaf whose square holds it, its centre in the
    // middle of its 4-unit-high box.
    tree->root->ForEachLeafDo([](TQuadTreeLeaf& leaf) {
        for (int l = 0; l < 3; ++l)
            for (int i = 0; i < leaf.instancecount[l]; ++i) {
                const TMat4 m = leaf.InstanceMatrix(l, i);
                EXPECT_TRUE(m.tx >= leaf.x0 && m.tx <= leaf.x1 && m.tz >= leaf.z0 &&
                            m.tz <= leaf.z1);
                // The stored centre is the middle of the model box, 2 above the origin of a box 4
                // high.
                EXPECT_FLOAT_EQ(leaf.InstanceCenter(l, i).y, m.ty + 2);
                EXPECT_FLOAT_EQ(leaf.instanceradius[l][i], std::sqrt(6.0f));
            }
    });
    // Removing the first of three keeps the others in order.
    for (float x : {-300.f, -290.f, -280.f})
        tree->AddInstance(At(x, -300), 4, 0);
    TQuadTreeLeaf* leaf = tree->root->FindLeafAtPoint({-300, 0, -300});
    leaf->FreeInstance(4, 0);
    // Index 7 is past the two remaining instances, so this call changes nothing and the count
    // stays 2.
    leaf->FreeInstance(4, 7);
    ASSERT_EQ(leaf->instancecount[4], 2);
    EXPECT_FLOAT_EQ(leaf->InstanceMatrix(4, 0).tx, -290);
    EXPECT_FLOAT_EQ(leaf->InstanceMatrix(4, 1).tx, -280);
    EXPECT_EQ(tree->InstanceCount(4), 2);
    ExpectCountsAdd(*tree->root);
}

TEST(VegetationTree, BadInstancesAndLayersAreIgnored) {
    auto tree = MakeTree();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TMat4 notanumber = At(5, 5);
    notanumber.jy = nan;
    TMat4 infinite = At(5, 5);
    infinite.tz = std::numeric_limits<float>::infinity();
    // Each of these matrices and layers is rejected, so nothing is stored.
    for (const TMat4& m : {notanumber, infinite, At(5, 5, 3e37f), At(nan, 5)})
        tree->AddInstance(m, 0, 0);
    tree->AddInstance(At(5, 5), -1, 0);
    tree->AddInstance(At(5, 5), TQuadTree::kLayers, 0);
    EXPECT_EQ(tree->root->totalinstances, 0);
    // A huge but finite place is kept: it lands in an edge leaf.
    tree->AddInstance(At(1e30f, -1e30f), 0, 0);
    EXPECT_EQ(tree->InstanceCount(0), 1);
}

TEST(VegetationTree, ArraysGrowByOneOrGeometricallyWhileBulkLoading) {
    auto tree = MakeTree();
    TQuadTreeLeaf* leaf = tree->root->FindLeafAtPoint({1, 0, 1});
    for (int k = 0; k < 5; ++k)
        tree->AddInstance(At(1 + k * 0.1f, 1), 0, 0);
    // Without bulk loading, each add grows the array by one matrix: 5 instances × 16 floats.
    EXPECT_EQ(leaf->instancematrix[0].size(), 5u * 16);
    VegetationBulkLoading() = 1;
    tree->AddInstance(At(2, 1), 0, 0);
    VegetationBulkLoading() = 0;
    // With bulk loading, the sixth add grows the array from 5 to 11 slots, 2 × 5 + 1, and the
    // radii grow alike.
    EXPECT_EQ(leaf->instancematrix[0].size(), 11u * 16);
    EXPECT_EQ(leaf->instanceradius[0].size(), 11u);
    // Clipping trims the arrays back to the 6 stored instances.
    tree->root->ClipInstances();
    EXPECT_EQ(leaf->instancematrix[0].size(), 6u * 16);
    EXPECT_EQ(leaf->instancecenter[0].size(), 6u * 3);
}

TEST(VegetationTree, ViewDistancesAreCachedPerCameraKind) {
    auto tree = MakeTree();
    TVegetationLayer& layer = tree->layer[2];
    layer.usebillboards = 1, layer.lodcount = 2, layer.lodDistance = 50;
    tree->AddInstance(At(3, 3), 2, 0);
    TQuadTreeNode& leaf = *tree->root->FindLeafAtPoint({3, 0, 3});
    VegetationShadowMode() = 1;
    // With billboards, meshes end at lodcount × lodDistance = 2 × 50 = 100 for both camera kinds.
    EXPECT_EQ(leaf.GetViewDistance(0), 100);
    EXPECT_EQ(leaf.GetViewDistance(1), 100);
    EXPECT_TRUE(leaf.IsVisibleToCamera(true));
    // Mode 0 admits castshadows 2 only: the cache keeps 100 until invalidated.
    VegetationShadowMode() = 0;
    // The light distance stays cached at 100. Visibility to lights checks the mode itself, so it
    // turns false at once.
    EXPECT_EQ(leaf.GetViewDistance(1), 100);
    EXPECT_FALSE(leaf.IsVisibleToCamera(true));
    EXPECT_TRUE(leaf.IsVisibleToCamera(false));
    leaf.InvalidateViewDistance();
    // After invalidation, mode 0 and castshadows other than 2 give lights a distance of 0.
    EXPECT_EQ(leaf.GetViewDistance(1), 0);
    // Setting the distance through the tree refreshes the leaf's and the root's caches.
    tree->SetLayerViewDistance(2, 250);
    EXPECT_EQ(leaf.GetViewDistance(0), 250);
    EXPECT_EQ(tree->root->GetViewDistance(0), 250);
    // Another layer's change leaves this leaf's cache alone.
    tree->layer[2].viewrange = 10;
    tree->SetLayerViewDistance(3, 40);
    EXPECT_EQ(leaf.GetViewDistance(0), 250);
    // The shadow mode is process-wide, so it is left at 0 for other tests.
    VegetationShadowMode() = 0;
}

TEST(VegetationTree, DeleteLayerDropsItsInstances) {
    auto tree = MakeTree();
    tree->AddInstance(At(3, 3), 1, 0);
    tree->AddInstance(At(-600, 3), 1, 0);
    tree->AddInstance(At(3, 3), 2, 0);
    // Layer 1 has no levels of detail yet, so deleting it does nothing.
    tree->DeleteLayer(1);
    EXPECT_EQ(tree->InstanceCount(1), 2) << "an empty layer keeps its instances";
    tree->layer[1].lodcount = 1;
    tree->DeleteLayer(1);
    EXPECT_EQ(tree->InstanceCount(1), 0);
    EXPECT_EQ(tree->layer[1].lodcount, 0);
    // Layer 2's instance at the same point is untouched.
    EXPECT_EQ(tree->InstanceCount(2), 1);
    ExpectCountsAdd(*tree->root);
}

} // namespace
} // namespace vantor::test
