/*
 * A client terminal over ENet. Connect opens a peer to one server; the Connected event marks the
 * client connected and sends the join request; Received dispatches each server message to the
 * entity sync and then to the user callback. Send and its variants reach only the server and only
 * while connected. A second, short-lived ping peer lets Ping reach other servers out of band, and
 * every handler keeps its events apart from the server's. ForgetServer alone drops the server and
 * resets the connection state.
 */
#include "net/client.h"

#include "platform/timers.h"
#include "runtime/error.h"

#include <enet/enet.h>

namespace vantor {

namespace {

constexpr int kReliable = ENET_PACKET_FLAG_RELIABLE;
constexpr int kLoopback = 0x0100007F; // 127.0.0.1 in network byte order

ENetAddress AddressOf(int ip, int port) {
    ENetAddress address{};
    // ip 0 stands for loopback, so Ping(0, port) with no server reaches a local server on that
    // port.
    address.host = enet_uint32(ip ? ip : kLoopback);
    address.port = enet_uint16(port);
    return address;
}

} // namespace

TClient::~TClient() {
    Free();
}

Ref<TClient> TClient::Create(int port, int count) {
    Ref<TClient> client = MakeRef<TClient>();
    return client->Listen(port, count, 7776, 32) ? client : nullptr;
}

void TClient::Free() {
    if (!enethost) return; // a remote player: the server lets it go
    // Disconnect needs the host, so it runs before DestroyHost; force 1 skips waiting for a leave
    // answer.
    if (server) Disconnect(1);
    ResetPingPeer();
    ReleaseLocalEntities();
    DestroyHost();
}

int TClient::Callback(int message, TPacket* packet) {
    if (!callback) return 0;
    // Rewinds so the callback reads the payload from its start, whatever earlier handlers
    // consumed.
    if (packet) packet->Rewind();
    return callback(this, message, packet);
}

int TClient::Connect(int ip, int port) {
    if (!enethost) RuntimeError("Remote client cannot connect to server.");
    if (server) Disconnect(0);
    const ENetAddress address = AddressOf(ip, port);
    ENetPeer* peer = enet_host_connect(enethost, &address, 8, 0);
    if (!peer) return 0;
    server = MakeRef<TServer>();
    server->ip = int(address.host);
    server->port = port;
    server->enetpeer = peer;
    return 1;
}

void TClient::ForgetServer() {
    if (server) {
        DropPending(server->enetpeer);
        FreeReceivedEntities(server);
    }
    server = nullptr;
    connected = joined = 0;
    physicsreceiveiterator = physicssenditerator = 0;
}

void TClient::Disconnect(int force) {
    if (!enethost) RuntimeError("Can't update a remote server.");
    if (!server) return;
    ENetPeer* peer = server->enetpeer;
    // Without a connection there is no one to answer a leave message, so both cases just ask ENet
    // to disconnect.
    if (force || !connected) {
        enet_peer_disconnect(peer, 0);
    } else {
        SendTo(peer, NETMSG_LEAVE, nullptr, 0, kReliable);
        enet_host_flush(enethost);
        ENetEvent event;
        bool answered = false;
        // Each outer round services until 100 ms pass with no event. Events from other peers go to
        // Postpone rather than being dropped while waiting.
        for (int wait = 0; wait < 100 && !answered; ++wait) {
            while (!answered && enet_host_service(enethost, &event, 100) > 0) {
                const bool fromServer = event.peer == peer;
                if (fromServer && event.type == ENET_EVENT_TYPE_DISCONNECT) {
                    answered = true;
                } else if (fromServer && event.type == ENET_EVENT_TYPE_RECEIVE &&
                           event.packet->dataLength >= 1 &&
                           event.packet->data[0] == NETMSG_LEAVEANSWER) {
                    enet_packet_destroy(event.packet);
                    answered = true;
                } else {
                    Postpone(event);
                }
            }
        }
        // Reset drops the peer locally whether or not the server answered in time.
        enet_peer_reset(peer);
    }
    ForgetServer();
}

void TClient::SetName(const std::string& newname) {
    // Cut to kMaxNameLength bytes. While connected, name itself changes only when the rename
    // answer says ok.
    const std::string cut = newname.substr(0, kMaxNameLength);
    if (!server || !connected) {
        name = cut;
        return;
    }
    TPacket packet;
    packet.WriteLine(cut);
    Send(NETMSG_RENAME, &packet, 0, kReliable);
}

void TClient::Join() {
    // Send returns 0 until connected, so an early call sends nothing; Connected sends the same
    // request on connection.
    if (joined || !server) return;
    TPacket packet;
    WriteJoinRequest(packet, {protocolversion, name});
    Send(NETMSG_JOIN, &packet, 0, kReliable);
}

void TClient::Say(const std::string& text, const std::vector<std::string>& recipients) {
    TPacket packet;
    WriteChatRequest(packet, {text, recipients});
    Send(NETMSG_CHAT, &packet, 3, kReliable);
}

void TClient::ResetPingPeer() {
    if (!pingpeer) return;
    DropPending(pingpeer);
    enet_peer_reset(std::exchange(pingpeer, nullptr));
}

int TClient::Ping(int ip, int port) {
    if (!enethost) RuntimeError("Can't ping remote client.");
    const ENetAddress address = AddressOf(ip, port);
    // ip 0 targets the current server through Send, which returns 0 if the connection is not up
    // yet.
    if (server && (ip == 0 || (int(address.host) == server->ip && port == server->port))) {
        TPacket packet;
        packet.WriteInt(Millisecs());
        return Send(NETMSG_PING, &packet, 0, 0);
    }
    if (ip == 0 && port == 0) return 0;
    ResetPingPeer();
    // A separate one-channel peer. The loop below waits up to 1 s, in 10 ms steps, for its connect
    // event and passes other events to Postpone.
    pingpeer = enet_host_connect(enethost, &address, 1, 0);
    if (!pingpeer) return 0;
    const int start = Millisecs();
    bool up = false;
    ENetEvent event;
    while (!up && Millisecs() - start < 1000) {
        if (enet_host_service(enethost, &event, 10) <= 0) continue;
        if (event.peer == pingpeer && event.type == ENET_EVENT_TYPE_CONNECT)
            up = true;
        else
            Postpone(event);
    }
    if (!up) {
        ResetPingPeer();
        return 0;
    }
    TPacket packet;
    packet.WriteInt(Millisecs());
    const int sent = SendTo(pingpeer, NETMSG_PING, &packet, 0, 0);
    enet_host_flush(enethost);
    return sent;
}

int TClient::Send(int message, const TPacket* packet, int channel, int flags) {
    // A missing server is an error here, while Broadcast and Relay just return 0 for it.
    if (!server) RuntimeError("Client is not connected.");
    if (!connected) return 0;
    return SendTo(server->enetpeer, message, packet, channel, flags);
}

int TClient::Broadcast(int message, const TPacket* packet, int channel, int flags) {
    if (!server) return 0;
    return Send(message, packet, channel, flags);
}

int TClient::Relay(TTerminal* from, int message, const TPacket* packet, int channel, int flags) {
    if (!server || from == server.get()) return 0;
    return Send(message, packet, channel, flags);
}

void TClient::Connected(ENetPeer* peer) {
    if (peer == pingpeer) return;
    // A client host hears only its server and its ping peer.
    if (!server || peer != server->enetpeer) {
        enet_peer_reset(peer);
        return;
    }
    // Set before sending, since Send returns 0 while connected is 0.
    connected = 1;
    TPacket packet;
    WriteJoinRequest(packet, {protocolversion, name});
    Send(NETMSG_JOIN, &packet, 0, kReliable);
    Callback(NETMSG_CONNECT, nullptr);
}

void TClient::Disconnected(ENetPeer* peer) {
    if (peer == pingpeer) {
        pingpeer = nullptr;
        return;
    }
    if (!server || peer != server->enetpeer) return;
    // State is cleared before the callback, so the callback already sees no server.
    ForgetServer();
    Callback(NETMSG_DISCONNECT, nullptr);
}

void TClient::Pong(ENetPeer* peer, TPacket& packet) {
    const auto time = ReadIntMessage(packet);
    if (!time) return;
    // For this client's own pings the packet holds the time it wrote when pinging, so the
    // difference is the round trip in milliseconds.
    latency = Millisecs() - *time;
    // Host and port are appended after the time, so the callback, reading from the start, gets
    // time, then host, then port.
    packet.WriteInt(int(peer->address.host));
    packet.WriteInt(peer->address.port);
    Callback(NETMSG_PONG, &packet);
}

void TClient::Received(ENetPeer* peer, int message, TPacket& packet) {
    if (peer == pingpeer) {
        if (message == NETMSG_PONG) {
            Pong(peer, packet);
            ResetPingPeer();
        }
        return;
    }
    if (!server || peer != server->enetpeer) {
        enet_peer_reset(peer);
        return;
    }
    // Holds a reference to this client through the callbacks below, which may release the
    // caller's.
    Ref<TClient> keep(this);
    switch (message) {
    case NETMSG_PING:
        // Echoes the sender's timestamp unchanged so the server can measure its own latency.
        SendTo(peer, NETMSG_PONG, &packet, 0, 0);
        break;
    case NETMSG_PONG:
        Pong(peer, packet);
        break;
    case NETMSG_JOINANSWER: {
        const auto answer = ReadJoinAnswer(packet);
        if (!answer) return;
        joined = answer->accepted;
        Callback(message, &packet);
        // A refused client goes at once: the server owes it no leave answer.
        if (!joined) Disconnect(1);
        break;
    }
    case NETMSG_RENAMEANSWER: {
        const auto answer = ReadRenameAnswer(packet);
        if (!answer) return;
        if (answer->ok) name = answer->name.substr(0, kMaxNameLength);
        Callback(message, &packet);
        break;
    }
    case NETMSG_ENTITIES:
        ReceiveEntities(server, packet);
        Callback(message, &packet);
        break;
    case NETMSG_PHYSICS:
        ReceivePhysics(server, packet);
        Callback(message, &packet);
        break;
    case NETMSG_REMOVEENTITY:
        ReceiveRemoval(server, packet);
        Callback(message, &packet);
        break;
    case NETMSG_JOIN:
    case NETMSG_RENAME:
    case NETMSG_LEAVE:
        break; // meant for servers
    default:
        Callback(message, &packet);
        break;
    }
}

void TClient::ForEachSender(void (*f)(TTerminal*, TTerminal*)) {
    if (server) f(this, server);
}

} // namespace vantor
