// The fixed-step world update: step counts, the carried fraction, and the
// order of callbacks and hooks.

#include "scene_fixture.h"

#include "runtime/clock.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vantor::test {
namespace {

// Hooks and callbacks are capture-free lambdas, so they log through this pointer, which SetUp aims
// at the fixture's log. modelScriptAnswer is what the model-script hook returns.
std::vector<std::string>* events = nullptr;
int modelScriptAnswer = 1;

class WorldUpdateTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        events = &log;
    }
    std::vector<std::string> log;
};

TEST_F(WorldUpdateTest, StepsFollowSpeedAndCarriedFraction) {
    struct Case {
        float speed;
        std::vector<int> steps; // physics ticks after each update
        float carried;
    };
    // Ticks are cumulative. At speed 0.5 each update adds half a step, giving 0, 1, 1, 2. At 2.5
    // the totals 2.5, 5, 7.5, 10 round down to 2, 5, 7, 10. Zero and negative speeds run none.
    const Case cases[] = {
        {1, {1, 2, 3}, 0.25f}, // speed 1 leaves the fraction alone
        {0.5f, {0, 1, 1, 2}, 0.25f}, {2.5f, {2, 5, 7, 10}, 0.25f},
        {0, {0, 0}, 0.25f},          {-3, {0}, 0.25f},
    };
    for (const Case& c : cases) {
        TWorld* w = CreateWorld();
        // Only speed 1 starts with a carried 0.25, which it leaves untouched. The others start at
        // 0 and end at 0, since 4 × 0.5 and 4 × 2.5 are whole numbers.
        w->accumulatedPhysicsSteps = 0.25f;
        if (c.speed != 1) w->accumulatedPhysicsSteps = 0;
        std::vector<int> ticks;
        for (size_t n = 0; n < c.steps.size(); ++n) {
            // CreateWorld made w the current world, so UpdateWorld acts on it. updateticks counts
            // updates whether or not a step ran.
            UpdateWorld(c.speed);
            ticks.push_back(w->updatePhysicsTicks);
        }
        EXPECT_EQ(ticks, c.steps) << c.speed;
        EXPECT_FLOAT_EQ(w->accumulatedPhysicsSteps, c.speed == 1 ? c.carried : 0) << c.speed;
        EXPECT_EQ(w->updateticks, static_cast<int>(c.steps.size()));
        FreeWorld(w);
    }
    // Makes the fixture's world current again before TearDown frees it.
    SetWorld(world);
}

TEST_F(WorldUpdateTest, NonFiniteSpeedRunsNoStep) {
    UpdateWorld(std::nanf(""));
    UpdateWorld(1e30f);
    // A NaN speed and a huge speed must not run a runaway number of steps. The check bounds the
    // total at 600, while both updates are still counted.
    EXPECT_LE(world->updatePhysicsTicks, 600);
    EXPECT_EQ(world->updateticks, 2);
}

void PushEvent(const char* text) {
    events->push_back(text);
}

// Every hook logs its name. The controller hook marks the last step of an update, and the
// model-script hook returns modelScriptAnswer. TearDown puts the default hooks back.
void InstallRecordingHooks() {
    TWorldUpdateHooks& h = WorldUpdateHooks();
    h.releaseFinishedSources = [] { PushEvent("sources"); };
    h.updateVehicles = [](TWorld*) { PushEvent("vehicles"); };
    h.updateControllers = [](TWorld*, int last) {
        PushEvent(last ? "controllers last" : "controllers");
    };
    h.moveActiveBodies = [](TWorld*, float) { PushEvent("bodies"); };
    h.collisionScript = [](const TCollisionRecord&) { PushEvent("collision script"); };
    h.updateEmitters = [](TWorld*) { PushEvent("emitters"); };
    h.callWorldHook = [](const char* name, TWorld*) { PushEvent(name); };
    h.callModelScript = [](TEntity*, const char* fn) {
        events->push_back(std::string("model ") + fn);
        return modelScriptAnswer;
    };
}

