// Box and line queries through the tree find exactly what a scan of every
// stored instance with the same test finds, also after removals and with
// boxes left stale by adds.
#include "vegetation_fixture.h"

#include "math/aabb.h"
#include "platform/random.h"

#include <set>
#include <tuple>

namespace vantor::test {
namespace {

using Hit = std::tuple<int, float, float, float>; // layer and place

using InstanceTest = std::function<bool(const TVec3& centre, float radius)>;

// Every instance of the layer (any for 0) that passes the test.
std::set<Hit> Scan(TQuadTree& tree, int layerPlusOne, const InstanceTest& test) {
    std::set<Hit> hits;
    tree.root->ForEachLeafDo([&](TQuadTreeLeaf& leaf) {
        for (int l = 0; l < TQuadTree::kLayers; ++l) {
            if (layerPlusOne && l != layerPlusOne - 1) continue;
            for (int i = 0; i < leaf.instancecount[l]; ++i) {
                const TMat4 m = leaf.InstanceMatrix(l, i);
                if (test(leaf.InstanceCenter(l, i), leaf.instanceradius[l][i]))
                    hits.insert({l, m.tx, m.ty, m.tz});
            }
        }
    });
    return hits;
}

TAABB Box(const TVec3& lo, const TVec3& hi) {
    TAABB b;
    b.x0 = lo.x, b.y0 = lo.y, b.z0 = lo.z, b.x1 = hi.x, b.y1 = hi.y, b.z1 = hi.z;
    return b.Update();
}

class VegetationQuery : public ::testing::Test {
  protected:
    void SetUp() override {
        SeedRnd(7);
        tree_ = MakeTree();
        // Three layers of different model sizes, scaled and raised at random.
        tree_->layer[1].aabb = Box({-4, 0, -4}, {4, 20, 4});
        Fill(3000);
    }
    void Fill(int count) {
        for (int k = 0; k < count; ++k)
            tree_->AddInstance(TMat4::FromYawPitchRoll(Rnd(0, 360), 0, 0)
                                   .Times(At(0, 0, Rnd(0.5f, 2)))
                                   .Times(At(Rnd(-1024, 1024), Rnd(-1024, 1024), 1, Rnd(0, 50))),
                               Rand(0, 2), 0);
    }
    void ExpectQueriesMatchScans() {
        for (int q = 0; q < 60; ++q) {
            const int layerPlusOne = q % 4;
            const TVec3 a{Rnd(-1100, 1100), Rnd(-10, 60), Rnd(-1100, 1100)};
            const TVec3 size{Rnd(1, 300), Rnd(1, 40), Rnd(1, 300)};
            const TAABB box = Box(a, a.Plus(size));
            std::set<Hit> found;
            tree_->ForEachInstanceInAABB(
                box,
                [&](const TMat4& m, int l, int) {
                    EXPECT_TRUE(found.insert({l, m.tx, m.ty, m.tz}).second);
                    return 1;
                },
                layerPlusOne);
            EXPECT_EQ(found, Scan(*tree_, layerPlusOne, [&](const TVec3& c, float r) {
                          return box.IntersectsPoint(c, r);
                      }));

            boxHits_ += int(found.size());
            const TVec3 p0{Rnd(-1100, 1100), Rnd(0, 60), Rnd(-1100, 1100)};
            const TVec3 p1{Rnd(-1100, 1100), Rnd(0, 60), Rnd(-1100, 1100)};
            found.clear();
            tree_->ForEachInstanceOnLine(
                p0, p1,
                [&](const TMat4& m, int l, int) {
                    found.insert({l, m.tx, m.ty, m.tz});
                    return 1;
                },
                layerPlusOne);
            const std::set<Hit> scanned = Scan(*tree_, layerPlusOne, [&](const TVec3& c, float r) {
                return Box(c.Plus({-r, -r, -r}), c.Plus({r, r, r})).IntersectsRay(p0, p1);
            });
            EXPECT_EQ(found, scanned);
            lineHits_ += int(scanned.size());
        }
    }
    std::unique_ptr<TQuadTree> tree_;
    int lineHits_ = 0, boxHits_ = 0;
};

TEST_F(VegetationQuery, MatchesABruteForceScan) {
    ExpectQueriesMatchScans();
    EXPECT_GT(lineHits_, 20);
    EXPECT_GT(boxHits_, 100);
}

TEST_F(VegetationQuery, MatchesAfterRemovalsAndMoreAdds) {
    ExpectQueriesMatchScans();
    tree_->root->ForEachLeafDo([](TQuadTreeLeaf& leaf) {
        for (int l = 0; l < 3; ++l)
            for (int i = leaf.instancecount[l] - 1; i >= 0; i -= 2)
                leaf.FreeInstance(l, i);
    });
    Fill(500);
    ExpectCountsAdd(*tree_->root);
    ExpectQueriesMatchScans();
}

TEST_F(VegetationQuery, ACallbackReturningZeroEndsTheLeaf) {
    TAABB all = Box({-2000, -100, -2000}, {2000, 200, 2000});
    int calls = 0, leaves = 0;
    tree_->ForEachInstanceInAABB(all, [&](const TMat4&, int, int) {
        ++calls;
        return 0;
    });
    tree_->root->ForEachLeafDo([&](TQuadTreeLeaf& leaf) { leaves += leaf.totalinstances > 0; });
    EXPECT_EQ(calls, leaves);
}

} // namespace
} // namespace vantor::test
