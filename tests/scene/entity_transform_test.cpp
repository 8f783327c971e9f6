// Local and global transforms against hand-computed values. With this
// engine's conventions yaw 90 turns local +X to world +Z and local +Z to
// world -X; pitch 90 turns local +Z to world -Y.

#include "scene_fixture.h"

#include "../math/math_expect.h"

namespace vantor::test {
namespace {

// Tolerance for Near; the few checks without it use Near's own default.
constexpr float kTight = 1e-4f;

class EntityTransformTest : public SceneTest {};

TEST_F(EntityTransformTest, GlobalPositionUnderMovedRotatedScaledParent) {
    TPivot* parent = CreatePivot();
    PositionEntity(parent, {10, 0, 0});
    RotateEntity(parent, {0, 90, 0});
    ScaleEntity(parent, {2, 2, 2});
    TPivot* child = CreatePivot(parent);
    PositionEntity(child, {10, 0, 4}, 1);
    EXPECT_TRUE(Near(EntityPosition(child, 1), TVec3{10, 0, 4}, kTight));
    // Global (10,0,4) minus the parent's (10,0,0) gives (0,0,4); dividing by scale 2 gives
    // (0,0,2); undoing yaw 90, where local +X is world +Z, gives local (2,0,0).
    EXPECT_TRUE(Near(EntityPosition(child, 0), TVec3{2, 0, 0}, kTight));
}

TEST_F(EntityTransformTest, RotationIsStoredModulo360) {
    TPivot* e = CreatePivot();
    RotateEntity(e, {0, 370, 0});
    // 370 is kept as 370 - 360 = 10.
    EXPECT_TRUE(Near(EntityRotation(e), TVec3{0, 10, 0}, kTight));
}

TEST_F(EntityTransformTest, TurnLocalAndGlobal) {
    struct Case {
        TVec3 start;
        int global;
        // Expected K row of the entity's matrix, the world direction of its local +Z.
        TVec3 k;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, {-1, 0, 0}},
        {{0, 0, 0}, 1, {-1, 0, 0}},
        {{90, 0, 0}, 0, {-1, 0, 0}}, // about the entity's own Y (world +Z)
        {{90, 0, 0}, 1, {0, -1, 0}}, // about world Y: -Y stays put
    };
    for (const Case& c : cases) {
        TPivot* e = CreatePivot();
        RotateEntity(e, c.start);
        TurnEntity(e, {0, 90, 0}, c.global);
        EXPECT_TRUE(Near(GetEntityMatrix(e).K(), c.k, kTight)) << c.global;
    }
}

TEST_F(EntityTransformTest, MoveFollowsOwnAxesWithAndWithoutScale) {
    for (int flag : {0, 1}) {
        TPivot* e = CreatePivot();
        RotateEntity(e, {0, 90, 0});
        ScaleEntity(e, {2, 2, 2});
        MoveEntity(e, {0, 0, 1}, flag);
        // Yaw 90 makes own +Z world -X; flag 0 applies the scale of 2 to the step, giving -2,
        // while flag 1 leaves the step unscaled, giving -1.
        EXPECT_TRUE(Near(EntityPosition(e), TVec3{flag ? -1.0f : -2.0f, 0, 0}, kTight));
    }
}

TEST_F(EntityTransformTest, TranslateAlongWorldOrParentAxes) {
    TPivot* parent = CreatePivot();
    RotateEntity(parent, {0, 90, 0});
    TPivot* a = CreatePivot(parent);
    TranslateEntity(a, {1, 0, 0}, 1);
    EXPECT_TRUE(Near(EntityPosition(a, 1), TVec3{1, 0, 0}, kTight));
    // World +X is the parent's local -Z, because yaw 90 sends local +Z to world -X.
    EXPECT_TRUE(Near(EntityPosition(a, 0), TVec3{0, 0, -1}, kTight));
    TPivot* b = CreatePivot(parent);
    TranslateEntity(b, {1, 0, 0}, 0);
    // Flag 0 moves along the parent's axes: parent +X is world +Z.
    EXPECT_TRUE(Near(EntityPosition(b, 1), TVec3{0, 0, 1}, kTight));
}

TEST_F(EntityTransformTest, ScaleUnderRotatedNonUniformParent) {
    TPivot* parent = CreatePivot();
    ScaleEntity(parent, {2, 1, 1});
    RotateEntity(parent, {0, 90, 0});
    TPivot* child = CreatePivot(parent);
    PositionEntity(child, {1, 0, 0});
    ScaleEntity(child, {1, 3, 1});
    // Local (1,0,0) scaled by the parent's 2 on X gives (2,0,0); yaw 90 turns that to (0,0,2).
    EXPECT_TRUE(Near(EntityPosition(child, 1), TVec3{0, 0, 2}, kTight));
    // Global scale is the componentwise product 2*1, 1*3, 1*1; the parent's yaw does not swap the
    // axes.
    EXPECT_TRUE(Near(child->GetScale(1), TVec3{2, 3, 1}, kTight));
    // EntityScale without a flag gives the local scale.
    EXPECT_TRUE(Near(EntityScale(child), TVec3{1, 3, 1}));
}

TEST_F(EntityTransformTest, AlignToVectorPointsTheChosenAxis) {
    const TVec3 v = Vec3(3, 4, 0).Normalize();
    for (int axis : {0, 1, 2, 3}) {
        TPivot* e = CreatePivot();
        // The vector is passed with length 5, but the axis ends up as the unit vector, so its
        // length does not matter.
        AlignToVector(e, v.Scale(5), axis);
        const TMat4 m = GetEntityMatrix(e);
        // Axis 1 checks row I, 2 checks J, and both 3 and 0 check K.
        const TVec3 row = axis == 1 ? m.I() : axis == 2 ? m.J() : m.K();
        EXPECT_TRUE(Near(row, v, kTight)) << axis;
    }
}

TEST_F(EntityTransformTest, AlignToVectorRateTurnsPartOfTheWay) {
    TPivot* e = CreatePivot();
    AlignToVector(e, {-1, 0, 0}, 3, 0.5f);
    // From K = +Z toward -X is 90 degrees; rate 0.5 turns 45 of them, giving (-sin45, 0, cos45).
    EXPECT_TRUE(Near(GetEntityMatrix(e).K(), TVec3{-0.70710678f, 0, 0.70710678f}, kTight));
}

TEST_F(EntityTransformTest, PointEntityUnderRotatedParent) {
    TPivot* parent = CreatePivot();
    RotateEntity(parent, {30, 60, 10});
    PositionEntity(parent, {1, 2, 3});
    TPivot* e = CreatePivot(parent);
    PositionEntity(e, {0, 0, 0}, 1);
    TPivot* target = CreatePivot();
    PositionEntity(target, {0, -5, 0});
    PointEntity(e, target);
    // e is at the global origin and the target is straight below it, so K must be -Y whatever the
    // parent's rotation.
    EXPECT_TRUE(Near(GetEntityMatrix(e).K(), TVec3{0, -1, 0}, kTight));
}

TEST_F(EntityTransformTest, TFormBetweenEntities) {
    TPivot* a = CreatePivot();
    PositionEntity(a, {1, 0, 0});
    RotateEntity(a, {0, 90, 0});
    ScaleEntity(a, {2, 2, 2});
    TPivot* b = CreatePivot();
    PositionEntity(b, {0, 5, 0});
    // In a, (0,0,1) scales to (0,0,2), turns to (-2,0,0) and shifts to world (-1,0,0); b sits at
    // (0,5,0) with no rotation, so in b's space that is (-1,-5,0).
    EXPECT_TRUE(Near(TFormPoint({0, 0, 1}, a, b), TVec3{-1, -5, 0}, kTight));
    EXPECT_TRUE(Near(TFormPoint({0, 0, 1}, a, nullptr), TVec3{-1, 0, 0}, kTight));
    EXPECT_TRUE(Near(TFormPoint({0, 0, 0}, nullptr, b), TVec3{0, -5, 0}, kTight));
    // A vector takes scale and rotation but no translation: (-2,0,0) in world, and b adds no turn.
    EXPECT_TRUE(Near(TFormVector({0, 0, 1}, a, b), TVec3{-2, 0, 0}, kTight));
    // The normal comes out at unit length: (-1,0,0).
    EXPECT_TRUE(Near(TFormNormal({0, 0, 1}, a, b), TVec3{-1, 0, 0}, kTight));
    EXPECT_TRUE(SameRotation(TFormQuat(TQuat{}, a, nullptr), TVec3{0, 90, 0}.ToQuat(), kTight));
    // Null for both entities means world to world, which returns the point unchanged.
    EXPECT_EQ(TFormPoint({1, 2, 3}, nullptr, nullptr), (TVec3{1, 2, 3}));
}

TEST_F(EntityTransformTest, ParentingKeepsGlobalOrLocalTransform) {
    TPivot* parent = CreatePivot();
    PositionEntity(parent, {5, 0, 0});
    RotateEntity(parent, {0, 90, 0});
    TPivot* kept = CreatePivot();
    PositionEntity(kept, {1, 2, 3});
    RotateEntity(kept, {10, 20, 30});
    const TMat4 before = GetEntityMatrix(kept);
    // Flag 1 keeps the global matrix, both when attaching and when detaching.
    EntityParent(kept, parent, 1);
    EXPECT_TRUE(Near(GetEntityMatrix(kept), before, kTight));
    EntityParent(kept, nullptr, 1);
    EXPECT_TRUE(Near(GetEntityMatrix(kept), before, kTight));

    TPivot* jumps = CreatePivot();
    PositionEntity(jumps, {1, 2, 3});
    EntityParent(jumps, parent, 0);
    EXPECT_TRUE(Near(EntityPosition(jumps), TVec3{1, 2, 3}));
    // Flag 0 keeps local (1,2,3); yaw 90 sends local X 1 to world z 1 and local Z 3 to world x -3,
    // giving (-3,2,1), and adding the parent's (5,0,0) gives (2,2,1).
    EXPECT_TRUE(Near(EntityPosition(jumps, 1), TVec3{2, 2, 1}, kTight));
}

TEST_F(EntityTransformTest, SetMatrixDerivesLocalsUnderParent) {
    TPivot* parent = CreatePivot();
    PositionEntity(parent, {0, 1, 0});
    ScaleEntity(parent, {2, 2, 2});
    TPivot* child = CreatePivot(parent);
    const TMat4 m = TMat4::FromTransRotScale({4, 1, 0}, TVec3{0, 45, 0}.ToQuat(), {2, 2, 2});
    SetEntityMatrix(child, m);
    // Local position ((4,1,0) - (0,1,0)) / 2 = (2,0,0); local scale 2 / 2 = 1.
    EXPECT_TRUE(Near(EntityPosition(child), TVec3{2, 0, 0}, kTight));
    EXPECT_TRUE(Near(EntityScale(child), TVec3{1, 1, 1}, kTight));
    // A later update from the locals gives the same matrix back.
    child->UpdateMatrix(1);
    EXPECT_TRUE(Near(GetEntityMatrix(child), m, kTight));
}

} // namespace
} // namespace vantor::test
