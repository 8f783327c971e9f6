// Bones as entities: identity, group membership, no octree, copies.

#include "skeleton_fixture.h"

#include "scene/group.h"

namespace vantor::test {
namespace {

class BoneTest : public SkeletonTest {};

TEST_F(BoneTest, IsClass64NamedBoneAtTheFrontOfTheRootGroupsBones) {
    TBone* first = CreateBone();
    TBone* bone = CreateBone(first);
    EXPECT_EQ(GetClass(bone), 64);
    EXPECT_EQ(GetEntityKey(bone, "class"), "Bone");
    EXPECT_EQ(GetParent(bone), first);
    EXPECT_EQ(GetEntityGroup(bone), world->root);
    // The bone created last is found first in the root group's bone list, which holds both bones.
    EXPECT_EQ(world->root->bones.FirstValue(), bone);
    EXPECT_EQ(world->root->bones.Count(), 2);
}

TEST_F(BoneTest, NeverEntersTheOctree) {
    TBone* bone = CreateBone();
    PositionEntity(bone, {3, 0, 0});
    // The octree is updated after the move, so a bone that could be inserted would have been by
    // now.
    world->UpdateOctree();
    EXPECT_EQ(bone->octreenode, nullptr);
    EXPECT_FALSE(bone->octreenodeupdatelink.Linked());
}

TEST_F(BoneTest, CopyIsABoneWithTheSameSlotAndBindPose) {
    TMesh* mesh = SkinnedMesh(4);
    // Slot 3 and a bind position off the origin keep the copied index and inverse bind matrix
    // apart from any default values.
    TBone* bone = KeyedBone(mesh, 3, {{{1, 0, 0}, {}}}, {0, 2, 0});
    TEntity* copy = CopyEntity(bone, 1);
    EXPECT_EQ(GetClass(copy), CLASS_BONE);
    EXPECT_EQ(copy->animMatrixIndex, 3);
    EXPECT_EQ(copy->originalmatinverse, bone->originalmatinverse);
    // The copy shares the same animation object rather than holding a duplicate.
    EXPECT_EQ(copy->animation.get(), bone->animation.get());
}

} // namespace
} // namespace vantor::test
