// Skinning matrices: what bones write into their mesh's array, when, and
// what copies and re-parenting do to it.

#include "skeleton_fixture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace vantor::test {
namespace {

// Tests of the skinning matrices bones write into their mesh's animMatrix array. Each test builds
// a mesh with SkinnedMesh, adds keyed bones with KeyedBone or CreateBone, runs Animate, then reads
// a bone's 4x4 slot through Slot and maps a point with it. The slots are checked after moving the
// mesh, writing out-of-range indices, animating a plain pivot, casting shadows, re-parenting a
// bone, freeing its mesh and copying the mesh. kTight is the tolerance for every comparison.
constexpr float kTight = 1e-4f;

class SkinningTest : public SkeletonTest {
  protected:
    // Bound at (0, 1, 0); its one key turns it +X to +Y about Z.
    TBone* ElbowBone(TMesh* mesh, int index = 0) {
        // The index picks the slot the bone writes, so callers can aim it outside the array.
        return KeyedBone(mesh, index, {{{0, 1, 0}, Turn(90, {0, 0, 1})}}, {0, 1, 0});
    }
};

TEST_F(SkinningTest, SlotIsGlobalTimesInverseOfTheLoadedGlobal) {
    TMesh* mesh = SkinnedMesh(1);
    ElbowBone(mesh);
    Animate(mesh, 0);
    const TMat4 skin = Slot(mesh, 0);
    // A vertex one unit right of the joint swings up above it.
    EXPECT_TRUE(Near(skin.TimesPoint({1, 1, 0}), TVec3{0, 2, 0}, kTight));
    // Worked example for (1, 1, 0): the inverse of the joint moves it to (1, 0, 0), the turn takes
    // it to (0, 1, 0), and the joint moves it back to (0, 2, 0).
    const glm::mat4 joint = glm::translate(glm::mat4(1), glm::vec3(0, 1, 0));
    const glm::mat4 expected = joint *
                               glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(0, 0, 1)) *
                               glm::inverse(joint);
    EXPECT_TRUE(Near(skin, expected, kTight));
}

TEST_F(SkinningTest, MovingTheMeshRewritesTheSlots) {
    TMesh* mesh = SkinnedMesh(1);
    ElbowBone(mesh);
    Animate(mesh, 0);
    // No second Animate follows, so positioning the mesh is enough to rewrite its slot. (1, 1, 0)
    // turns to (0, 2, 0) and then moves by 10 on X.
    PositionEntity(mesh, {10, 0, 0});
    EXPECT_TRUE(Near(Slot(mesh, 0).TimesPoint({1, 1, 0}), TVec3{10, 2, 0}, kTight));
}

TEST_F(SkinningTest, ArrayIsMadeOnceAndOnlyValidSlotsAreWritten) {
    TMesh* mesh = SkinnedMesh(2);
    // With two slots, indices -1, 2 and 300 fall outside and must be skipped, while 0 and 1 are
    // written.
    for (int index : {-1, 0, 1, 2, 300})
        ElbowBone(mesh, index);
    Animate(mesh, 0);
    // Two slots of 16 floats each.
    ASSERT_EQ(mesh->animMatrix.size(), 32u);
    EXPECT_TRUE(mesh->Animated());
    const float* storage = mesh->animMatrix.data();
    for (int slot : {0, 1}) {
        const TMat4 m = Slot(mesh, slot);
        EXPECT_TRUE(Near(m.TimesPoint({1, 1, 0}), TVec3{0, 2, 0}, kTight)) << slot;
        // A zero bottom row with a 1 in the corner keeps the slot affine.
        EXPECT_EQ(m.iw + m.jw + m.kw, 0.0f);
        EXPECT_EQ(m.tw, 1.0f);
    }
    // Animating again reuses the same storage rather than allocating it anew.
    Animate(mesh, 0);
    EXPECT_EQ(mesh->animMatrix.data(), storage);
}

