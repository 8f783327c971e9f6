/*
 * Checks TAABB, TPlane and TLine by exact values worked out by hand: boxes built from corners or
 * point clouds with their centre, size and radius, growth by union, box tests against boxes,
 * points, planes and segments, planes built from points and their distances and solves, and
 * nearest points between lines. Box builds each test box and calls Update, so derived fields are
 * filled like those of FromCloud.
 */
#include "math_expect.h"

#include <vector>

namespace vantor {
namespace {

using test::Near;

// Sets the six corners, then Update fills centre, size and radius, so the result compares like
// boxes from FromCloud.
TAABB Box(float x0, float y0, float z0, float x1, float y1, float z1) {
    TAABB b;
    b.x0 = x0, b.y0 = y0, b.z0 = z0, b.x1 = x1, b.y1 = y1, b.z1 = z1;
    return b.Update();
}

// The box is read four points at a time plus a tail: the extremes must count
// wherever they sit, for every cloud size around those steps.
TEST(AABBTest, FromCloudFindsTheExtremesAtEveryPosition) {
    // Counts 1 to 13 cover several full groups of four and every tail length from 0 to 3.
    for (int count = 1; count <= 13; ++count)
        for (int at = 0; at < count; ++at) {
            std::vector<float> cloud(3 * static_cast<size_t>(count), 1.0f);
            // The point at position at gets x = −2, y = 7, z = −5 and all others are 1, so the box
            // is (−2, 1, −5) to (1, 7, 1), or the single point itself when count is 1.
            cloud[3 * at] = -2, cloud[3 * at + 1] = 7, cloud[3 * at + 2] = -5;
            const TAABB expected = count > 1 ? Box(-2, 1, -5, 1, 7, 1) : Box(-2, 7, -5, -2, 7, -5);
            EXPECT_EQ(TAABB().FromCloud(count, cloud.data()), expected)
                << count << " points, extreme at " << at;
        }
}

TEST(PlaneTest, FromPointsAndDistances) {
    // (b − a) × (c − b) = (−1, 0, 0) × (0, 0, 1) = (0, 1, 0), so the plane faces +y with d = −5
    // for y = 5.
    const TPlane p = TPlane::FromTriangle({1, 5, 0}, {0, 5, 0}, {0, 5, 1});
    EXPECT_TRUE(Near(p, Plane(0, 1, 0, -5)));
    // The normal stays unnormalised and d = −(n · p) = −(2 × 3) = −6.
    EXPECT_EQ(TPlane::FromPointNormal({1, 2, 3}, {0, 0, 2}), Plane(0, 0, 2, -6));
    // With a unit normal the distance is y − 5 = 8 − 5 = 3.
    EXPECT_EQ(p.DistanceToPoint({7, 8, 9}), 3);
    EXPECT_EQ(TPlane::Ground(), Plane(0, 1, 0, 0));
    TPlane q = Plane(0, 3, 4, 10);
    // Normalize divides all four values by |(0, 3, 4)| = 5, so d becomes 10/5 = 2, and returns a
    // copy, leaving q as it was.
    EXPECT_EQ(q.Normalize(), Plane(0, 0.6f, 0.8f, 2));
    EXPECT_EQ(q.Inverse(), Plane(0, -3, -4, -10));
    // Invert changes q itself, as the next line shows, where Inverse only returned a copy.
    EXPECT_EQ(q.Invert(), Plane(0, -3, -4, -10));
    EXPECT_EQ(q, Plane(0, -3, -4, -10));
    const TPlane slanted = Plane(1, 2, 4, -8);
    // SolveX moves only x onto the plane: x + 2 + 4 − 8 = 0 gives x = 2; SolveY gives 1 + 2y + 4 −
    // 8 = 0, y = 1.5; SolveZ gives 2 + 2 + 4z − 8 = 0, z = 1.
    EXPECT_NEAR(slanted.DistanceToPoint(slanted.SolveX({0, 1, 1})), 0, 1e-6f);
    EXPECT_NEAR(slanted.DistanceToPoint(slanted.SolveY({1, 0, 1})), 0, 1e-6f);
    EXPECT_EQ(slanted.SolveZ({2, 1, 0}), (TVec3{2, 1, 1}));
}

TEST(PlaneTest, LinesAndSegments) {
    const TPlane p = Plane(0, 1, 0, -5);
    const TLine down = Line(1, 10, 2, 0, -20, 0);
    // The line starts at y = 10 with direction −20 on y, and reaches y = 5 at t = (10 − 5)/20 =
    // 0.25.
    EXPECT_FLOAT_EQ(p.t_IntersectLine(down), 0.25f);
    EXPECT_EQ(p.IntersectsLine(down), (TVec3{1, 5, 2}));
    TVec3 hit;
    EXPECT_TRUE(p.IntersectsRay({1, 10, 2}, {1, 0, 2}, &hit));
    EXPECT_EQ(hit, (TVec3{1, 5, 2}));
    // The segment ends at y = 6 without reaching y = 5.
    EXPECT_FALSE(p.IntersectsRay({1, 10, 2}, {1, 6, 2}));       // stops short
    EXPECT_FALSE(p.IntersectsRay({0, 0, 0}, {5, 0.00001f, 0})); // parallel
}

TEST(LineTest, NearestPointsOfSkewLines) {
    // a runs along the x axis and b runs along y through x = 5, z = 2, so the nearest points are
    // (5, 0, 0) and (5, 0, 2), distance 2.
    const TLine a = Line(0, 0, 0, 1, 0, 0), b = Line(5, -3, 2, 0, 1, 0);
    EXPECT_FLOAT_EQ(a.DistanceTo(b), 2);
    // With −1 the nearest point on a is returned here with no distance limit.
    EXPECT_EQ(a.Intersects(b, -1), (TVec3{5, 0, 0}));
    // A limit equal to the distance of 2 fails while 2.5 passes, so the distance must be strictly
    // below the limit.
    EXPECT_FALSE(a.Intersects(b, 2));
    EXPECT_EQ(a.Intersects(b, 2.5f), (TVec3{5, 0, 0}));
    EXPECT_EQ(a.Evaluate(3), (TVec3{3, 0, 0}));
    // The line keeps the first point as origin and end minus origin, (1, 2, 3), as direction.
    EXPECT_EQ(TLine::FromEndPoints({1, 1, 1}, {2, 3, 4}), Line(1, 1, 1, 1, 2, 3));
}

TEST(AABBTest, UpdateGivesCentreSizeAndApproximateRadius) {
    TAABB b = Box(-1, 0, 2, 3, 4, 4);
    EXPECT_EQ(b.Center(), (TVec3{1, 2, 3}));
    EXPECT_EQ((TVec3{b.w, b.h, b.d}), (TVec3{4, 4, 2}));
    // Half sizes (2, 2, 1) give 4 + 4 + 1 = 9 under the root, and FastSqrt only comes near 3.
    EXPECT_EQ(b.radius, FastSqrt(9));
    EXPECT_NEAR(b.radius, 3, 0.1f);
    // Reset zeroes the corners but leaves the radius until the next Update.
    b.Reset();
    EXPECT_EQ(b.MaxExtent(), TVec3{});
    EXPECT_EQ(b.radius, FastSqrt(9));
    const float cloud[] = {1, 5, -2, -3, 0, 4, 2, 2, 2};
    EXPECT_EQ(TAABB().FromCloud(3, cloud), Box(-3, 0, -2, 2, 5, 4));
    // No points or a null array give a default box that has been updated.
    EXPECT_EQ(TAABB().FromCloud(0, cloud), TAABB().Update());
    EXPECT_EQ(TAABB().FromCloud(2, nullptr), TAABB().Update());
    TAABB grown = Box(0, 0, 0, 1, 1, 1);
    // Add takes the union of the corners: min (−1, 0, 0), max (1, 3, 1).
    grown.Add(Box(-1, 0.5f, 0, 0.5f, 3, 0.5f));
    EXPECT_EQ(grown.MinExtent(), (TVec3{-1, 0, 0}));
    EXPECT_EQ(grown.MaxExtent(), (TVec3{1, 3, 1}));
    EXPECT_EQ(grown.w, 1); // Add does not update
}

TEST(AABBTest, BoxAgainstBox) {
    const TAABB unit = Box(0, 0, 0, 1, 1, 1);
    const TAABB touching = Box(1, 0, 0, 2, 1, 1);
    const TAABB apart = Box(1.5f, 0, 0, 2, 1, 1);
    const TAABB inner = Box(0.25f, 0.25f, 0.25f, 0.75f, 1, 0.75f);
    // The margin of Intersects is a depth of overlap needed on every axis: touching boxes overlap
    // by 0, so 0 passes and 0.1 fails.
    EXPECT_TRUE(unit.Intersects(touching, 0));
    EXPECT_TRUE(unit.IntersectsAABB(touching, 0));
    EXPECT_FALSE(unit.Intersects(touching, 0.1f));
    EXPECT_FALSE(unit.IntersectsAABB(apart));
    // The margin of IntersectsAABB widens the test instead, so a 0.5 gap is bridged by 0.5.
    EXPECT_TRUE(unit.IntersectsAABB(apart, 0.5f));
    EXPECT_FALSE(unit.Intersects(apart));
    // inner overlaps by 0.5 on x and z, so 0.5 passes and 0.6 fails.
    EXPECT_TRUE(unit.Intersects(inner, 0.5f));
    EXPECT_FALSE(unit.Intersects(inner, 0.6f));
    EXPECT_TRUE(unit.Contains(inner));
    EXPECT_TRUE(unit.Contains(unit));
    EXPECT_FALSE(inner.Contains(unit));
    EXPECT_TRUE(unit.IsOnEdge(inner)); // shares y1
    EXPECT_FALSE(unit.IsOnEdge(Box(0.5f, 0.5f, 0.5f, 0.6f, 0.6f, 0.6f)));
}

TEST(AABBTest, BoxAgainstPoints) {
    const TAABB unit = Box(0, 0, 0, 1, 1, 1);
    // Points on the boundary count as inside, and a margin of 0.5 reaches 1.5.
    EXPECT_TRUE(unit.IntersectsPoint({1, 1, 1}));
    EXPECT_FALSE(unit.IntersectsPoint({1.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(unit.IntersectsPoint({1.5f, 0.5f, 0.5f}, 0.5f));
    EXPECT_EQ(unit.DistanceToPoint({0.5f, 0.5f, 0.5f}), 0);
    // (4, 5, 1) is 3 past x1 and 4 past y1 and inside on z, so √(9 + 16) = 5; the margin is then
    // subtracted, 5 − 1 = 4, and 2 − 2 = 0 for (3, 0, 0).
    EXPECT_EQ(unit.DistanceToPoint({4, 5, 1}), 5);
    EXPECT_EQ(unit.DistanceToPoint({4, 5, 1}, 1), 4);
    EXPECT_EQ(unit.DistanceToPoint({3, 0, 0}, 2), 0);
}

TEST(AABBTest, BoxAgainstPlane) {
    const TAABB flat = Box(-1, 0, -1, 1, 0, 1);
    // 1 means wholly above, −1 wholly below and 0 crossing; a box lying flat in the plane gives 0,
    // while one whose bottom rests on it counts as above.
    EXPECT_EQ(flat.IntersectsPlane(TPlane::Ground()), 0);
    EXPECT_EQ(Box(0, 1, 0, 1, 2, 1).IntersectsPlane(TPlane::Ground()), 1);
    EXPECT_EQ(Box(0, -2, 0, 1, -1, 1).IntersectsPlane(TPlane::Ground()), -1);
    EXPECT_EQ(Box(0, -1, 0, 1, 1, 1).IntersectsPlane(TPlane::Ground()), 0);
    EXPECT_EQ(Box(0, 0, 0, 1, 1, 1).IntersectsPlane(TPlane::Ground()), 1); // resting on it
}

TEST(AABBTest, BoxAgainstRay) {
    // Each case is a segment from p0 to p1, not an endless ray, so ends short of the box miss.
    const TAABB unit = Box(0, 0, 0, 1, 1, 1);
    struct Case {
        TVec3 p0, p1;
        bool hit;
    } cases[] = {
        {{-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, true},   {{-1, -1, -1}, {2, 2, 2}, true},
        {{-1, 2, 0.5f}, {2, 2, 0.5f}, false},        // both above
        {{2, 0.5f, 0.5f}, {3, 0.5f, 0.5f}, false},   // both beyond x1
        {{-2, 0.5f, 0.5f}, {-1, 0.5f, 0.5f}, false}, // both short of x0
        {{-1, 1.5f, 0.5f}, {1.5f, -1, 0.5f}, true},  // across a corner
        {{-1, 3, 0.5f}, {0.5f, -3, 0.5f}, false},    // passes beside
        {{0.5f, 0.5f, -1}, {0.5f, 0.5f, 2}, true},   // parallel to two slabs
    };
    // A failure prints both end points of the case.
    for (const auto& c : cases)
        EXPECT_EQ(unit.IntersectsRay(c.p0, c.p1), c.hit)
            << c.p0.ToString() << " " << c.p1.ToString();
}

} // namespace
} // namespace vantor
