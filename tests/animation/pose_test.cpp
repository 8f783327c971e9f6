// Posing: which keys a frame reads, how far it blends between them and from
// the current pose, and which entities a recursive call reaches.

#include "skeleton_fixture.h"

#include <limits>

namespace vantor::test {
namespace {

constexpr float kTight = 1e-4f;

class PoseTest : public SkeletonTest {
  protected:
    // 11 keys: key i at x = i turned 10·i degrees, except key 10 at x = 20.
    TBone* ElevenFrameBone(TEntity* parent) {
        std::vector<TKey> keys;
        for (int i = 0; i <= 10; ++i)
            keys.push_back({{i < 10 ? float(i) : 20.0f, 0, 0}, Turn(10.0f * float(i))});
        return KeyedBone(parent, 0, keys);
    }
};

TEST_F(PoseTest, FrameWrapsIntoTheCycleAndInterpolatesBetweenKeys) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float frame, x, degrees;
    };
    // With 11 keys the cycle is 10 frames long: 25 wraps to 5 and -1 to 9, and -0.5 wraps to 9.5,
    // halfway from key 9 (x 9, 90°) to key 10 (x 20, 100°), giving 14.5 and 95°; infinities and
    // NaN fall back to frame 0.
    const Case cases[] = {
        {0, 0, 0},
        {10, 0, 0}, // the last key ends the cycle as frame 0
        {9.5f, 14.5f, 95},
        {25, 5, 50},
        {3.25f, 3.25f, 32.5f},
        {-1, 9, 90},
        {-0.5f, 14.5f, 95},
        {-10, 0, 0},            // negative frames count back
        {2147483648.0f, 8, 80}, // 2^31 mod 10 = 8, no key read out of range
        {inf, 0, 0},
        {-inf, 0, 0},
        {nan, 0, 0},
    };
    TMesh* mesh = SkinnedMesh(1);
    TBone* bone = ElevenFrameBone(mesh);
    for (const Case& c : cases) {
        // Moved off every keyed position before each pose, so a case that placed nothing would
        // fail.
        PositionEntity(bone, {7, 7, 7});
        Animate(mesh, c.frame);
        EXPECT_TRUE(Near(EntityPosition(bone), TVec3{c.x, 0, 0}, kTight)) << c.frame;
        EXPECT_TRUE(SameRotation(bone->quaternion, Turn(c.degrees), kTight)) << c.frame;
    }
}

TEST_F(PoseTest, SingleFramePosesThatFrameForEveryFrameValue) {
    TMesh* mesh = SkinnedMesh(1);
    TBone* bone = KeyedBone(mesh, 0, {{{1, 2, 3}, Turn(30)}});
    // With one key there is no cycle to wrap, so even NaN and huge frames read key 0.
    for (float frame : {0.0f, 3.7f, -2.0f, 1e6f, std::numeric_limits<float>::quiet_NaN()}) {
        PositionEntity(bone, {});
        Animate(mesh, frame);
        EXPECT_TRUE(Near(EntityPosition(bone), TVec3{1, 2, 3}, kTight)) << frame;
        EXPECT_TRUE(SameRotation(bone->quaternion, Turn(30), kTight)) << frame;
    }
}

TEST_F(PoseTest, BlendMovesPartWayFromTheCurrentPose) {
    TMesh* mesh = SkinnedMesh(1);
    TBone* bone = KeyedBone(mesh, 0, {{{2, 0, 0}, Turn(90)}, {{2, 0, 0}, Turn(90)}});
    // Blend 0.5 moves halfway from the current pose (origin, no turn) to the key, giving x 1 and
    // 45°; a second call starts from there and reaches 1.5 and 67.5°, and blend 1 lands on the
    // key.
    Animate(mesh, 0, 0.5f);
    EXPECT_TRUE(Near(EntityPosition(bone), TVec3{1, 0, 0}, kTight));
    EXPECT_TRUE(SameRotation(bone->quaternion, Turn(45), kTight));
    Animate(mesh, 0, 0.5f);
    EXPECT_TRUE(Near(EntityPosition(bone), TVec3{1.5f, 0, 0}, kTight));
    EXPECT_TRUE(SameRotation(bone->quaternion, Turn(67.5f), kTight));
    Animate(mesh, 0, 1);
    EXPECT_TRUE(Near(EntityPosition(bone), TVec3{2, 0, 0}, kTight));
}

