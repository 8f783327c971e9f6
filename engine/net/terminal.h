#pragma once
// TTerminal: what servers and clients share. A local terminal owns an ENet
// host; a remote one (a player inside a server, the server inside a
// client) stands for a peer and keeps the table of entities received from
// it. Entities synced here are described to the peers (message 16), moved
// by snapshots (17) and removed (18).

#include "core/object.h"
#include "net/messages.h"
#include "net/packet.h"

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

// ENet stays out of the public headers.
struct _ENetHost;
struct _ENetPeer;
struct _ENetPacket;
struct _ENetEvent;
struct _ENetAddress;

namespace vantor {

using ENetHostHandle = _ENetHost;
using ENetPeerHandle = _ENetPeer;

class TEntity;

class TTerminal : public TObject {
  public:
    static constexpr int protocolversion = kProtocolVersion;
    static constexpr std::size_t kMaxPacketSize = 256 * 1024;

    ~TTerminal() override;

    // Makes a local entity networked and describes it to the peers; with a
    // client given, to all but that client, which owns it. The network id,
    // or -1 when every id is in use.
    int SyncEntity(TEntity* entity, int priority = 0, TTerminal* client = nullptr);
    // Takes the entity off the network and tells the peers.
    void RemoveEntity(TEntity* entity);
    // Services the network once: snapshots out, received entities moved,
    // every waiting event handled.
    virtual void Update();

    virtual int Broadcast(int message, const TPacket* packet = nullptr, int channel = 0,
                          int flags = 0) = 0;
    virtual int Relay(TTerminal* from, int message, const TPacket* packet = nullptr,
                      int channel = 0, int flags = 0) = 0;

    int port = 0;
    int ip = 0; // ENet's host value: the IPv4 address in network byte order
    ENetHostHandle* enethost = nullptr;
    ENetPeerHandle* enetpeer = nullptr;
    int incomgingbandwidth = 0, outgoingbandwidth = 0;
    // Index = network id; holes are null. On a remote terminal: the
    // entities received from that peer, by the peer's ids.
    std::vector<TEntity*> networkentities;
    int physicssenditerator = 0, physicsreceiveiterator = 0;
    int lastsendtime = 0, lasthighprioritysendtime = 0;
    int physicssendrate = 30;
    // Model files peers may create here; empty allows every safe name.
    std::set<std::string> allowedmodels;

  protected:
    // ENet set up once per process; a host with this terminal's limits.
    static _ENetHost* CreateHost(const _ENetAddress* address, int peers);
    // count < 2: a host on port (0: any free port); otherwise port (0:
    // firstPort) up to port + count - 1 tried in turn. The host and the port
    // that worked are kept; false when none did.
    bool Listen(int port, int count, int firstPort, int peers);
    void DestroyHost();
    int SendTo(_ENetPeer* peer, int message, const TPacket* packet, int channel, int flags);
    _ENetPacket* MakePacket(int message, const TPacket* packet, int flags);

    // One event from the host; a received packet is split into its id and payload.
    void HandleEvent(const _ENetEvent& event);
    // Events that arrived while a call waited for another one, handled by the
    // next Update.
    std::deque<std::unique_ptr<_ENetEvent>> pending_;
    void Postpone(const _ENetEvent& event);
    void DropPending(_ENetPeer* peer);

    virtual void Connected(_ENetPeer* peer) = 0;
    virtual void Disconnected(_ENetPeer* peer) = 0;
    virtual void Received(_ENetPeer* peer, int message, TPacket& packet) = 0;
    // Calls f on every remote terminal this one receives entities from.
    virtual void ForEachSender(void (*f)(TTerminal* self, TTerminal* sender)) = 0;
    // The server hears of each received entity and snapshot, to pass them on.
    virtual void EntityReceived(TTerminal* /*sender*/, TEntity* /*entity*/) {}
    virtual void SnapshotReceived(TTerminal* /*sender*/, const TSnapshot& /*snapshot*/) {}
    // Clients take the send rate of the snapshots they receive.
    virtual bool TakesPeerRate() const { return false; }

    void ReceiveEntities(TTerminal* sender, TPacket& packet);
    void ReceivePhysics(TTerminal* sender, TPacket& packet);
    void ReceiveRemoval(TTerminal* sender, TPacket& packet);
    // The records describing every entity of the local table, in messages of
    // at most kRecordsPerMessage, at least one.
    std::vector<Ref<TPacket>> EntityMessages() const;
    void SendPhysics();
    void UpdatePhysics();
    // Frees every entity received from sender; lets go of the local ones.
    static void FreeReceivedEntities(TTerminal* sender);
    void ReleaseLocalEntities();
};

// The record that describes a synced entity with the given id.
TEntityRecord EntityRecordOf(TEntity* entity, int id);

} // namespace vantor