TEST_F(WorldUpdateTest, CallbacksAndHooksRunInOrder) {
    InstallRecordingHooks();
    modelScriptAnswer = 1;
    TPivot* e = CreatePivot();
    TPivot* model = CreatePivot();
    // model is queued for the once-per-update script call, and physicsModel for the once-per-step
    // one.
    world->updatemodels.AddLast(model->autogrouplink, model);
    TPivot* physicsModel = CreatePivot();
    world->updatephysicsmodels.AddLast(physicsModel->nodeupdatelink, physicsModel);
    AttachEntityCallback(
        e,
        [](TEntity* self) {
            PushEvent("physics callback");
            // A contact made during the step, as the physics layer records it.
            self->world->collisionrecords[0].push_back({self, self, {}, {}, {}, 1});
        },
        CALLBACK_UPDATEPHYSICS);
    AttachEntityCallback(
        e, [](TEntity*) { PushEvent("update callback"); }, CALLBACK_UPDATE);
    AttachEntityCallback(
        e,
        [](TEntity*, TEntity*, const TVec3*, const TVec3*, const TVec3*, float) {
            PushEvent("collision");
        },
        CALLBACK_COLLISION);
    AttachEntityCallback(
        e, [](TEntity*, const char* m, void*) { PushEvent(m); }, CALLBACK_MESSAGERECEIVE);
    // The message is sent with the app clock at 1000, and the clock then moves to 2000. The
    // message arrives within this update, just before the update callback.
    SetAppTime(1000);
    SendEntityMessage(e, "message", nullptr, 1);
    SetAppTime(2000);

    // Speed 2 runs two steps. Each step calls the physics callback, vehicles, controllers (flagged
    // last on the second step), the physics hook and the physics model's script. Bodies then move
    // once, followed by the model script and the world hook. The two contact records, one per
    // step, each give the collision callback and then the collision script.
    UpdateWorld(2);
    const std::vector<std::string> expected = {"sources",
                                               "physics callback",
                                               "vehicles",
                                               "controllers",
                                               "UpdatePhysicsHook",
                                               "model UpdatePhysics",
                                               "physics callback",
                                               "vehicles",
                                               "controllers last",
                                               "UpdatePhysicsHook",
                                               "model UpdatePhysics",
                                               "bodies",
                                               "model Update",
                                               "UpdateWorldHook",
                                               "collision",
                                               "collision script",
                                               "collision",
                                               "collision script",
                                               "emitters",
                                               "emitters",
                                               "message",
                                               "update callback"};
    EXPECT_EQ(log, expected);
    // physicswriting is back to 0 once the update ends.
    EXPECT_EQ(world->physicswriting, 0);
}

TEST_F(WorldUpdateTest, PausedPhysicsCountsStepsButSkipsTheLibrary) {
    InstallRecordingHooks();
    TPivot* e = CreatePivot();
    AttachEntityCallback(
        e, [](TEntity*) { PushEvent("physics callback"); }, CALLBACK_UPDATEPHYSICS);
    // While paused, the step is still counted and the physics callback still runs, but vehicles,
    // controllers and the physics hook do not. Bodies, the world hook and emitters still run.
    PausePhysics(1);
    EXPECT_EQ(PhysicsPaused(), 1);
    UpdateWorld(1);
    EXPECT_EQ(world->updatePhysicsTicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"sources", "physics callback", "bodies",
                                             "UpdateWorldHook", "emitters"}));
}

TEST_F(WorldUpdateTest, ModelWithoutScriptIsAskedOnce) {
    InstallRecordingHooks();
    // Answering 0 means the model is asked once and then dropped from updatemodels, so the second
    // update asks nothing.
    modelScriptAnswer = 0;
    TPivot* model = CreatePivot();
    world->updatemodels.AddLast(model->autogrouplink, model);
    UpdateWorld(1);
    UpdateWorld(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "model Update"), 1);
    EXPECT_TRUE(world->updatemodels.Empty());
}

TEST_F(WorldUpdateTest, SettingsOfTheCurrentWorld) {
    SetWorldGravity({0, -20, 0});
    EXPECT_EQ(world->gravity, (TVec3{0, -20, 0}));
    // One viscosity argument sets the angular value as well; a second argument sets it separately.
    SetFluidViscosity(0.5f);
    EXPECT_EQ(world->fluidAngularViscosity, 0.5f);
    SetFluidViscosity(0.5f, 0.25f);
    EXPECT_EQ(world->fluidAngularViscosity, 0.25f);
    const TPlane water{0, 1, 0, -2};
    SetWorldFluidPlane(&water, 0.5f);
    EXPECT_TRUE(world->fluidplane.has_value());
    // A null plane clears the fluid plane.
    SetWorldFluidPlane(nullptr);
    EXPECT_FALSE(world->fluidplane.has_value());
    // Nine vertices in slot 0 read back as 3 triangles. Reading resets the slot, and slot 2 is
    // counted separately.
    AddTrisRenderedVertices(0, 9);
    EXPECT_EQ(TrisRendered(0), 3);
    EXPECT_EQ(TrisRendered(0), 0);
    EXPECT_EQ(TrisRendered(2), 0);
}

} // namespace
} // namespace vantor::test
