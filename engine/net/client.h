#pragma once
// TClient: a local client that connects to a server, joins under a name,
// chats and syncs entities; inside a server, a TClient without a host
// stands for one remote player.

#include "net/server.h"

#include <functional>
#include <string>
#include <vector>

namespace vantor {

// (client, message, packet rewound to its start) -> int.
using TClientCallback = std::function<int(TClient*, int, TPacket*)>;

class TClient : public TTerminal {
  public:
    ~TClient() override;

    // count < 2 binds port (0: any free port); otherwise port (0: 7776) up to
    // port + count - 1 are tried. 32 peers. Null when none works.
    static Ref<TClient> Create(int port = 0, int count = 1);

    // ip 0 means 127.0.0.1. 1 when the attempt started.
    int Connect(int ip, int port);
    // force 0: leave (13), wait for the answer (14) up to 10 s; otherwise ask
    // ENet to disconnect.
    void Disconnect(int force = 0);
    void SetName(const std::string& newname);
    void Join();
    void Say(const std::string& text, const std::vector<std::string>& recipients = {});
    // ip 0 (or the server's address): the connected server; else any server
    // out of band. 1 when the ping was sent.
    int Ping(int ip = 0, int port = 0);
    int Send(int message, const TPacket* packet = nullptr, int channel = 0, int flags = 0);
    int Broadcast(int message, const TPacket* packet = nullptr, int channel = 0,
                  int flags = 0) override;
    int Relay(TTerminal* from, int message, const TPacket* packet = nullptr, int channel = 0,
              int flags = 0) override;
    // Lets the server go, frees the entities received and closes the host.
    void Free();

    std::string name;
    Ref<TServer> server;
    int connected = 0, joined = 0;
    TClientCallback callback;
    Ref<TObject> userdata;
    int latency = 0;
    ENetPeerHandle* pingpeer = nullptr;

  protected:
    void Connected(ENetPeerHandle* peer) override;
    void Disconnected(ENetPeerHandle* peer) override;
    void Received(ENetPeerHandle* peer, int message, TPacket& packet) override;
    void ForEachSender(void (*f)(TTerminal* self, TTerminal* sender)) override;
    bool TakesPeerRate() const override { return true; }

  private:
    friend class TServer;
    int Callback(int message, TPacket* packet);
    void Pong(ENetPeerHandle* peer, TPacket& packet);
    // Forgets the server: its entities freed, the counters back to 0.
    void ForgetServer();
    void ResetPingPeer();
};

} // namespace vantor
