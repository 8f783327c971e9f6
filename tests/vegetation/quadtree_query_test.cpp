// Box, line and frustum queries through the tree find exactly what a scan of every
// stored instance with the same test finds, also after removals and with
// boxes left stale by adds.
#include "vegetation_fixture.h"

#include "math/aabb.h"
#include "platform/random.h"
#include "scene/solid.h"
#include "support/box_solid.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace vantor::test {
namespace {

using Hit = std::tuple<int, float, float, float>; // layer and place

using InstanceTest = std::function<bool(const TVec3& centre, float radius)>;

// Every instance of the layer (any for 0) that passes the test.
std::set<Hit> Scan(TQuadTree& tree, int layerPlusOne, const InstanceTest& test) {
    // layerPlusOne 0 scans every layer, and n scans only layer n - 1. Hits are keyed by layer and
    // translation, so both sides can be compared as sets.
    std::set<Hit> hits;
    tree.root->ForEachLeafDo([&](TQuadTreeLeaf& leaf) {
        for (int l = 0; l < TQuadTree::kLayers; ++l) {
            if (layerPlusOne && l != layerPlusOne - 1) continue;
            for (int i = 0; i < leaf.instancecount[l]; ++i) {
                const TMat4 m = leaf.InstanceMatrix(l, i);
                // The scan uses the leaf's stored centre and radius, the same data the tree's
                // queries test.
                if (test(leaf.InstanceCenter(l, i), leaf.instanceradius[l][i]))
                    hits.insert({l, m.tx, m.ty, m.tz});
            }
        }
    });
    return hits;
}

TAABB Box(const TVec3& lo, const TVec3& hi) {
    TAABB b;
    // Only the corners are set, and Update is called on them before the box is returned.
    b.x0 = lo.x, b.y0 = lo.y, b.z0 = lo.z, b.x1 = hi.x, b.y1 = hi.y, b.z1 = hi.z;
    return b.Update();
}

// A view frustum from near to far depth with half-width `spread` per unit of
// depth, turned by yaw and pitch and placed at `eye`.
TSolid Frustum(const TVec3& eye, float yaw, float pitch, float nearz, float farz, float spread) {
    TSolid s;
    for (int n = 0; n < 8; ++n) {
        // Bit 0 picks the sign of x, bit 1 the sign of y and bit 2 the near or far plane. For n =
        // 5: z = farz, x = +spread·farz and y = -0.75·spread·farz.
        const float z = n & 4 ? farz : nearz;
        s.AddVertex((n & 1 ? 1 : -1) * spread * z, (n & 2 ? 1 : -1) * spread * z * 0.75f, z);
    }
    test::AddBoxFaces(s);
    // Rotating before translating turns the frustum about its apex, so the eye ends up at `eye`.
    s.Rotate(pitch, yaw, 0);
    s.Translate(eye.x, eye.y, eye.z);
    return s;
}

class VegetationQuery : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed seed makes the 3000 instances and every query repeat from run to run.
        SeedRnd(7);
        tree_ = MakeTree();
        // Three layers of different model sizes, scaled and raised at random.
        tree_->layer[1].aabb = Box({-4, 0, -4}, {4, 20, 4});
        Fill(3000);
    }
    void Fill(int count) {
        // Each instance gets a random yaw, a scale between 0.5 and 2, a place in the ±1024 square
        // and a height up to 50.
        for (int k = 0; k < count; ++k)
            tree_->AddInstance(TMat4::FromYawPitchRoll(Rnd(0, 360), 0, 0)
                                   .Times(At(0, 0, Rnd(0.5f, 2)))
                                   .Times(At(Rnd(-1024, 1024), Rnd(-1024, 1024), 1, Rnd(0, 50))),
                               Rand(0, 2), 0);
    }
    void ExpectQueriesMatchScans() {
        for (int q = 0; q < 60; ++q) {
            // q % 4 cycles through all layers, then layers 0, 1 and 2.
            const int layerPlusOne = q % 4;
            const TVec3 a{Rnd(-1100, 1100), Rnd(-10, 60), Rnd(-1100, 1100)};
            const TVec3 size{Rnd(1, 300), Rnd(1, 40), Rnd(1, 300)};
            const TAABB box = Box(a, a.Plus(size));
            std::set<Hit> found;
            tree_->ForEachInstanceInAABB(
                box,
                [&](const TMat4& m, int l, int) {
                    // A false second member means the tree reported the same instance twice.
                    EXPECT_TRUE(found.insert({l, m.tx, m.ty, m.tz}).second);
                    return 1;
                },
                layerPlusOne);
            // The box query must find exactly the instances whose sphere the box meets.
            EXPECT_EQ(found, Scan(*tree_, layerPlusOne, [&](const TVec3& c, float r) {
                          return box.IntersectsPoint(c, r);
                      }));

            boxHits_ += int(found.size());
            const TVec3 p0{Rnd(-1100, 1100), Rnd(0, 60), Rnd(-1100, 1100)};
            const TVec3 p1{Rnd(-1100, 1100), Rnd(0, 60), Rnd(-1100, 1100)};
            found.clear();
            // Line hits are only collected, not checked for repeats. They are compared with a ray
            // test against each instance's cube of half-side r.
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

            // The face test passes some spheres beside the frustum's edges;
            // each one that truly meets the frustum must be found.
            const TSolid frustum = Frustum({Rnd(-1100, 1100), Rnd(0, 60), Rnd(-1100, 1100)},
                                           Rnd(0, 360), Rnd(-30, 30), 0.5f, Rnd(50, 600), 0.7f);
            found.clear();
            // The solid query may pass a sphere that meets a face plane beyond the frustum's
            // edges. So it is bounded between two scans rather than matched exactly.
            tree_->ForEachInstanceInSolid(
                frustum,
                [&](const TMat4& m, int l, int) {
                    EXPECT_TRUE(found.insert({l, m.tx, m.ty, m.tz}).second);
                    return 1;
                },
                layerPlusOne);
            const std::set<Hit> faces = Scan(*tree_, layerPlusOne, [&](const TVec3& c, float r) {
                return frustum.IntersectsPoint(c, r);
            });
            const std::set<Hit> meeting = Scan(*tree_, layerPlusOne, [&](const TVec3& c, float r) {
                return frustum.IntersectsPoint(c, r) &&
                       frustum.IntersectsAABB(Box(c.Plus({-r, -r, -r}), c.Plus({r, r, r})));
            });
            // The result may hold nothing the face test rejects.
            EXPECT_TRUE(std::includes(faces.begin(), faces.end(), found.begin(), found.end()));
            // It must also hold every sphere that passes both the face test and the box test.
            EXPECT_TRUE(std::includes(found.begin(), found.end(), meeting.begin(), meeting.end()));
            solidHits_ += int(meeting.size());
        }
    }
    std::unique_ptr<TQuadTree> tree_;
    int lineHits_ = 0, boxHits_ = 0, solidHits_ = 0;
};

TEST_F(VegetationQuery, MatchesABruteForceScan) {
    ExpectQueriesMatchScans();
    // These minimums make sure the random queries actually hit instances, so the set comparisons
    // are not empty.
    EXPECT_GT(lineHits_, 20);
    EXPECT_GT(boxHits_, 50);
    EXPECT_GT(solidHits_, 100);
}

TEST_F(VegetationQuery, MatchesAfterRemovalsAndMoreAdds) {
    ExpectQueriesMatchScans();
    // Freeing from the last index down by twos removes about half. Indices still to be visited are
    // below the freed one, so they do not shift.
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
    // The box covers every instance, and returning 0 stops the walk of the current leaf only.
    tree_->ForEachInstanceInAABB(all, [&](const TMat4&, int, int) {
        ++calls;
        return 0;
    });
    tree_->root->ForEachLeafDo([&](TQuadTreeLeaf& leaf) { leaves += leaf.totalinstances > 0; });
    // One call per non-empty leaf shows the walk moved on to the next leaf after each 0.
    EXPECT_EQ(calls, leaves);
}

} // namespace
} // namespace vantor::test
