// Each octree member's record: after moves across nodes, removals, frees,
// hiding and leaving the root cube, every entity's node and slot must point
// at its own record, holding its box, and no record may outlive its entity;
// a search that frees entities from its callback visits everyone else once.

#include "scene_fixture.h"

#include <map>
#include <random>
#include <set>
#include <vector>

namespace vantor::test {
namespace {

using OctreeSlotsTest = SceneTest;

// Records of node's subtree; each must be its entity's own.
int CheckRecords(TOctreeNode& node) {
    int records = 0;
    TOctreeMembers& members = node.entities;
    members.ForEach([&](const TOctreeMember& m) {
        ++records;
        EXPECT_EQ(m.entity->octreenode, &node);
        EXPECT_EQ(members.At(m.entity->octreeslot).entity, m.entity);
        const TAABB& b = m.entity->recursiveaabb;
        EXPECT_TRUE(m.x0 == b.x0 && m.y0 == b.y0 && m.z0 == b.z0 && m.x1 == b.x1 && m.y1 == b.y1 &&
                    m.z1 == b.z1);
    });
    for (int n = 0; n < 8; ++n)
        if (TOctreeNode* c = node.child[n >> 2 & 1][n >> 1 & 1][n & 1].get())
            records += CheckRecords(*c);
    return records;
}

enum class Op { Step, Jump, OutOfCube, Hide, Show, Free, Recreate, ViewRange };

TEST_F(OctreeSlotsTest, RecordsFollowTheirEntitiesThroughEveryChange) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coord(-1000, 1000), step(-20, 20);
    std::uniform_int_distribution<int> op(0, 7);
    // Close together, so that nodes hold several records and swaps happen.
    std::vector<TEntity*> blocks(300);
    for (TEntity*& e : blocks) {
        e = new TBlock();
        PositionEntity(e, {coord(rng) / 20, coord(rng) / 20, coord(rng) / 20});
    }
    for (int round = 0; round < 30; ++round) {
        for (TEntity*& e : blocks) {
            const TVec3 p = e->position;
            switch (static_cast<Op>(op(rng))) {
            case Op::Step:
                PositionEntity(e, {p.x + step(rng), p.y, p.z + step(rng)});
                break;
            case Op::Jump:
                PositionEntity(e, {coord(rng), coord(rng), coord(rng)});
                break;
            case Op::OutOfCube:
                PositionEntity(e, {p.x, 5000, p.z});
                break;
            case Op::Hide:
                HideEntity(e);
                break;
            case Op::Show:
                ShowEntity(e);
                break;
            case Op::Free:
                FreeEntity(e);
                e = new TBlock();
                break;
            case Op::Recreate:
                PositionEntity(e, {coord(rng) / 20, 0, coord(rng) / 20});
                break;
            case Op::ViewRange:
                EntityViewRange(e, round % 5);
                break;
            }
        }
        world->UpdateOctree();
        int members = 0;
        for (TEntity* e : blocks) {
            const bool in = e->octreenode != nullptr;
            EXPECT_EQ(in, !e->Hidden()) << "round " << round;
            EXPECT_EQ(in, e->octreeslot >= 0);
            members += in;
        }
        ASSERT_EQ(CheckRecords(*world->octree), members) << "round " << round;
    }
}

struct FreeingSearch {
    std::map<TEntity*, int> visits;
    std::set<TEntity*> doomed;
};

TEST_F(OctreeSlotsTest, SearchThatFreesEntitiesVisitsTheRestOnce) {
    // All in one leaf, so the callback frees records of the array it walks.
    std::vector<TEntity*> blocks;
    for (int i = 0; i < 12; ++i) {
        TEntity* e = new TBlock(0.1f);
        PositionEntity(e, {100 + i * 0.5f, 100, 100});
        blocks.push_back(e);
    }
    world->UpdateOctree();
    FreeingSearch search;
    // The first, the current one (the fifth) and the last: before, at and after the cursor.
    search.doomed = {blocks[0], blocks[4], blocks[11]};
    TAABB box = blocks[0]->recursiveaabb;
    box.Add(blocks[11]->recursiveaabb).Update();
    world->octree->ForEachEntityInAABBDo(
        box,
        [](TEntity* e, void* data) {
            auto* s = static_cast<FreeingSearch*>(data);
            ++s->visits[e];
            if (s->visits.size() == 5)
                for (TEntity* d : s->doomed)
                    FreeEntity(d);
        },
        &search);
    // Freed before its turn: never offered. Everyone else: once.
    for (TEntity* e : blocks)
        EXPECT_EQ(search.visits[e], e == blocks[11] ? 0 : 1);
    EXPECT_EQ(CheckRecords(*world->octree), 9);
    EXPECT_EQ(world->octree->totalentities, 9);
}

} // namespace
} // namespace vantor::test
