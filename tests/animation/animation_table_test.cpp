// The animation table: counts, lengths, clearing and appending the
// sequences of another hierarchy.

#include "skeleton_fixture.h"

namespace vantor::test {
namespace {

constexpr float kTight = 1e-4f;

// Adds Rig, a one-bone mesh whose frame number can be read straight off the bone's x position.
class AnimationTableTest : public SkeletonTest {
  protected:
    // A mesh over one bone whose frames sit at x = offset + frame.
    TMesh* Rig(int frames, float offset) {
        TMesh* mesh = SkinnedMesh(1);
        std::vector<TKey> keys;
        for (int i = 0; i < frames; ++i)
            keys.push_back({{offset + float(i), 0, 0}, {}});
        KeyedBone(mesh, 0, keys);
        // Records sequence 0 of the bone, the mesh's only child, as that many frames long, which
        // is the length the tests below expect AnimationLength to report.
        AnimationOf(*GetChild(mesh, 1)).sequencelength[0] = frames;
        return mesh;
    }
};

TEST_F(AnimationTableTest, NewEntityHasOneEmptyAnimationAndNoStorage) {
    TPivot* pivot = CreatePivot();
    EXPECT_EQ(CountAnimations(pivot), 1);
    EXPECT_EQ(AnimationLength(pivot, 0), 0);
    // A fresh entity reports one empty animation without allocating any animation storage, and
    // null reports none.
    EXPECT_EQ(FindAnimation(*pivot), nullptr);
    EXPECT_EQ(CountAnimations(nullptr), 0);
}

TEST_F(AnimationTableTest, CopyFramesAppendsAndNumbersTheNewAnimation) {
    TMesh* mesh = Rig(11, 0);
    TMesh* other = Rig(5, 100);
    TEntity* bone = GetChild(mesh, 1);
    CopyFrames(mesh, other);
    EXPECT_EQ(CountAnimations(mesh), 2);
    EXPECT_EQ(CountAnimations(bone), 2);
    // Indices past the table, high or negative, report length 0.
    for (const auto& [index, length] : {std::pair{0, 11}, {1, 5}, {99, 0}, {-1, 0}})
        EXPECT_EQ(AnimationLength(bone, index), length) << index;
    // Frame 2 of the appended sequence 1, which came from Rig(5, 100), puts the bone at 100 + 2 =
    // 102, while sequence 0 at frame 2 gives 2.
    Animate(mesh, 2, 1, 1);
    EXPECT_TRUE(Near(EntityPosition(bone), TVec3{102, 0, 0}, kTight));
    Animate(mesh, 2, 1, 0);
    EXPECT_TRUE(Near(EntityPosition(bone), TVec3{2, 0, 0}, kTight));
}

TEST_F(AnimationTableTest, AppendedSequenceKeepsItsNumberOnAnEntityWithoutKeys) {
    TMesh* mesh = SkinnedMesh(1);
    TBone* bare = CreateBone(mesh);
    CopyFrames(mesh, Rig(3, 10));
    // The bare bone has no keys of its own, yet it gains an entry too, so sequence numbers line up
    // across the hierarchy.
    EXPECT_EQ(CountAnimations(bare), 2);
    PositionEntity(bare, {-1, 0, 0});
    // The test expects frame 0 to leave the hand-set x of -1, while frame 1 takes the copied key
    // at 10 + 1 = 11.
    Animate(mesh, 1, 1, 0);
    EXPECT_TRUE(Near(EntityPosition(bare), TVec3{-1, 0, 0}, kTight));
    Animate(mesh, 1, 1, 1);
    EXPECT_TRUE(Near(EntityPosition(bare), TVec3{11, 0, 0}, kTight));
}

TEST_F(AnimationTableTest, CopyFramesFromItselfDoublesTheTable) {
    TMesh* mesh = Rig(4, 0);
    CopyFrames(mesh, mesh);
    TEntity* bone = GetChild(mesh, 1);
    EXPECT_EQ(CountAnimations(bone), 2);
    EXPECT_EQ(AnimationLength(bone, 1), 4);
}

TEST_F(AnimationTableTest, ClearAnimationResetsTheWholeHierarchy) {
    TMesh* mesh = Rig(4, 0);
    CopyFrames(mesh, Rig(2, 0));
    ClearAnimation(mesh);
    TEntity* bone = GetChild(mesh, 1);
    for (TEntity* e : {static_cast<TEntity*>(mesh), bone}) {
        EXPECT_EQ(CountAnimations(e), 1);
        EXPECT_EQ(AnimationLength(e, 0), 0);
    }
    // With no keys left, posing applies nothing, so the hand-set position survives.
    PositionEntity(bone, {7, 0, 0});
    Animate(mesh, 1);
    EXPECT_TRUE(Near(EntityPosition(bone), TVec3{7, 0, 0}, kTight));
}

} // namespace
} // namespace vantor::test
