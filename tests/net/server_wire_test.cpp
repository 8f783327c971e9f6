// A server's answers on the wire, checked byte for byte by raw libenet peers.
#include "raw_peer.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::test;

namespace {

class ServerWire : public ::testing::Test {
  protected:
    void SetUp() override {
        // Turns LogEnabled off before the server exists, so it is off for everything the server
        // does in the test.
        LogEnabled = 0;
        // Asks for port 0 and then requires a positive port, so the tests read the port from
        // server->port instead of fixing one.
        server = TServer::Create(0);
        ASSERT_TRUE(server);
        ASSERT_GT(server->port, 0);
    }
    std::unique_ptr<TRawPeer> Peer() {
        // The peer is handed a callback that runs server->Update(), which lets the server handle
        // traffic while the peer waits on it.
        return std::make_unique<TRawPeer>(server->port, [this] { server->Update(); });
    }
    Ref<TServer> server;
};

TEST_F(ServerWire, AcceptsAJoinWithTheOtherPlayersNames) {
    // The join message is 0x05, then 0x11 0x00, then the name as a Line; the first answer is 0x06
    // 0x01 followed by a count of other players and their names, which is 0x00 and nothing while
    // Bo is alone.
    auto bo = Peer(), ann = Peer();
    ASSERT_TRUE(bo->Connected());
    bo->Send(Bytes{0x05, 0x11, 0x00} + Line("Bo"));
    EXPECT_EQ(bo->Receive(), (Bytes{0x06, 0x01, 0x00}));
    // After the accept the joiner also gets 0x0B carrying its own name, then 0x10 0x00 0x00.
    EXPECT_EQ(bo->Receive(), (Bytes{0x0B} + Line("Bo")));
    EXPECT_EQ(bo->Receive(), (Bytes{0x10, 0x00, 0x00})); // no entities yet

    ASSERT_TRUE(ann->Connected());
    ann->Send(Bytes{0x05, 0x11, 0x00} + Line("Ann"));
    // Ann's accept carries a count of 0x01 and Bo's name, and Bo is told of Ann with 0x0B and her
    // name.
    EXPECT_EQ(ann->Receive(), (Bytes{0x06, 0x01, 0x01} + Line("Bo")));
    EXPECT_EQ(bo->ReceiveMessage(0x0B), (Bytes{0x0B} + Line("Ann")));
    ASSERT_EQ(server->clients.size(), 2u);
    // Clients are kept in join order: Ann joined second, so she is clients[1].
    EXPECT_EQ(server->FindClientByName("Ann"), server->clients[1].get());
}

// One refused join: a label shown on failure, the bytes sent, and the exact answer expected.
struct TRefusal {
    const char* what;
    Bytes join;
    Bytes answer;
};

class ServerRefusal : public ServerWire, public ::testing::WithParamInterface<TRefusal> {};

TEST_P(ServerRefusal, RefusesWithTheReason) {
    // Bo joins first so the taken-name row has a name to clash with; after any refusal the client
    // count stays at one.
    auto bo = Peer(), other = Peer();
    ASSERT_TRUE(bo->Join("Bo"));
    ASSERT_TRUE(other->Connected());
    other->Send(GetParam().join);
    EXPECT_EQ(other->ReceiveMessage(0x06), GetParam().answer) << GetParam().what;
    EXPECT_EQ(server->clients.size(), 1u);
}

// A refusal is 0x06 0x00 and a reason byte: 0x01 for every name row (taken, empty, with a tab),
// 0x02 for both protocol rows, 0x10 and 0x12, on either side of the accepted 0x11.
INSTANTIATE_TEST_SUITE_P(
    Table, ServerRefusal,
    ::testing::Values(
        TRefusal{"the name taken", Bytes{0x05, 0x11, 0x00} + Line("Bo"), {0x06, 0x00, 0x01}},
        TRefusal{"protocol 16", Bytes{0x05, 0x10, 0x00} + Line("Cy"), {0x06, 0x00, 0x02}},
        TRefusal{"an empty name", Bytes{0x05, 0x11, 0x00} + Line(""), {0x06, 0x00, 0x01}},
        TRefusal{"a control character", Bytes{0x05, 0x11, 0x00} + Line("C\ty"), {0x06, 0x00, 0x01}},
        TRefusal{"protocol 18", Bytes{0x05, 0x12, 0x00} + Line("Cy"), {0x06, 0x00, 0x02}}));

TEST_F(ServerWire, LongNamesAreCutTo16Characters) {
    auto peer = Peer();
    // Twenty-six letters go in and the first sixteen are kept.
    ASSERT_TRUE(peer->Join("abcdefghijklmnopqrstuvwxyz"));
    ASSERT_EQ(server->clients.size(), 1u);
    EXPECT_EQ(server->clients[0]->name, "abcdefghijklmnop");
}

TEST_F(ServerWire, AnswersPingsFromAnyPeer) {
    // The stranger connects but never joins, and its ping is still answered.
    auto stranger = Peer();
    ASSERT_TRUE(stranger->Connected());
    EXPECT_TRUE(stranger->PingAnswered());
}

TEST_F(ServerWire, AnswersALeaveAndTellsTheOthers) {
    auto bo = Peer(), ann = Peer();
    ASSERT_TRUE(bo->Join("Bo"));
    ASSERT_TRUE(ann->Join("Ann"));
    // A leave is 0x0D: the leaver gets 0x0E, the others get 0x0C with its name, and the server
    // drops to one client.
    ann->Send({0x0D});
    EXPECT_EQ(ann->ReceiveMessage(0x0E), (Bytes{0x0E}));
    EXPECT_EQ(bo->ReceiveMessage(0x0C), (Bytes{0x0C} + Line("Ann")));
    EXPECT_EQ(server->clients.size(), 1u);
    EXPECT_FALSE(server->FindClientByName("Ann"));
}

TEST_F(ServerWire, PassesChatOnToEveryoneOrTheNamedPlayers) {
    auto bo = Peer(), ann = Peer(), cy = Peer();
    ASSERT_TRUE(bo->Join("Bo"));
    ASSERT_TRUE(ann->Join("Ann"));
    ASSERT_TRUE(cy->Join("Cy"));
    // Chat is 0x07 and a mode byte; mode 0x00 reaches all three players, the sender included, with
    // the sender's name put before the text.
    bo->Send(Bytes{0x07, 0x00} + Line("hello"));
    for (TRawPeer* p : {bo.get(), ann.get(), cy.get()})
        EXPECT_EQ(p->ReceiveMessage(0x07), (Bytes{0x07} + Line("Bo") + Line("hello")));
    // Mode 0x01 adds a target name after the text; Cy gets the message with the target removed.
    bo->Send(Bytes{0x07, 0x01} + Line("psst") + Line("Cy"));
    EXPECT_EQ(cy->ReceiveMessage(0x07), (Bytes{0x07} + Line("Bo") + Line("psst")));
    ann->Send(Bytes{0x07, 0x00} + Line("end"));
    // Bo's next chat is Ann's, so the private message meant for Cy did not get in its way.
    EXPECT_EQ(bo->ReceiveMessage(0x07), (Bytes{0x07} + Line("Ann") + Line("end")));
}

TEST_F(ServerWire, RenamesToAFreeNameOnly) {
    auto bo = Peer(), ann = Peer();
    ASSERT_TRUE(bo->Join("Bo"));
    ASSERT_TRUE(ann->Join("Ann"));
    // A rename is 0x09 and a name; a taken name gets 0x0A 0x00, a free one gets 0x0A 0x01 with the
    // name, and the others get 0x0F with the old and new names.
    ann->Send(Bytes{0x09} + Line("Bo"));
    EXPECT_EQ(ann->ReceiveMessage(0x0A), (Bytes{0x0A, 0x00}));
    ann->Send(Bytes{0x09} + Line("Cy"));
    EXPECT_EQ(ann->ReceiveMessage(0x0A), (Bytes{0x0A, 0x01} + Line("Cy")));
    EXPECT_EQ(bo->ReceiveMessage(0x0F), (Bytes{0x0F} + Line("Ann") + Line("Cy")));
    EXPECT_TRUE(server->FindClientByName("Cy"));
    EXPECT_FALSE(server->FindClientByName("Ann"));
}

TEST_F(ServerWire, AKickedAddressIsRefusedNextTime) {
    {
        auto bo = Peer();
        ASSERT_TRUE(bo->Join("Bo"));
        server->Kick(server->FindClientByName("Bo"));
        EXPECT_TRUE(bo->Disconnected());
    }
    EXPECT_TRUE(server->IPBanned(0x0100007F));
    auto again = Peer();
    // The second Join fails, and no client is left on the server.
    EXPECT_FALSE(again->Join("Bo"));
    EXPECT_TRUE(server->clients.empty());
}

} // namespace
