// Posing keeps a layout of the hierarchy between calls: every change made
// after a first pose must show in the next one, as if nothing were kep

#include "skeleton_fixture.h"

#include <functional>

namespace vantor::test {
namespace {

constexpr float kTight = 1e-4f;

class SkeletonLayoutTest : public SkeletonTest {
  protected:
    // Both bound at the origin; upper's key lifts it by 1, lower's by 2.
    void SetUp() override {
        SkeletonTest::SetUp();
        mesh = SkinnedMesh(3);
        upper = KeyedBone(mesh, 0, {{{0, 1, 0}, {}}});
        lower = KeyedBone(upper, 1, {{{0, 2, 0}, {}}});
    }
    // Slot's image of the origin: where the bone carries a vertex at its join
    TVec3 Carried(int slot) const { return Slot(mesh, slot).TimesPoint({}); }

    TMesh* mesh = nullptr;
    TBone* upper = nullptr;
    TBone* lower = nullptr;
};

TEST_F(SkeletonLayoutTest, ChangesAfterAPoseShowInTheNext) {
    struct Case {
        const char* name;
        std::function<void()> change;
        TVec3 lowerAt;    // lower's global position after the next pose
        TVec3 lastSlotAt; // what slot 2 carries the origin to
    };
    const Case cases[] = {
        {"nothing", [] {}, {0, 3, 0}, {0, 0, 0}},
        {"bone added below lower",
         [this] {
             KeyedBone(lower, 2, {{{0, 4, 0}, {}}});
         },
         {0, 3, 0},
         {0, 7, 0}},
        {"lower moved to the mesh", [this] { EntityParent(lower, mesh); }, {0, 2, 0}, {0, 0, 0}},
        {"lower freed, a new bone in its place",
         [this] {
             FreeEntity(lower);
             lower = KeyedBone(upper, 2, {{{0, 5, 0}, {}}});
         },
         {0, 6, 0},
         {0, 6, 0}},
        {"lower hidden", [this] { HideEntity(lower); }, {0, 1, 0}, {0, 0, 0}},
        {"lower's keys replaced",
         [this] {
             AnimationOf(*lower).SetSequence(0, MakeSequence({{{0, 9, 0}, {}}}));
         },
         {0, 10, 0},
         {0, 0, 0}},
        {"keys cleared", [this] { ClearAnimation(mesh); }, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Animate(mesh, 0);
        // Back to the bind pose, so that only the second pose can place them.
        PositionEntity(upper, {});
        PositionEntity(lower, {});
        c.change();
        Animate(mesh, 0);
        EXPECT_TRUE(Near(EntityPosition(lower, 1), c.lowerAt, kTight)) << c.name;
        if (mesh->animMatrix.size() >= 48) {
            EXPECT_TRUE(Near(Carried(2), c.lastSlotAt, kTight)) << c.name;
        }
    }
}

TEST_F(SkeletonLayoutTest, ChildAttachedToABoneFollowsIt) {
    TPivot* sword = CreatePivot(lower);
    PositionEntity(sword, {1, 0, 0});
    TEntity* tip = CreatePivot(sword);
    PositionEntity(tip, {0, 0, 1});
    for (float z : {0.0f, 10.0f}) {
        PositionEntity(mesh, {0, 0, z});
        Animate(mesh, 0);
        EXPECT_TRUE(Near(EntityPosition(tip, 1), TVec3{1, 3, 1 + z}, kTight)) << z;
    }
}

TEST_F(SkeletonLayoutTest, CopiesPoseIndependently) {
    // Three keys: the last one only closes the cycle.
    AnimationOf(*upper).SetSequence(
        0, MakeSequence({{{0, 1, 0}, {}}, {{0, 5, 0}, {}}, {{0, 1, 0}, {}}}));
    auto* copy = static_cast<TMesh*>(CopyEntity(mesh, 1));
    TEntity* copiedLower = GetChild(GetChild(copy, 1), 1);
    for (int round = 0; round < 2; ++round) {
        Animate(mesh, 0);
        Animate(copy, 1);
        EXPECT_TRUE(Near(EntityPosition(lower, 1), TVec3{0, 3, 0}, kTight)) << round;
        EXPECT_TRUE(Near(EntityPosition(copiedLower, 1), TVec3{0, 7, 0}, kTight)) << round;
        EXPECT_TRUE(Near(Slot(copy, 1).TimesPoint({}), TVec3{0, 7, 0}, kTight)) << round;
        EXPECT_TRUE(Near(Slot(mesh, 1).TimesPoint({}), TVec3{0, 3, 0}, kTight)) << round;
    }
}

TEST_F(SkeletonLayoutTest, CallsOnSeveralSequencesBlendEveryFrame) {
    AnimationOf(*upper).SetSequence(1, MakeSequence({{{0, 3, 0}, {}}}));
    for (int round = 0; round < 2; ++round) {
        Animate(mesh, 0, 1, 0);
        Animate(mesh, 0, 0.5f, 1);
        EXPECT_TRUE(Near(EntityPosition(upper), TVec3{0, 2, 0}, kTight)) << round;
        EXPECT_TRUE(Near(EntityPosition(lower, 1), TVec3{0, 4, 0}, kTight)) << round;
    }
}

} // namespace
} // namespace vantor::test
