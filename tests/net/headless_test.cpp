// A dedicated server runs headless: no window, GL context or sound device,
// yet worlds update, bodies fall, scripts run and entities sync.
#include "net_world.h"

using namespace vantor;
using namespace vantor::test;

namespace {

TEST_F(NetWorld, HeadlessWorldsStepPhysicsRunScriptsAndSync) {
    ASSERT_FALSE(HasGLContext());
    TLuaState* state = ScriptState();
    ASSERT_NE(state, nullptr);
    state->DoString("updates = 0 function UpdateWorldHook() updates = updates + 1 end");

    TBody* floor = CreateBodyBox(20, 1, 20);
    floor->SetPositionf(0, -0.5f, 0);
    floor->SetCollisionType(1);
    TModel* crate = LoadModel("abstract::crate.gmf");
    ASSERT_NE(crate, nullptr);
    crate->SetPositionf(0, 5, 0);
    crate->SetCollisionType(1);
    crate->SetMass(1);
    Collisions(1, 1, 1);

    TClient* ann = Joined("Ann");
    server->SyncEntity(crate);
    ASSERT_TRUE(Pump([&] { return Known(ann, 0) != nullptr; }));
    for (int i = 0; i < 30; ++i)
        UpdateWorld(1);
    EXPECT_LT(crate->GetPosition(1).y, 4.5f);
    EXPECT_EQ(state->GetInt("updates"), 30);
    // The falling crate is active: its snapshots bring the copy down too.
    EXPECT_TRUE(Pump([&] { return Known(ann, 0)->GetPosition(1).y < 4.6f; }));
    state->DoString("UpdateWorldHook = nil");
}

} // namespace
