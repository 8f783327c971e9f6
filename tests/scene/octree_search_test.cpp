// A box search finds, in the same order, what a walk down the nodes finds:
// each node's members of ranges 0 to 3 whose box meets the query, then its
// children in octant order. Boxes are of several sizes, so that members sit
// on every level, and the world sizes give trees with and without buckets.

#include "scene_fixture.h"

#include <random>
#include <vector>

namespace vantor::test {
namespace {

using OctreeSearchTest = SceneTest;

void Walk(TOctreeNode& node, const TAABB& box, std::vector<TEntity*>& found) {
    node.entities.ForEach(
        [&](const TOctreeMember& m) {
            if (m.entity->recursiveaabb.IntersectsAABB(box)) found.push_back(m.entity);
        },
        4);
    for (int n = 0; n < 8; ++n)
        if (TOctreeNode* c = node.child[n >> 2 & 1][n >> 1 & 1][n & 1].get()) Walk(*c, box, found);
}

TEST_F(OctreeSearchTest, FindsWhatAWalkDownTheNodesFinds) {
    for (const float size : {2048.0f, 64.0f, 16.0f}) {
        SetWorldSize({size, size, size});
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> coord(-size / 2, size / 2), unit(0, 1);
        std::vector<TEntity*> blocks;
        for (int n = 0; n < 2000; ++n) {
            TEntity* e = new TBlock(size / 400 * (1 + 20 * unit(rng) * unit(rng) * unit(rng)));
            PositionEntity(e, {coord(rng), coord(rng), coord(rng)});
            EntityViewRange(e, n % 5);
            blocks.push_back(e);
        }
        world->UpdateOctree();
        int hits = 0;
        for (int q = 0; q < 40; ++q) {
            TAABB box;
            box.x0 = coord(rng), box.y0 = coord(rng), box.z0 = coord(rng);
            const float w = size / 4 * unit(rng);
            box.x1 = box.x0 + w, box.y1 = box.y0 + w * unit(rng), box.z1 = box.z0 + w;
            box.Update();
            std::vector<TEntity*> expected, found;
            Walk(*world->octree, box, expected);
            world->octree->ForEachEntityInAABBDo(
                box,
                [](TEntity* e, void* data) {
                    static_cast<std::vector<TEntity*>*>(data)->push_back(e);
                },
                &found);
            EXPECT_EQ(found, expected) << size << " " << q;
            hits += static_cast<int>(found.size());
        }
        EXPECT_GT(hits, 50) << size;
        for (TEntity* e : blocks)
            FreeEntity(e);
    }
}

} // namespace
} // namespace vantor::test
