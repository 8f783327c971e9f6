// Entities synced by one side appear on the others with class, name and
// transform, follow snapshots, are relayed with the server's ids and go when
// removed.
#include "net_world.h"

using namespace vantor;
using namespace vantor::test;

namespace {

// Values sent over the network come back rounded, so they are compared by distance.
bool Near(const TVec3& a, const TVec3& b, float tolerance = 0.01f) {
    return a.DistanceTo(b) <= tolerance;
}

TEST_F(NetWorld, ServerEntitiesAppearOnClientsWithClassNameAndTransform) {
    TModel* crate = LoadModel("abstract::crate.gmf");
    ASSERT_NE(crate, nullptr);
    crate->SetPositionf(1, 2, 3);
    crate->SetRotationf(0, 90, 0);
    TController* walker = CreateController(1.8f, 0.4f);
    walker->SetPositionf(-2, 0, 1);
    TClient* ann = Joined("Ann");
    // SyncEntity returns the server's id for the entity, given out in order: the crate 0, the
    // walker 1.
    EXPECT_EQ(server->SyncEntity(crate), 0);
    EXPECT_EQ(server->SyncEntity(walker), 1);
    ASSERT_TRUE(Pump([&] { return Known(ann, 1) != nullptr; }));
    TClient* bo = Joined("Bo"); // learns them when joining
    ASSERT_TRUE(Pump([&] { return Known(bo, 1) != nullptr; }));

    for (TClient* c : {ann, bo}) {
        // Each client holds its own copy of the right class, found by the server's id.
        auto* model = dynamic_cast<TModel*>(Known(c, 0));
        ASSERT_NE(model, nullptr);
        EXPECT_NE(model, crate);
        // The copy loads the same model file, checked by its path.
        EXPECT_NE(model->reference->path.find("crate.gmf"), std::string::npos);
        EXPECT_TRUE(Near(model->GetPosition(1), {1, 2, 3}));
        EXPECT_TRUE(Near(model->GetRotation(1), {0, 90, 0}, 0.1f));
        auto* controller = dynamic_cast<TController*>(Known(c, 1));
        ASSERT_NE(controller, nullptr);
        EXPECT_FLOAT_EQ(controller->height, 1.8f);
        EXPECT_FLOAT_EQ(controller->radius, 0.4f);
        EXPECT_TRUE(Near(controller->GetPosition(1), {-2, 0, 1}));
        // The copies are marked as networked.
        EXPECT_EQ(controller->FindPart<TNetworkPart>()->networked, 1);
    }
}

TEST_F(NetWorld, SnapshotsMoveTheCopies) {
    TClient* ann = Joined("Ann");
    TController* walker = CreateController(1.8f, 0.4f);
    server->SyncEntity(walker);
    ASSERT_TRUE(Pump([&] { return Known(ann, 0) != nullptr; }));
    walker->SetPositionf(5, 1, -3);
    walker->FindPart<TNetworkPart>()->networkmatrixreset = 1;
    EXPECT_TRUE(Pump([&] { return Near(Known(ann, 0)->GetPosition(1), {5, 1, -3}); }));
    // physicsreceiveiterator holds the sequence of the last snapshot accepted, so it is above 0
    // once any has arrived.
    EXPECT_GT(ann->server->physicsreceiveiterator, 0);
}

TEST_F(NetWorld, ClientEntitiesAreRelayedWithTheServersIds) {
    TController* first = CreateController(1, 0.5f);
    server->SyncEntity(first); // takes the server's id 0
    TClient* ann = Joined("Ann");
    TClient* bo = Joined("Bo");
    TController* mine = CreateController(1.5f, 0.3f);
    mine->SetPositionf(3, 0, 0);
    // The owner numbers its own entities from 0, apart from the server's ids.
    EXPECT_EQ(ann->SyncEntity(mine), 0);
    // The server knows it as 1; Bo by the server's id.
    ASSERT_TRUE(Pump([&] { return Known(bo, 1) != nullptr; }));
    auto* copy = dynamic_cast<TController*>(Known(bo, 1));
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->height, 1.5f);
    EXPECT_EQ(Known(ann, 1), nullptr); // the owner gets no copy of its own
    mine->SetPositionf(4, 0, 2);
    mine->FindPart<TNetworkPart>()->networkmatrixreset = 1;
    EXPECT_TRUE(Pump([&] { return Near(copy->GetPosition(1), {4, 0, 2}); }));