TEST_F(SkinningTest, OnlyBonesWriteSlots) {
    TMesh* mesh = SkinnedMesh(1);
    TPivot* keyed = CreatePivot(mesh);
    // This pivot has keys and points at the mesh, but it is not a bone.
    AnimationOf(*keyed).SetSequence(0, MakeSequence({{{5, 5, 5}, {}}}));
    keyed->animMesh = mesh;
    Animate(mesh, 0);
    EXPECT_TRUE(mesh->animMatrix.empty());
}

TEST_F(SkinningTest, ShadowCastingMeshHasItsShadowsRedrawn) {
    for (int shadows : {1, 0}) {
        TMesh* mesh = SkinnedMesh(1);
        EntityShadowMode(mesh, shadows);
        ElbowBone(mesh);
        mesh->lastRenderMatrix = TMat4::Identity();
        Animate(mesh, 0);
        // A shadow-casting mesh has its lastRenderMatrix cleared and is queued for a mesh update.
        // A mesh without shadows keeps the matrix it was given.
        EXPECT_EQ(mesh->lastRenderMatrix.has_value(), shadows == 0);
        if (shadows) {
            EXPECT_GE(mesh->meshupdatearrayposition, 0);
        }
    }
}

TEST_F(SkinningTest, BoneThatLeftItsMeshNoLongerWritesIt) {
    TMesh* mesh = SkinnedMesh(1);
    TBone* bone = ElbowBone(mesh);
    Animate(mesh, 0);
    const std::vector<float> before = mesh->animMatrix;
    EntityParent(bone, CreatePivot(), 1);
    // Once re-parented, the bone still animates but leaves its old mesh's slots as they were.
    Animate(bone, 0);
    EXPECT_EQ(mesh->animMatrix, before);
    FreeEntity(mesh); // the bone must not reach the freed mesh
    Animate(bone, 0);
    // The bone still animates on its own after its mesh is gone.
    EXPECT_TRUE(Near(EntityPosition(bone), TVec3{0, 1, 0}, kTight));
}

TEST_F(SkinningTest, CopiesShareTheAnimationAndDeformTheirOwnMesh) {
    TMesh* mesh = SkinnedMesh(1);
    // Three keys: the last one only closes the cycle.
    TBone* bone = KeyedBone(
        mesh, 0, {{{0, 1, 0}, {}}, {{0, 1, 0}, Turn(90, {0, 0, 1})}, {{0, 1, 0}, {}}}, {0, 1, 0});
    Animate(mesh, 0);
    auto* copy = static_cast<TMesh*>(CopyEntity(mesh, 1));
    // Child 1 of the copy is its bone, which must have been copied as a bone.
    TEntity* copiedBone = GetChild(copy, 1);
    ASSERT_NE(copiedBone, nullptr);
    EXPECT_EQ(GetClass(copiedBone), CLASS_BONE);
    EXPECT_EQ(copiedBone->animMesh, copy);
    // The copy shares the animation object but writes into its own mesh.
    EXPECT_EQ(copiedBone->animation.get(), bone->animation.get());
    Animate(copy, 1);
    EXPECT_TRUE(Near(Slot(copy, 0).TimesPoint({1, 1, 0}), TVec3{0, 2, 0}, kTight));
    // The original stayed at frame 0, where the key has no turn, so its slot leaves the point in
    // place.
    EXPECT_TRUE(Near(Slot(mesh, 0).TimesPoint({1, 1, 0}), TVec3{1, 1, 0}, kTight));
}

TEST_F(SkinningTest, FindAnimMeshSkipsMeshesWithoutSurfaces) {
    TMesh* skinned = SkinnedMesh(1);
    TMesh* empty = CreateMesh(skinned);
    TBone* bone = CreateBone(empty);
    // The bone's own parent has no surfaces, so the search goes on to the skinned mesh above it.
    // The skinned mesh has no skinned ancestor, and a null entity gives null.
    EXPECT_EQ(FindAnimMesh(bone), skinned);
    EXPECT_EQ(FindAnimMesh(skinned), nullptr);
    EXPECT_EQ(FindAnimMesh(nullptr), nullptr);
}

} // namespace
} // namespace vantor::test
