/*
 * A server links each ENet peer to a TClient through peer->data: Join sets it once a request
 * passes, and Drop and Disconnect clear it, so ClientOf tells joined peers from others. Received
 * answers pings from anyone, handles joins, and hands a joined client's other messages to chat,
 * rename, leave, the entity tables or the user callback. Entities a player sends are re-synced
 * under the server's own ids for the other players, and physics snapshots are remapped to those
 * ids before being relayed.
 */
#include "net/server.h"

#include "net/client.h"
#include "net/network_part.h"
#include "platform/timers.h"
#include "runtime/error.h"
#include "scene/entity.h"

#include <enet/enet.h>

#include <algorithm>

namespace vantor {

namespace {

constexpr int kReliable = ENET_PACKET_FLAG_RELIABLE;

TClient* ClientOf(ENetPeer* peer) {
    return peer ? static_cast<TClient*>(peer->data) : nullptr;
}

} // namespace

TServer::~TServer() {
    Free();
}

Ref<TServer> TServer::Create(int port, int count) {
    Ref<TServer> server = MakeRef<TServer>();
    return server->Listen(port, count, 7777, count < 2 ? 32 : 64) ? server : nullptr;
}

void TServer::Free() {
    if (!url.empty()) Remove();
    // A copy is walked because Disconnect erases each client from clients through Drop.
    for (const Ref<TClient>& c : std::vector<Ref<TClient>>(clients))
        Disconnect(c, 0);
    // Local entities are detached without removal messages, as no player is left to hear them.
    ReleaseLocalEntities();
    DestroyHost();
}

int TServer::Send(TClient* client, int message, const TPacket* packet, int channel, int flags) {
    if (!client || !client->enetpeer) RuntimeError("Can't send to local client.");
    return SendTo(client->enetpeer, message, packet, channel, flags);
}

int TServer::Broadcast(int message, const TPacket* packet, int channel, int flags) {
    // A server standing for a remote one has no host and sends nothing.
    if (!enethost) return 0;
    ENetPacket* p = MakePacket(message, packet, flags);
    if (!p) return 0;
    outgoingbandwidth += int(p->dataLength * enethost->connectedPeers);
    enet_host_broadcast(enethost, enet_uint8(channel), p);
    return 1;
}

int TServer::Relay(TTerminal* from, int message, const TPacket* packet, int channel, int flags) {
    int sent = 0;
    // Every client but from gets it; from being the server itself reaches them all.
    for (const Ref<TClient>& c : clients)
        if (c.get() != from) sent += Send(c, message, packet, channel, flags);
    return sent;
}

void TServer::Drop(TClient* client) {
    // keep holds the client alive while erase may drop its last reference in clients.
    Ref<TClient> keep(client);
    std::erase(clients, keep);
    auto named = clientmap.find(client->name);
    // The name entry is removed only while it still points at this client.
    if (named != clientmap.end() && named->second == client) clientmap.erase(named);
    // On a server each received entity is also synced locally, so freeing it relays its removal to
    // the remaining players.
    FreeReceivedEntities(client);
    if (client->enetpeer) client->enetpeer->data = nullptr;
    client->enetpeer = nullptr;
    client->joined = 0;
}

void TServer::Disconnect(TClient* client, int graceful) {
    if (!client) return;
    if (ENetPeer* peer = client->enetpeer) {
        // Cleared first so the disconnect event ENet raises later finds no client and Disconnected
        // does nothing.
        peer->data = nullptr;
        if (graceful)
            enet_peer_disconnect(peer, 0);
        else
            enet_peer_disconnect_now(peer, 0);
    }
    Drop(client);
}

void TServer::BanIP(int ip) {
    if (!IPBanned(ip)) bannedips.push_back(ip);
}

int TServer::IPBanned(int ip) const {
    return std::find(bannedips.begin(), bannedips.end(), ip) != bannedips.end();
}

void TServer::Kick(TClient* client) {
    if (!client) return;
    BanIP(client->ip);
    Disconnect(client, 0);
}

TClient* TServer::FindClientByName(const std::string& name) const {
    auto it = clientmap.find(name);
    return it == clientmap.end() ? nullptr : it->second;
}

TClient* TServer::FindClientByPeer(ENetPeer* peer) const {
    for (const Ref<TClient>& c : clients)
        if (c->enetpeer == peer) return c;
    return nullptr;
}

TClient* TServer::FindClient(int ip, int port) const {
    for (const Ref<TClient>& c : clients)
        if (c->ip == ip && c->port == port) return c;
    return nullptr;
}

void TServer::Update() {
    TTerminal::Update();
    // While published, the list entry is refreshed every kRefreshPeriod milliseconds.
    if (!url.empty() && Millisecs() - lastrefreshtime >= kRefreshPeriod) Refresh();
}

int TServer::Callback(TClient* client, int message, TPacket* packet) {
    if (!callback) return 0;
    // Rewound so the callback reads the payload from its start, whatever a handler already
    // consumed.
    if (packet) packet->Rewind();
    return callback(this, client, message, packet);
}

void TServer::BroadcastName(int message, const std::string& name) {
    TPacket packet;
    packet.WriteLine(name);
    Broadcast(message, &packet, 0, kReliable);
}

void TServer::Connected(ENetPeer* peer) {
    // A banned address gets no further than its connection.
    if (IPBanned(int(peer->address.host))) enet_peer_disconnect_now(peer, 0);
}

void TServer::Disconnected(ENetPeer* peer) {
    TClient* client = ClientOf(peer);
    if (!client) return;
    Ref<TClient> keep(client);
    Drop(client);
    BroadcastName(NETMSG_PLAYERLEFT, client->name);
    Callback(client, NETMSG_DISCONNECT, nullptr);
}

void TServer::Received(ENetPeer* peer, int message, TPacket& packet) {
    Ref<TClient> client(ClientOf(peer));
    if (message == NETMSG_PING) {
        // A ping is echoed with its own payload to any peer, joined or not.
        SendTo(peer, NETMSG_PONG, &packet, 0, 0);
        return;
    }
    if (message == NETMSG_JOIN) return Join(peer, packet);
    // A peer that has not joined is heard only for pings and its join.
    if (!client) return;
    switch (message) {
    case NETMSG_PONG:
        // The pong carries a time in milliseconds, so latency is now minus that; a malformed pong
        // leaves latency unchanged but still reaches the callback.
        if (auto time = ReadIntMessage(packet)) client->latency = Millisecs() - *time;
        Callback(client, message, &packet);
        break;
    case NETMSG_CHAT:
        Chat(client, packet);
        break;
    case NETMSG_RENAME:
        Rename(client, packet);
        break;
    case NETMSG_LEAVE:
        Leave(client);
        break;
    case NETMSG_ENTITIES:
        ReceiveEntities(client, packet);
        break;
    case NETMSG_PHYSICS:
        ReceivePhysics(client, packet);
        break;
    case NETMSG_REMOVEENTITY:
        ReceiveRemoval(client, packet);
        break;
    case NETMSG_JOINANSWER:
    case NETMSG_RENAMEANSWER:
    case NETMSG_PLAYERJOINED:
    case NETMSG_PLAYERLEFT:
    case NETMSG_LEAVEANSWER:
    case NETMSG_PLAYERRENAMED:
        break; // meant for clients
    default:
        Callback(client, message, &packet);
        break;
    }
}

// Checks run in order: an unreadable request is ignored, a banned address is reset, a second join
// from a joined peer ends that player, and a wrong protocol or an empty or taken name gets a
// refusing answer while the peer stays connected.
void TServer::Join(ENetPeer* peer, TPacket& packet) {
    const auto request = ReadJoinRequest(packet);
    if (!request) return;
    if (IPBanned(int(peer->address.host))) {
        enet_peer_disconnect_now(peer, 0);
        return;
    }
    if (TClient* joined = ClientOf(peer)) { // a second join from one peer
        const std::string name = joined->name;
        Disconnect(joined, 1);
        BroadcastName(NETMSG_PLAYERLEFT, name);
        return;
    }
    TPacket answer;
    const std::string name = PlayerName(request->name);
    if (request->protocol != protocolversion) {
        WriteJoinAnswer(answer, {0, JOIN_PROTOCOL, {}});
        SendTo(peer, NETMSG_JOINANSWER, &answer, 0, kReliable);
        return;
    }
    if (name.empty() || clientmap.count(name)) {
        WriteJoinAnswer(answer, {0, JOIN_NAMETAKEN, {}});
        SendTo(peer, NETMSG_JOINANSWER, &answer, 0, kReliable);
        return;
    }
    Ref<TClient> client = MakeRef<TClient>();
    client->ip = int(peer->address.host);
    client->port = peer->address.port;
    client->enetpeer = peer;
    client->name = name;
    client->connected = client->joined = 1;
    peer->data = client.get();
    TJoinAnswer accepted{1, 0, {}};
    // Built before the newcomer is added, so it names only the players already there.
    for (const Ref<TClient>& other : clients)
        accepted.others.push_back(other->name);
    clients.push_back(client);
    clientmap[name] = client;
    WriteJoinAnswer(answer, accepted);
    Send(client, NETMSG_JOINANSWER, &answer, 0, kReliable);
    BroadcastName(NETMSG_PLAYERJOINED, name);
    // The newcomer then gets every entity the server syncs, on the channel SyncEntity uses.
    for (const Ref<TPacket>& entities : EntityMessages())
        Send(client, NETMSG_ENTITIES, entities, 1, kReliable);
    Callback(client, NETMSG_PLAYERJOINED, nullptr);
}

void TServer::Chat(TClient* client, TPacket& packet) {
    const auto request = ReadChatRequest(packet);
    if (!request) return;
    TPacket chat;
    WriteLines(chat, {client->name, request->text});
    // Goes out as two lines, sender and text: to all on channel 1 when no recipients are named,
    // else to each named player found on channel 3, with unknown names skipped.
    if (request->recipients.empty()) {
        Broadcast(NETMSG_CHAT, &chat, 1, kReliable);
        return;
    }
    for (const std::string& recipient : request->recipients)
        if (TClient* to = FindClientByName(recipient)) Send(to, NETMSG_CHAT, &chat, 3, kReliable);
}

void TServer::Rename(TClient* client, TPacket& packet) {
    const std::string requested = packet.ReadLine();
    if (packet.Failed()) return;
    const std::string name = PlayerName(requested);
    TPacket answer;
    TClient* holder = FindClientByName(name);
    // A name held by this same client is not taken, so renaming to one's own name is answered yes
    // and announced to nobody.
    if (name.empty() || (holder && holder != client)) {
        WriteRenameAnswer(answer, {0, {}});
        Send(client, NETMSG_RENAMEANSWER, &answer, 0, kReliable);
        return;
    }
    WriteRenameAnswer(answer, {1, name});
    Send(client, NETMSG_RENAMEANSWER, &answer, 0, kReliable);
    if (name == client->name) return;
    const std::string old = client->name;
    clientmap.erase(old);
    clientmap[name] = client;
    client->name = name;
    TPacket renamed;
    WriteLines(renamed, {old, name});
    Broadcast(NETMSG_PLAYERRENAMED, &renamed, 0, kReliable);
}

void TServer::Leave(TClient* client) {
    Ref<TClient> keep(client);
    ENetPeer* peer = client->enetpeer;
    // The answer goes before Drop, which clears enetpeer and would leave Send without a peer; the
    // peer is saved first for the same reason.
    Send(client, NETMSG_LEAVEANSWER, nullptr, 0, kReliable);
    Drop(client);
    // The player resets its side on the answer; this side lets go once it is sent.
    enet_peer_disconnect_later(peer, 0);
    BroadcastName(NETMSG_PLAYERLEFT, client->name);
    Callback(client, NETMSG_LEAVE, nullptr);
}

void TServer::ForEachSender(void (*f)(TTerminal*, TTerminal*)) {
    for (const Ref<TClient>& c : clients)
        f(this, c);
}

void TServer::EntityReceived(TTerminal* sender, TEntity* entity) {
    // The sender becomes owner, so the entity is announced to every other client, and its removal
    // is later relayed to them too.
    SyncEntity(entity, 0, sender);
}

// Each record's id is the sender's; it is looked up in the sender's table and rewritten to the id
// this server synced that entity under, so sender id 3 synced here as 7 goes out as 7. Records for
// empty slots, for entities this server does not sync, or with unacceptable values are dropped.
void TServer::SnapshotReceived(TTerminal* sender, const TSnapshot& snapshot) {
    TSnapshot relayed;
    relayed.rate = physicssendrate;
    for (const TPhysicsRecord& r : snapshot.records) {
        if (r.id < 0 || std::size_t(r.id) >= sender->networkentities.size()) continue;
        TEntity* e = sender->networkentities[std::size_t(r.id)];
        auto* part = e ? e->FindPart<TNetworkPart>() : nullptr;
        if (!part || part->terminal != this || !AcceptableRecord(r)) continue;
        relayed.records.push_back({part->localnetworkid, r.reset, r.position, r.rotation});
    }
    if (relayed.records.empty()) return;
    relayed.sequence = ++physicssenditerator;
    TPacket packet;
    WriteSnapshot(packet, relayed);
    Relay(sender, NETMSG_PHYSICS, &packet, 2, ENET_PACKET_FLAG_UNSEQUENCED);
}

} // namespace vantor
