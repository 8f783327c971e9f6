// The eyelid blink: texture order, pauses, and the cases where it cannot run.

#include "character_fixture.h"

#include <gmock/gmock.h>

namespace tamblor::test {
namespace {

using ::testing::AllOf;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Ge;
using ::testing::Le;

// The fixture's timer factory records every requested frequency in hertz_ and hands out fake
// timers whose tick count the test sets by hand, so each Update here either waits or moves the
// blink by exactly one step.
TEST_F(CharacterTest, BlinkShowsTheEyelidFilesInOrderWithRestsBetween) {
    TCharacter& c = MakeCharacter(4);
    vantor::TSurface* eyelid = vantor::GetSurface(c.Mesh, 4);
    vantor::TMaterial* own = vantor::GetSurfaceMaterial(eyelid);
    c.EnableEyeLid(4);
    ASSERT_EQ(c.EyeLidSurface.get(), eyelid);
    // The material file is not there: stand in for it.
    c.EyeLidMaterial = vantor::CreateMaterial();
    // Enabling the eyelid requests exactly one timer, the first rest.
    ASSERT_EQ(timers_.size(), 1u);

    c.Update();
    EXPECT_EQ(c.EyeLidState, 0) << "the pause has not run out";
    EXPECT_EQ(vantor::GetSurfaceMaterial(eyelid), own) << "nothing applied before the first step";

    std::vector<int> files;
    // Each pass lets only the newest timer report one tick. The test expects that timer to be
    // stopped and a new one requested, so hertz_ gains one entry per step, and the state's file
    // numbers run 0, 1, 2, 3, 0.
    for (int step = 0; step < 5; ++step) {
        TFakeBlinkTimer& pending = *timers_.back();
        pending.ticks = 1;
        c.Update();
        EXPECT_TRUE(pending.stopped);
        files.push_back(EyeLidFileOfState[c.EyeLidState]);
        EXPECT_EQ(vantor::GetSurfaceMaterial(eyelid), c.EyeLidMaterial.get());
    }
    EXPECT_THAT(files, ElementsAre(0, 1, 2, 3, 0));
    // A rest of 1 to 4 s before each blink, 50 ms per blink step.
    ASSERT_EQ(hertz_.size(), 6u);
    // A frequency of 0.25 Hz is a 4 s period and 1 Hz is a 1 s period; 20 Hz is one 50 ms step.
    const auto rest = AllOf(Ge(0.25f), Le(1.0f));
    EXPECT_THAT(hertz_, ElementsAre(rest, rest, 20.0f, 20.0f, 20.0f, rest));
}

// Five hundred draws make a stray value outside the 0.25 to 1 Hz band likely to show.
TEST_F(CharacterTest, RestsSpanOneToFourSeconds) {
    std::vector<float> rests;
    for (int i = 0; i < 500; ++i)
        rests.push_back(EyeLidRestHertz());
    EXPECT_THAT(rests, Each(AllOf(Ge(0.25f), Le(1.0f))));
}

// A refused timer must leave the character without a timer and in state 0. A mesh with no
// surfaces, or with only three, has no surface at index 4, so no eyelid surface is kept and no
// timer is requested.
TEST_F(CharacterTest, NoBlinkWithoutTimerOrEyelidSurface) {
    refuse_ = true;
    TCharacter& refused = MakeCharacter(4);
    refused.EnableEyeLid(4);
    refused.Update();
    EXPECT_EQ(refused.EyeLidTimer.get(), nullptr);
    EXPECT_EQ(refused.EyeLidState, 0);

    refuse_ = false;
    // The refused case above still recorded its frequency request, so the list is cleared before
    // checking that the later characters ask for none.
    hertz_.clear();
    for (int surfaces : {0, 3}) {
        TCharacter& c = MakeCharacter(surfaces);
        c.EnableEyeLid(4);
        c.Update();
        c.DisableEyeLid();
        EXPECT_EQ(c.EyeLidSurface.get(), nullptr) << surfaces;
        EXPECT_EQ(c.EyeLidState, 0) << surfaces;
    }
    EXPECT_TRUE(hertz_.empty()) << "no timer is taken for a blink that cannot show";
}

// Disabling must put the current eyelid material back on the surface, stop the pending timer, and
// clear both the enabled flag and the material. Update afterwards must still run.
TEST_F(CharacterTest, DisablingPaintsTheRestingLookAndStopsTheTimer) {
    TCharacter& c = MakeCharacter(4);
    c.EnableEyeLid(4);
    c.EyeLidMaterial = vantor::CreateMaterial();
    // This local reference keeps the material for comparison after DisableEyeLid sets the member
    // to null.
    vantor::Ref<vantor::TMaterial> material = c.EyeLidMaterial;
    vantor::TSurface* eyelid = c.EyeLidSurface;
    c.DisableEyeLid();
    EXPECT_EQ(vantor::GetSurfaceMaterial(eyelid), material.get());
    EXPECT_TRUE(timers_.back()->stopped);
    EXPECT_EQ(c.EyeLidEnabled, 0);
    EXPECT_EQ(c.EyeLidMaterial.get(), nullptr);
    c.Update();
}

} // namespace
} // namespace tamblor::test
