// Line, entity and camera picks: the closest hit with its position, normal
// and entity; hidden entities, filters, collision types and first-hit mode.

#include "pick_fixture.h"

#include <limits>

namespace vantor::test {
namespace {

using PickTest = SceneTest;

// Compares two vectors component by component within 1e-4, as positions and normals come from
// float maths.
void ExpectVec(const TVec3& a, const TVec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(PickTest, ClosestHitWhicheverWayAndWhateverTheSearchOrder) {
    // nearA spans z 4.5 to 5.5 and farB spans 9.5 to 10.5. big spans z 10 to 110 and x, y ±50, so
    // it lies on the rays at x = 3, y = 3 beyond z = 10.
    TPickMesh* nearA = MakeMesh({3, 3, 5});
    TPickMesh* farB = MakeMesh({3, 3, 10});
    // Straddles the root's centre planes, so the octree offers it first.
    TPickMesh* big = MakeMesh({0, 0, 60}, 50);
    // Each case gives a segment and its expected hit. From z = 7.5 going +z, farB's face at 9.5
    // must beat big's at 10 even though big is offered first. Going -z, nearA's far face is hit at
    // 5.5 with normal +z, and the sideways ray at z = 9.8 meets farB's -x face at x = 2.5.
    struct Case {
        TVec3 p0, p1;
        TEntity* entity;
        TVec3 position, normal;
    } cases[] = {
        {{3, 3, -20}, {3, 3, 200}, nearA, {3, 3, 4.5f}, {0, 0, -1}},
        {{3, 3, 7.5f}, {3, 3, 200}, farB, {3, 3, 9.5f}, {0, 0, -1}},
        {{3, 3, 7.5f}, {3, 3, -200}, nearA, {3, 3, 5.5f}, {0, 0, 1}},
        {{-20, 3, 9.8f}, {20, 3, 9.8f}, farB, {2.5f, 3, 9.8f}, {-1, 0, 0}},
        {{-80, 0, 60}, {80, 0, 60}, big, {-50, 0, 60}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        Ref<TPick> pick = LinePick(c.p0, c.p1);
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->entity.get(), c.entity);
        ExpectVec(pick->position, c.position);
        ExpectVec({pick->x, pick->y, pick->z}, c.position);
        ExpectVec(pick->normal, c.normal);
        // A mesh given only a box yields no surface, triangle or vegetation index, so each stays
        // null or -1.
        EXPECT_EQ(pick->surface, nullptr);
        EXPECT_EQ(pick->triangle, -1);
        EXPECT_EQ(pick->vegetationindex, -1);
    }
    // The first segment stops at z = 4, short of nearA's face at 4.5. The second runs through
    // empty space.
    EXPECT_FALSE(LinePick({3, 3, -20}, {3, 3, 4}));
    EXPECT_FALSE(LinePick({30, 30, 30}, {40, 40, 40}));
}

TEST_F(PickTest, RotatedAndScaledBoxGivesGlobalPositionAndNormal) {
    TPickMesh* m = MakeMesh({10, 0, 0});
    RotateEntity(m, {0, 90, 0});
    ScaleEntity(m, {4, 1, 1});
    // The local x extent (±2 after scaling) now lies along the world's z.
    Ref<TPick> pick = LinePick({10, 0, -20}, {10, 0, 20});
    ASSERT_TRUE(pick);
    // The centre sits at z 0, so the face toward the ray lies at -2 and faces -z.
    EXPECT_NEAR(pick->position.z, -2, 1e-4f);
    EXPECT_NEAR(pick->normal.z, -1, 1e-4f);
}

TEST_F(PickTest, HiddenRootsAndTheirChildrenAreSkippedButHiddenChildrenAreNot) {
    TPickMesh* root = MakeMesh({3, 3, 5});
    // The child's local offset puts it at global z 10, behind the root on the same ray.
    TPickMesh* child = MakeMesh({0, 0, 5}, 0.5f, root);
    Ref<TPick> pick = LinePick({3, 3, -20}, {3, 3, 20});
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->entity.get(), root);

    HideEntity(child);
    // A ray starting past the root at z = 7 still hits the hidden child at 9.5. Hiding the root,
    // by contrast, removes both root and child from picks.
    pick = LinePick({3, 3, 7}, {3, 3, 20});
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->entity.get(), child);

    ShowEntity(child);
    HideEntity(root);
    EXPECT_FALSE(LinePick({3, 3, -20}, {3, 3, 20}));
}

TEST_F(PickTest, FilterSkipsTheMeshButNotItsChildren) {
    TPickMesh* root = MakeMesh({3, 3, 5});
    TPickMesh* child = MakeMesh({0, 0, 5}, 0.5f, root);
    // This is static so that the capture-free lambda passed as the filter can read it. Rejecting
    // the root lets the ray go on to the child behind it.
    static TEntity* rejected;
    rejected = root;
    Ref<TPick> pick =
        LinePick({3, 3, -20}, {3, 3, 20}, 0, 0, [](TEntity* e) { return e == rejected ? 0 : 1; });
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->entity.get(), child);
}

TEST_F(PickTest, CollisionTypeNeedsAResponse) {
    TPickMesh* m = MakeMesh({3, 3, 5});
    // Type 2 is hit by pick type 0, but not by type 1 until the response function pairs 2 with 1.
    // Type 3 still gets nothing.
    EntityType(m, 2);
    EXPECT_TRUE(LinePick({3, 3, -20}, {3, 3, 20}, 0, 0));
    EXPECT_FALSE(LinePick({3, 3, -20}, {3, 3, 20}, 0, 1));
    SetPickCollisionResponse([](int a, int b) { return a == 2 && b == 1 ? 1 : 0; });
    EXPECT_TRUE(LinePick({3, 3, -20}, {3, 3, 20}, 0, 1));
    EXPECT_FALSE(LinePick({3, 3, -20}, {3, 3, 20}, 0, 3));
    // Cleared here, since TearDown resets only the update hooks.
    SetPickCollisionResponse(nullptr);
}

