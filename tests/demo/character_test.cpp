// The character's clips and posing, with and without a mesh.

#include "character_fixture.h"

namespace tamblor::test {
namespace {

// Clip IDs follow the order the clips were added, and IDs -1 and 3 fall outside the range and give
// null. Both "walk" clips keep their own IDs, but the name map holds only the later one.
TEST_F(CharacterTest, ClipsAreFoundByTheirIds) {
    TCharacter& c = MakeCharacter(0);
    c.AddAnim("walk", 0, 10, 0, 0.5f);
    c.AddAnim("run", 10, 20, CLIP_PLAYONCE, 1.0f);
    c.AddAnim("walk", 20, 30, 0, 0.5f);
    ASSERT_EQ(c.AnimCount, 3);
    for (int id = 0; id < 3; ++id) {
        ASSERT_NE(c.AnimationFromID(id), nullptr) << id;
        EXPECT_EQ(c.AnimationFromID(id)->StartFrame, id * 10);
    }
    EXPECT_EQ(c.AnimationFromID(-1), nullptr);
    EXPECT_EQ(c.AnimationFromID(3), nullptr);
    EXPECT_EQ(c.AnimMapName.at("walk").get(), c.AnimationFromID(2)) << "the later one replaces";
}

// A path into an empty temporary folder gives no mesh. Animating, clearing the clip and Debug must
// all run on that null mesh, and Animate still advances the clip's frame.
TEST_F(CharacterTest, AMissingMeshLeavesNothingToPose) {
    vantor::Ref<TCharacter> missing = TCharacter::Create(dir_.str() + "/");
    EXPECT_EQ(missing->Mesh.get(), nullptr);
    missing->AddAnim("", 0, 4, 0, 0.5f);
    missing->Animate(missing->AnimationFromID(0));
    missing->Animate(nullptr);
    TAnimation::Debug(missing->Mesh, 2.0f);
    EXPECT_GT(missing->AnimationFromID(0)->CurrentFrame, 0.0f) << "the clip still plays";
}

} // namespace
} // namespace tamblor::test
