// Engine clients and an engine server on loopback: joining, chat, names,
// pings and leaving, as the applications' callbacks see them.
#include "net_world.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::test;

namespace {

// One call of the callback: the message number and the packet's bytes, or empty when no packet
// came with it.
struct THeard {
    int message;
    Bytes payload;
};

class ClientTest : public NetWorld {
  protected:
    // Joins through NetWorld with a callback that records every message for the client it names
    // and returns 0.
    Ref<TClient> Joined(const std::string& name) {
        return NetWorld::Joined(name, [this](TClient* who, int message, TPacket* packet) {
            heard[who].push_back({message, packet ? packet->Bytes() : Bytes{}});
            return 0;
        });
    }
    // True once c has heard this message with exactly this payload, anywhere among what it heard.
    bool Heard(TClient* c, int message, const Bytes& payload) {
        for (const THeard& h : heard[c])
            if (h.message == message && h.payload == payload) return true;
        return false;
    }
    std::map<TClient*, std::vector<THeard>> heard;
};

TEST_F(ClientTest, JoinsAndHearsTheOthersChat) {
    Ref<TClient> ann = Joined("Ann"), bo = Joined("Bo");
    // Bo, joining second, gets a join answer that lists Ann.
    EXPECT_TRUE(Heard(bo, NETMSG_JOINANSWER, Bytes{0x01, 0x01} + Line("Ann")));
    EXPECT_TRUE(Pump([&] { return Heard(ann, NETMSG_PLAYERJOINED, Line("Bo")); }));
    ann->Say("hello");
    EXPECT_TRUE(Pump([&] { return Heard(bo, NETMSG_CHAT, Line("Ann") + Line("hello")); }));
    // The list of names limits the chat to those players; only Ann's copy is checked.
    bo->Say("to Ann only", {"Ann"});
    EXPECT_TRUE(Pump([&] { return Heard(ann, NETMSG_CHAT, Line("Bo") + Line("to Ann only")); }));
}

TEST_F(ClientTest, ATakenNameIsRefusedAndTheClientLetsGo) {
    Ref<TClient> ann = Joined("Ann");
    Ref<TClient> other = TClient::Create(0);
    other->SetName("Ann");
    clients.push_back(other);
    // Connect returns 1 once the connection starts. The refusal comes later: the client drops its
    // server, never sets joined, and the server keeps only Ann.
    ASSERT_EQ(other->Connect(0, server->port), 1);
    EXPECT_TRUE(Pump([&] { return other->server == nullptr; }));
    EXPECT_EQ(other->joined, 0);
    EXPECT_EQ(server->clients.size(), 1u);
}

TEST_F(ClientTest, RenamesThroughTheServer) {
    Ref<TClient> ann = Joined("Ann"), bo = Joined("Bo");
    // A taken name is answered with 0 and leaves the name as it was. A free name takes effect once
    // the server agrees and reaches the others as old name, then new.
    ann->SetName("Bo");
    EXPECT_TRUE(Pump([&] { return Heard(ann, NETMSG_RENAMEANSWER, {0x00}); }));
    EXPECT_EQ(ann->name, "Ann");
    ann->SetName("Cy");
    EXPECT_TRUE(Pump([&] { return ann->name == "Cy"; }));
    EXPECT_TRUE(Pump([&] { return Heard(bo, NETMSG_PLAYERRENAMED, Line("Ann") + Line("Cy")); }));
}

TEST_F(ClientTest, PingsTheServerAndLearnsWhoAnswered) {
    Ref<TClient> ann = Joined("Ann");
    ASSERT_EQ(ann->Ping(), 1);
    EXPECT_TRUE(Pump([&] {
        for (const THeard& h : heard[ann])
            if (h.message == NETMSG_PONG) return h.payload.size() == 12;
        return false;
    }));
    EXPECT_GE(ann->latency, 0);
}

TEST_F(ClientTest, AForcedDisconnectReachesTheServer) {
    Ref<TClient> ann = Joined("Ann"), bo = Joined("Bo");
    // Disconnect(1) drops the server at once; the server finds out later and tells the others.
    ann->Disconnect(1);
    EXPECT_EQ(ann->server, nullptr);
    EXPECT_TRUE(Pump([&] { return server->clients.size() == 1; }));
    EXPECT_TRUE(Pump([&] { return Heard(bo, NETMSG_PLAYERLEFT, Line("Ann")); }));
}

TEST_F(ClientTest, LeavesGracefullyWithTheServersAnswer) {
    Ref<TClient> ann = Joined("Ann");
    {
        // Disconnect(0) waits for the server's answer, so the server is served on its own thread
        // for the length of this scope.
        TServiceThread serving(server);
        ann->Disconnect(0);
    }
    EXPECT_EQ(ann->server, nullptr);
    EXPECT_TRUE(server->clients.empty());
}

TEST_F(ClientTest, PingsAnyServerOutOfBand) {
    Ref<TServer> other = TServer::Create(0);
    Ref<TClient> ann = Joined("Ann");
    {
        TServiceThread serving(other);
        // Ping with a host and port reaches a server the client never joined; PumpUntil serves
        // only ann while the thread serves the other server.
        ASSERT_EQ(ann->Ping(0x0100007F, other->port), 1);
        EXPECT_TRUE(PumpUntil({ann.get()}, [&] { return ann->pingpeer == nullptr; }));
    }
    Bytes answer;
    for (const THeard& h : heard[ann])
        if (h.message == NETMSG_PONG) answer = h.payload;
    ASSERT_EQ(answer.size(), 12u); // the time, then who answered: host and port
    // Bytes 4 to 7 hold the answering host and bytes 8 and 9 its port, low byte first.
    EXPECT_EQ(Bytes(answer.begin() + 4, answer.begin() + 8), (Bytes{127, 0, 0, 1}));
    EXPECT_EQ(answer[8] | answer[9] << 8, other->port);
    EXPECT_EQ(ann->joined, 1); // still with its own server
}

TEST_F(ClientTest, ErrorsOfMisuse) {
    TClient remote; // stands for a player: no host
    // Connect, Ping and Update throw on a client with no host, Send throws on a client that never
    // connected, and the server refuses to send to remote.
    EXPECT_THROW(remote.Connect(0, 1), TRuntimeError);
    EXPECT_THROW(remote.Ping(), TRuntimeError);
    EXPECT_THROW(remote.Update(), TRuntimeError);
    Ref<TClient> lonely = TClient::Create(0);
    EXPECT_THROW(lonely->Send(100), TRuntimeError);
    EXPECT_THROW(server->Send(&remote, 100), TRuntimeError);
}

} // namespace