TEST_F(PickTest, RadiusThickensThePick) {
    MakeMesh({3, 3, 5});
    // The ray at x = 4 passes 0.5 beside the face at x = 3.5. A radius of 0.75 reaches it, and the
    // hit lands at 4.5 - 0.75 = 3.75 on z.
    EXPECT_FALSE(LinePick({4, 3, -20}, {4, 3, 20}));
    Ref<TPick> pick = LinePick({4, 3, -20}, {4, 3, 20}, 0.75f);
    ASSERT_TRUE(pick);
    EXPECT_NEAR(pick->position.z, 3.75f, 1e-4f);
}

TEST_F(PickTest, PointAndEntityVisibility) {
    TPivot* a = CreatePivot();
    TPivot* b = CreatePivot();
    PositionEntity(a, {3, 3, -10});
    PositionEntity(b, {3, 3, 20});
    // Pivots are not pickable, so the line between them is clear until a mesh sits at z 5. A
    // segment ending at z 4 stops short of its face at 4.5.
    EXPECT_EQ(PointVisible({3, 3, -10}, {3, 3, 20}), 1);
    EXPECT_EQ(EntityVisible(a, b), 1);
    MakeMesh({3, 3, 5});
    EXPECT_EQ(PointVisible({3, 3, -10}, {3, 3, 20}), 0);
    EXPECT_EQ(EntityVisible(a, b), 0);
    EXPECT_EQ(PointVisible({3, 3, -10}, {3, 3, 4}), 1);
}

TEST_F(PickTest, EntityPickFollowsTheGlobalZAxisForTheRange) {
    TPickMesh* target = MakeMesh({8, 3, 3});
    TPivot* eye = CreatePivot();
    PositionEntity(eye, {0, 3, 3});
    RotateEntity(eye, {0, -90, 0});
    ASSERT_NEAR(TFormNormal({0, 0, 1}, eye, nullptr).x, 1, 1e-5f);
    // After the turn, local +Z points along world +X. The target's face at x = 7.5 lies within a
    // range of 10 but beyond a range of 7.
    Ref<TPick> pick = EntityPick(eye, 10);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->entity.get(), target);
    EXPECT_NEAR(pick->position.x, 7.5f, 1e-4f);
    EXPECT_FALSE(EntityPick(eye, 7));
}

TEST_F(PickTest, CameraRaysFollowZoomViewportAndProjection) {
    TCamera* cam = CreateCamera();
    PositionEntity(cam, {0, 0, -10});
    // A 200 × 100 viewport has its centre pixel at (100, 50). The third value is depth, so depth
    // 10 from z = -10 is world z 0. The right edge at 10 means theta is 1 at zoom 1, the top edge
    // is 10 / 2 = 5 up, and zoom 2 halves the side distance to 5.
    cam->SetViewport(0, 0, 200, 100);
    // The centre pixel looks down +Z; the right edge at depth d is d * theta
    // to the side, the top edge d * theta / aspect up.
    ExpectVec(CameraProject(cam, {100, 50, 10}), {0, 0, 0});
    ExpectVec(CameraProject(cam, {200, 50, 10}), {10, 0, 0});
    ExpectVec(CameraProject(cam, {100, 0, 10}), {0, 5, 0});
    CameraZoom(cam, 2);
    ExpectVec(CameraProject(cam, {200, 50, 10}), {5, 0, 0});
    // Unprojecting and then projecting must give the point back, in both projection modes.
    const TVec3 s = CameraUnproject(cam, {2, -1, 6});
    ExpectVec(CameraProject(cam, s), {2, -1, 6});
    CameraProjMode(cam, 2);
    ExpectVec(CameraProject(cam, {150, 50, 3}), {25, 0, -7});
    ExpectVec(CameraProject(cam, CameraUnproject(cam, {4, 7, 1})), {4, 7, 1});
}

TEST_F(PickTest, CameraPickThroughAPixelFindsTheObjectThere) {
    TCamera* cam = CreateCamera();
    PositionEntity(cam, {0, 0, -10});
    cam->SetViewport(0, 0, 320, 240);
    TPickMesh* left = MakeMesh({-3, 1, 0});
    TPickMesh* right = MakeMesh({3, 1, 0});
    for (TPickMesh* m : {left, right}) {
        // Each mesh's global centre is turned into a pixel, then picked through at depth 100. The
        // hit is the face toward the camera, with normal -z.
        const TVec3 pixel = CameraUnproject(cam, EntityPosition(m, 1));
        Ref<TPick> pick = CameraPick(cam, {pixel.x, pixel.y, 100});
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->entity.get(), m);
        EXPECT_NEAR(pick->normal.z, -1, 1e-4f);
    }
    // A pixel near the bottom edge at the centre column, away from both meshes, hits nothing.
    EXPECT_FALSE(CameraPick(cam, {160, 230, 100}));
}

TEST_F(PickTest, NoWorldOrDeadArgumentsGiveNoPick) {
    // A null entity or camera gives no pick or visibility, and a NaN endpoint gives no pick even
    // with a mesh across the line.
    EXPECT_FALSE(EntityPick(nullptr, 10));
    EXPECT_FALSE(CameraPick(nullptr, {0, 0, 1}));
    EXPECT_EQ(EntityVisible(nullptr, nullptr), 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MakeMesh({3, 3, 5});
    EXPECT_FALSE(LinePick({nan, 3, -20}, {3, 3, 20}));
}

} // namespace
} // namespace vantor::test
