// Peers that send malformed and out-of-turn messages: after each the server
// still answers a ping, its tables stay bounded and nothing it should not
// do happens (no entity from a bad record, no file outside the index).
#include "net_world.h"

using namespace vantor;
using namespace vantor::test;

namespace {

// One table row: a label printed on failure, the bytes sent as a single packet, and whether the
// peer joins before sending them.
struct THostile {
    const char* what;
    Bytes message;
    bool joined; // sent after joining
};

// A controller record: id, radius 0.5, height 1, at the origin.
Bytes Controller(std::uint8_t id, std::uint8_t heightHigh = 0x3F, std::uint8_t x = 0) {
    return {id,   0,          0, 0, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00,
            0x80, heightHigh, 0, x, 0,    0,    0,    0,    0,    0,    0,    0,    0,    0};
}

// A controller record with a four-byte id.
Bytes ControllerWithId(std::uint32_t id) {
    // Overwrites the first four bytes of an id-0 controller with the id, lowest byte first. So
    // 4096 gives 00 10 00 00, and 0xFFFFFFFF is the id that a signed read takes as -1.
    Bytes record = Controller(0);
    for (int i = 0; i < 4; ++i)
        record[std::size_t(i)] = std::uint8_t(id >> (8 * i));
    return record;
}

// A model record laid out as in the messages test: the id, class 4, the path as a line, then
// twelve zero bytes for position and rotation as half floats.
Bytes Model(std::uint8_t id, const std::string& name) {
    return Bytes{id, 0, 0, 0, 0x04, 0, 0, 0} + Line(name) + Bytes(12, 0);
}

class HostilePeer : public NetWorld, public ::testing::WithParamInterface<THostile> {};

TEST_P(HostilePeer, LeavesTheServerWorking) {
    // The pump updates the server on every round of the peer's waits, so the whole exchange runs
    // on this one thread.
    auto peer = std::make_unique<TRawPeer>(server->port, [this] { server->Update(); });
    ASSERT_TRUE(peer->Connected());
    if (GetParam().joined) {
        ASSERT_TRUE(peer->Join("Mallory"));
    }
    // Counted after any join, so only what the hostile message itself adds is measured.
    const int entities = world->entities.Count();
    peer->Send(GetParam().message);
    // The echoed ping shows that the server still handles this peer after the message.
    EXPECT_TRUE(peer->PingAnswered()) << GetParam().what;
    EXPECT_EQ(world->entities.Count(), entities) << GetParam().what;
    // The raw peer is the only possible client, whether it joined or not.
    EXPECT_LE(server->clients.size(), 1u);
    EXPECT_TRUE(server->networkentities.empty()) << GetParam().what;
    for (const Ref<TClient>& c : server->clients)
        EXPECT_TRUE(c->networkentities.empty()) << GetParam().what;
}

// Rows with joined false reach the server before any join, so every message but the join itself is
// out of turn. The count field of an entity message is a little-endian short, so FF FF promises
// 65535 records.
INSTANTIATE_TEST_SUITE_P(
    Table, HostilePeer,
    ::testing::Values(
        THostile{"an empty packet", {}, false}, THostile{"an unknown id", {0xFF, 1, 2}, true},
        THostile{"a short join", {0x05, 0x11}, false},
        THostile{"a join without its line end", {0x05, 0x11, 0x00, 'A'}, false},
        THostile{"entities before joining", Bytes{0x10, 0x01, 0x00} + Controller(0), false},
        THostile{"a snapshot before joining", {0x11, 0x00, 0x00, 1, 0, 0, 0, 30}, false},
        THostile{"a removal before joining", {0x12, 0, 0, 0, 0}, false},
        THostile{"chat before joining", Bytes{0x07, 0x00} + Line("hi"), false},
        THostile{"a rename before joining", Bytes{0x09} + Line("Eve"), false},
        THostile{"a join answer to the server", {0x06, 0x01, 0x00}, true},
        THostile{"a leave answer to the server", {0x0E}, true},
        THostile{"chat naming 255 players it lacks", Bytes{0x07, 0xFF} + Line("hi"), true},
        THostile{"a chat line of 10,000 bytes", Bytes{0x07, 0x00} + Line(std::string(10000, 'x')),
                 true},
        THostile{"65535 records promised, one given", Bytes{0x10, 0xFF, 0xFF} + Controller(0),
                 true},
        THostile{"an id past 4095", Bytes{0x10, 0x01, 0x00} + ControllerWithId(4096), true},
        THostile{"a negative id", Bytes{0x10, 0x01, 0x00} + ControllerWithId(0xFFFFFFFF), true},
        THostile{"a controller 1024 high", Bytes{0x10, 0x01, 0x00} + Controller(0, 0x44), true},
        THostile{"an infinite position", Bytes{0x10, 0x01, 0x00} + Controller(0, 0x3F, 0x7C), true},
        THostile{"a model in a folder", Bytes{0x10, 0x01, 0x00} + Model(0, "../crate.gmf"), true},
        THostile{"a model through a protocol", Bytes{0x10, 0x01, 0x00} + Model(0, "zip::crate.gmf"),
                 true},
        THostile{"a model to convert", Bytes{0x10, 0x01, 0x00} + Model(0, "crate.fbx"), true},
        THostile{"a model not in the index", Bytes{0x10, 0x01, 0x00} + Model(0, "nothing.gmf"),
                 true},
        THostile{"a pivot", Bytes{0x10, 0x01, 0x00, 0, 0, 0, 0, 0x00, 0x08, 0, 0} + Bytes(12, 0),
                 true},
        THostile{"a removal of nothing", {0x12, 7, 0, 0, 0}, true},
        THostile{
            "a snapshot of nothing",
            {0x11, 0x01, 0x00, 1, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
            true}));

// Two batches of 600 distinct ids, 0 to 599 and 1024 to 1623, each sent twice. That gives 1200
// distinct ids against a cap of 1024, and the repeated sends must add nothing.
TEST_F(NetWorld, OneSenderKeepsAtMost1024EntitiesAndNoDuplicateIds) {
    auto peer = std::make_unique<TRawPeer>(server->port, [this] { server->Update(); });
    ASSERT_TRUE(peer->Join("Mallory"));
    TClient* mallory = server->FindClientByName("Mallory");
    for (int batch = 0; batch < 2; ++batch) {
        Bytes message{0x10, 0x58, 0x02}; // 600 records
        for (int i = 0; i < 600; ++i)
            message = message + ControllerWithId(std::uint32_t(i + 1024 * batch));
        peer->Send(message);
        // The same ids again: skipped.
        peer->Send(message);
    }
    EXPECT_TRUE(peer->PingAnswered());
    // Pumped because the client table may still be filling; the server's own table must reach the
    // same 1024.
    EXPECT_TRUE(Pump([&] { return Live(*mallory) == 1024; }));
    EXPECT_EQ(Live(*server), 1024);
}

// crate.gmf is the file NetWorld writes into the registered abstract folder, so the name passes
// the index check. Record id 3 lands at index 3 of the sender's table.
TEST_F(NetWorld, AModelFromTheIndexIsCreated) {
    auto peer = std::make_unique<TRawPeer>(server->port, [this] { server->Update(); });
    ASSERT_TRUE(peer->Join("Ann"));
    peer->Send(Bytes{0x10, 0x01, 0x00} + Model(3, "crate.gmf"));
    TClient* ann = server->FindClientByName("Ann");
    EXPECT_TRUE(Pump([&] { return Live(*ann) == 1; }));
    EXPECT_EQ(ann->networkentities[3]->GetClass(), CLASS_MODEL);
}

} // namespace