TEST_F(PoseTest, GlobalMatricesFollowTheChainAtAndBetweenKeys) {
    TMesh* mesh = SkinnedMesh(2);
    // The mesh sits at x 10, so every global position below carries that offset: lower at frame 0
    // is 10 + 1 = 11.
    PositionEntity(mesh, {10, 0, 0});
    // Three keys: the last one only closes the cycle.
    TBone* upper =
        KeyedBone(mesh, 0, {{{0, 1, 0}, {}}, {{0, 1, 0}, Turn(90, {0, 0, 1})}, {{0, 1, 0}, {}}});
    TBone* lower = KeyedBone(upper, 1, {{{1, 0, 0}, {}}});
    struct Case {
        float frame;
        TVec3 lowerPosition, lowerX;
    };
    // h is sin 45°: at frame 0.5 the upper bone is turned 45° about Z, so lower's offset of 1
    // along the turned X ends at (10 + h, 1 + h).
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {0, {11, 1, 0}, {1, 0, 0}},
        {1, {10, 2, 0}, {0, 1, 0}}, // the upper bone turned +X to +Y
        {0.5f, {10 + h, 1 + h, 0}, {h, h, 0}},
    };
    for (const Case& c : cases) {
        Animate(mesh, c.frame);
        EXPECT_TRUE(Near(EntityPosition(lower, 1), c.lowerPosition, kTight)) << c.frame;
        EXPECT_TRUE(Near(lower->mat.I(), c.lowerX, kTight)) << c.frame;
    }
}

TEST_F(PoseTest, HiddenChildIsNotPosedNorAnythingBelowIt) {
    TMesh* mesh = SkinnedMesh(3);
    const std::vector<TKey> keys = {{{5, 0, 0}, {}}};
    TBone* shown = KeyedBone(mesh, 0, keys);
    TBone* hidden = KeyedBone(mesh, 1, keys);
    TBone* below = KeyedBone(hidden, 2, keys);
    // Hiding the middle bone stops posing there, so the bone below it keeps x 0 although it is
    // itself shown.
    HideEntity(hidden);
    Animate(mesh, 0);
    EXPECT_EQ(EntityPosition(shown).x, 5);
    EXPECT_EQ(EntityPosition(hidden).x, 0);
    EXPECT_EQ(EntityPosition(below).x, 0);
    ShowEntity(hidden);
    Animate(mesh, 0);
    EXPECT_EQ(EntityPosition(below).x, 5);
}

TEST_F(PoseTest, ChildrenGetTheFrameAsTheirParentReducedIt) {
    // The mesh cycles over 2 frames, so frame 5 reaches the bone as frame 1;
    // a pivot without keys passes the value on unchanged.
    TMesh* mesh = SkinnedMesh(1);
    AnimationOf(*mesh).SetSequence(0, MakeSequence({{}, {}, {}}));
    TPivot* pivot = CreatePivot(mesh);
    // Seven keys give a cycle of six frames, so both the reduced frame 1 and the unreduced frame 5
    // fall on a key as they are.
    TBone* bone = KeyedBone(pivot, 0,
                            {{{0, 0, 0}, {}},
                             {{1, 0, 0}, {}},
                             {{2, 0, 0}, {}},
                             {{3, 0, 0}, {}},
                             {{4, 0, 0}, {}},
                             {{5, 0, 0}, {}},
                             {{6, 0, 0}, {}}});
    Animate(mesh, 5);
    EXPECT_TRUE(Near(EntityPosition(bone), TVec3{1, 0, 0}, kTight));
    Animate(pivot, 5);
    EXPECT_TRUE(Near(EntityPosition(bone), TVec3{5, 0, 0}, kTight));
}

TEST_F(PoseTest, MissingSequenceOrKeysLeaveThePose) {
    TMesh* mesh = SkinnedMesh(1);
    TBone* bone = KeyedBone(mesh, 0, {{{5, 0, 0}, {}}});
    // Sequence 2 exists but holds no keys, and sequences -1, 1 and 3 are never set, so each call
    // below must leave the pose untouched.
    AnimationOf(*bone).SetSequence(2, MakeSequence({}));
    PositionEntity(bone, {1, 1, 1});
    for (int sequence : {-1, 1, 2, 3}) {
        Animate(mesh, 0, 1, sequence);
        // Tolerance 0: the hand-set position must survive exactly, not merely nearly.
        EXPECT_TRUE(Near(EntityPosition(bone), TVec3{1, 1, 1}, 0)) << sequence;
    }
    Animate(mesh, 0, 1, 0, 0); // not recursive: the mesh alone
    EXPECT_TRUE(Near(EntityPosition(bone), TVec3{1, 1, 1}, 0));
    // Passing null must simply return.
    Animate(nullptr, 0);
}

} // namespace
} // namespace vantor::test
