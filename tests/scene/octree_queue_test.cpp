// The octree's queue keeps the order entities joined in, skips the ones that
// left, reaches the ones queued during a pass, and stays right when many
// leave and join again between passes.

#include "scene_fixture.h"

#include <vector>

namespace vantor::test {
namespace {

using OctreeQueueTest = SceneTest;

std::vector<TEntity*> Pass(TOctreeQueue& queue) {
    std::vector<TEntity*> seen;
    queue.ForEach([&](TEntity* e, int) { seen.push_back(e); });
    return seen;
}

TEST_F(OctreeQueueTest, KeepsOrderThroughLeavingAndJoining) {
    constexpr int kCount = 6;
    std::vector<TEntity*> e;
    for (int n = 0; n < kCount; ++n)
        e.push_back(CreatePivot());
    TOctreeQueueLink links[kCount];
    TOctreeQueue queue;
    for (int n = 0; n < kCount; ++n)
        queue.AddLast(links[n], e[n]);
    links[1].Unlink();
    queue.AddLast(links[0], e[0]); // joining again moves it to the end
    EXPECT_EQ(Pass(queue), (std::vector<TEntity*>{e[2], e[3], e[4], e[5], e[0]}));

    // During a pass: a later entity leaves, one that left joins again.
    std::vector<TEntity*> seen;
    queue.ForEach([&](TEntity* x, int) {
        seen.push_back(x);
        if (x == e[2]) links[4].Unlink(), queue.AddLast(links[1], e[1]);
    });
    EXPECT_EQ(seen, (std::vector<TEntity*>{e[2], e[3], e[5], e[0], e[1]}));
    EXPECT_EQ(queue.Count(), 5);

    // Many rounds of leaving and joining with no pass between them.
    for (int round = 0; round < 1000; ++round) {
        links[round % kCount].Unlink();
        queue.AddLast(links[round % kCount], e[round % kCount]);
    }
    EXPECT_EQ(queue.Count(), kCount);
    EXPECT_EQ(Pass(queue), (std::vector<TEntity*>{e[4], e[5], e[0], e[1], e[2], e[3]}));
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
    EXPECT_FALSE(links[0].Linked());
}

} // namespace
} // namespace vantor::test
