#pragma once
// TServer: a listening terminal that accepts named players, passes chat on,
// keeps the table of networked entities and relays what players send. On a
// client, a TServer without a host stands for the server it is connected to.

#include "net/terminal.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vantor {

class TClient;
class TServer;

// (server, client, message, packet rewound to its start) -> int.
using TServerCallback = std::function<int(TServer*, TClient*, int, TPacket*)>;

class TServer : public TTerminal {
  public:
    ~TServer() override;

    // count < 2: a host on port (0: any free port) with 32 peers; otherwise
    // port (0: 7777) up to port + count - 1 tried in turn, 64 peers. Null
    // when none works.
    static Ref<TServer> Create(int port = 0, int count = 1);

    int Send(TClient* client, int message, const TPacket* packet = nullptr, int channel = 0,
             int flags = 0);
    int Broadcast(int message, const TPacket* packet = nullptr, int channel = 0,
                  int flags = 0) override;
    int Relay(TTerminal* from, int message, const TPacket* packet = nullptr, int channel = 0,
              int flags = 0) override;
    // graceful 0 resets the peer at once, 1 asks ENet to disconnect it.
    void Disconnect(TClient* client, int graceful = 0);
    void BanIP(int ip);
    int IPBanned(int ip) const;
    void Kick(TClient* client);
    TClient* FindClientByName(const std::string& name) const;
    TClient* FindClientByPeer(ENetPeerHandle* peer) const;
    TClient* FindClient(int ip, int port) const;

    // The game-server list (see server_list.h).
    int Publish(const std::string& servername, const std::string& gamename,
                const std::string& url = "");
    int Remove();
    int Refresh();
    static std::vector<std::string> Query(const std::string& gamename, const std::string& url = "");

    void Update() override;
    // Unpublishes, lets every player go and closes the host.
    void Free();

    std::vector<Ref<TClient>> clients;
    TServerCallback callback;
    std::vector<int> bannedips;
    std::map<std::string, TClient*> clientmap;
    std::string url;
    int lastrefreshtime = 0;
    static constexpr int kRefreshPeriod = 240000;

  protected:
    void Connected(ENetPeerHandle* peer) override;
    void Disconnected(ENetPeerHandle* peer) override;
    void Received(ENetPeerHandle* peer, int message, TPacket& packet) override;
    void ForEachSender(void (*f)(TTerminal* self, TTerminal* sender)) override;
    void EntityReceived(TTerminal* sender, TEntity* entity) override;
    void SnapshotReceived(TTerminal* sender, const TSnapshot& snapshot) override;

  private:
    int Callback(TClient* client, int message, TPacket* packet);
    void Join(ENetPeerHandle* peer, TPacket& packet);
    void Chat(TClient* client, TPacket& packet);
    void Rename(TClient* client, TPacket& packet);
    void Leave(TClient* client);
    // Out of clients and clientmap, its entities freed.
    void Drop(TClient* client);
    void BroadcastName(int message, const std::string& name);
};

} // namespace vantor
