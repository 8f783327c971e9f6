// Moved entities are re-placed from their own node: the node they end in and
// every count must equal a fresh insertion from the root.

#include "scene_fixture.h"

#include <random>
#include <vector>

namespace vantor::test {
namespace {

using OctreeReinsertTest = SceneTest;

// Checks the counts of node's subtree against its lists; returns its totals.
std::array<int, kViewRanges> CheckCounts(const TOctreeNode& node) {
    std::array<int, kViewRanges> sum{};
    for (int r = 0; r < kViewRanges; ++r)
        sum[r] = node.entities.Count(r);
    for (int n = 0; n < 8; ++n)
        if (const TOctreeNode* c = node.child[n >> 2 & 1][n >> 1 & 1][n & 1].get()) {
            const std::array<int, kViewRanges> sub = CheckCounts(*c);
            for (int r = 0; r < kViewRanges; ++r)
                sum[r] += sub[r];
        }
    int total = 0;
    for (int r = 0; r < kViewRanges; ++r) {
        EXPECT_EQ(node.countentities[r], sum[r]);
        total += sum[r];
    }
    EXPECT_EQ(node.totalentities, total);
    return sum;
}

TEST_F(OctreeReinsertTest, MovedEntitiesLandWhereAFreshInsertionPutsThem) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-1100, 1100), step(-3, 3);
    std::uniform_int_distribution<int> pick(0, 5), grid(-64, 64);
    const float halves[] = {0, 0.5f, 4, 40};
    std::vector<TEntity*> blocks;
    for (int i = 0; i < 400; ++i) {
        TEntity* e = new TBlock(halves[i % 4]);
        if (i % 7 == 0) e->SetViewDistance(i % 5);
        blocks.push_back(e);
    }
    // Flat boxes on centre planes, small steps, long jumps, out of the cube.
    auto place = [&](TEntity* e) {
        const TVec3 p = e->position;
        switch (pick(rng)) {
        case 0:
            PositionEntity(e, {grid(rng) * 16.0f, grid(rng) * 16.0f, grid(rng) * 16.0f});
            break;
        case 1:
        case 2:
            PositionEntity(e, {coord(rng), coord(rng), coord(rng)});
            break;
        default:
            PositionEntity(e, {p.x + step(rng), p.y + step(rng), p.z + step(rng)});
            break;
        }
    };
    for (int round = 0; round < 6; ++round) {
        for (TEntity* e : blocks)
            if (round == 0 || pick(rng) < 3) place(e);
        world->UpdateOctree();
        CheckCounts(*world->octree);
        std::vector<TOctreeNode*> placed;
        for (TEntity* e : blocks)
            placed.push_back(e->octreenode);
        for (TEntity* e : blocks) {
            e->RemoveFromOctree();
            world->octree->InsertEntity(e);
        }
        for (size_t n = 0; n < blocks.size(); ++n)
            ASSERT_EQ(blocks[n]->octreenode, placed[n]) << "round " << round << " entity " << n;
        CheckCounts(*world->octree);
    }
}

} // namespace
} // namespace vantor::test