    // Freed by its owner: gone on the server and on Bo.
    mine->Free();
    EXPECT_TRUE(Pump([&] { return Known(bo, 1) == nullptr && Live(*server) == 1; }));
    // The server's own entity 0 is still on Bo.
    EXPECT_EQ(Known(bo, 0) != nullptr, true);
}

TEST_F(NetWorld, ServerRemovalReachesEveryClient) {
    TClient* ann = Joined("Ann");
    TController* walker = CreateController(1.8f, 0.4f);
    server->SyncEntity(walker);
    ASSERT_TRUE(Pump([&] { return Known(ann, 0) != nullptr; }));
    const int before = world->entities.Count();
    server->RemoveEntity(walker);
    EXPECT_TRUE(Pump([&] { return Known(ann, 0) == nullptr; }));
    // Removing on the server also takes the entity out of the server's world.
    EXPECT_EQ(world->entities.Count(), before - 1);
}

TEST_F(NetWorld, AClientsEntitiesGoWithIt) {
    TClient* ann = Joined("Ann");
    TClient* bo = Joined("Bo");
    ann->SyncEntity(CreateController(1, 0.5f));
    ASSERT_TRUE(Pump([&] { return Known(bo, 0) != nullptr; }));
    ann->Disconnect(1);
    // Disconnecting the owner removes its entities from Bo and from the server.
    EXPECT_TRUE(Pump([&] { return Known(bo, 0) == nullptr && Live(*server) == 0; }));
}

TEST_F(NetWorld, ASnapshotThatIsNotNewerIsDroppedAsOutOfSync) {
    // A raw peer writes protocol bytes by hand and updates the server while it waits, so a
    // snapshot can carry any sequence.
    auto peer = std::make_unique<TRawPeer>(server->port, [this] { server->Update(); });
    ASSERT_TRUE(peer->Join("Raw"));
    // One controller, id 0, radius 0.5, height 1.
    peer->Send({0x10, 0x01, 0x00, 0, 0, 0, 0, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x00,
                0x00, 0x80, 0x3F, 0, 0, 0, 0, 0,    0,    0,    0,    0,    0,    0,    0});
    // The server keeps a TClient for the raw peer, found by the name it joined with.
    TClient* remote = server->FindClientByName("Raw");
    ASSERT_TRUE(Pump([&] { return Live(*remote) == 1; }));
    // Only the sequence and one byte of the position change between snapshots.
    auto snapshot = [&](std::uint8_t sequence, std::uint8_t x) {
        peer->Send({0x11, 0x01, 0x00, sequence, 0, 0, 0, 30, 0, 0, 0, 0, 0x01,
                    0x00, x,    0,    0,        0, 0, 0, 0,  0, 0, 0, 0},
                   2, true);
    };
    auto* capture = new TPrintCapture();
    snapshot(5, 0x40); // x = 2
    // Waits until sequence 5 is accepted before the stale snapshots are sent.
    Pump([&] { return remote->physicsreceiveiterator == 5; });
    snapshot(5, 0x42); // x = 3
    snapshot(4, 0x44); // x = 4
    // Neither a second 5 nor a 4 is newer than 5, so each prints one Out of sync line giving the
    // received sequence and then the current one.
    Pump([&] { return capture->lines.size() >= 2; });
    const std::vector<std::string> lines = capture->lines;
    TPrintCapture::Stop(capture->old_);
    EXPECT_EQ(remote->physicsreceiveiterator, 5);
    EXPECT_EQ(lines, (std::vector<std::string>{"Out of sync 5, 5", "Out of sync 4, 5"}));
    // The position is still the one from the first accepted snapshot.
    EXPECT_EQ(remote->networkentities[0]->FindPart<TNetworkPart>()->networknextposition,
              (TVec3{2, 0, 0}));
}

} // namespace
