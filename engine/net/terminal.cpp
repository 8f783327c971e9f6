#include "net/terminal.h"

#include "net/network_part.h"
#include "runtime/error.h"
#include "scene/entity.h"

#include <enet/enet.h>

#include <cstring>
#include <utility>

namespace vantor {

namespace {

// Pings and snapshots keep the flags they are sent with; everything else
// must arrive.
int WireFlags(int message, int flags) {
    if (message == NETMSG_PING || message == NETMSG_PONG || message == NETMSG_PHYSICS) return flags;
    return flags | ENET_PACKET_FLAG_RELIABLE;
}

} // namespace

TTerminal::~TTerminal() {
    for (auto& event : pending_)
        if (event->packet) enet_packet_destroy(event->packet);
    DestroyHost();
}

ENetHost* TTerminal::CreateHost(const ENetAddress* address, int peers) {
    static const bool started = enet_initialize() == 0;
    if (!started) return nullptr;
    ENetHost* host = enet_host_create(address, size_t(peers), 8, 0, 0);
    if (host) host->maximumPacketSize = kMaxPacketSize;
    return host;
}

bool TTerminal::Listen(int first, int count, int firstPort, int peers) {
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    if (count < 2) {
        address.port = enet_uint16(first);
        enethost = CreateHost(&address, peers);
    } else {
        if (first == 0) first = firstPort;
        for (int p = first; p < first + count && !enethost; ++p) {
            address.port = enet_uint16(p);
            enethost = CreateHost(&address, peers);
        }
    }
    if (enethost) port = enethost->address.port;
    return enethost != nullptr;
}

void TTerminal::DestroyHost() {
    if (!enethost) return;
    enet_host_flush(enethost); // a disconnect just asked for reaches the peer
    enet_host_destroy(std::exchange(enethost, nullptr));
}

ENetPacket* TTerminal::MakePacket(int message, const TPacket* packet, int flags) {
    const std::size_t size = packet ? packet->Size() : 0;
    ENetPacket* p = enet_packet_create(nullptr, size + 1, enet_uint32(WireFlags(message, flags)));
    if (!p) return nullptr;
    p->data[0] = enet_uint8(message);
    if (size) std::memcpy(p->data + 1, packet->Data(), size);
    return p;
}

int TTerminal::SendTo(ENetPeer* peer, int message, const TPacket* packet, int channel, int flags) {
    if (!peer || channel < 0 || std::size_t(channel) >= peer->channelCount) return 0;
    ENetPacket* p = MakePacket(message, packet, flags);
    if (!p) return 0;
    const int size = int(p->dataLength);
    if (enet_peer_send(peer, enet_uint8(channel), p) < 0) {
        enet_packet_destroy(p);
        return 0;
    }
    outgoingbandwidth += size;
    return 1;
}

void TTerminal::Postpone(const ENetEvent& event) {
    pending_.push_back(std::make_unique<ENetEvent>(event));
}

void TTerminal::DropPending(ENetPeer* peer) {
    std::erase_if(pending_, [&](const std::unique_ptr<ENetEvent>& e) {
        if (e->peer != peer) return false;
        if (e->packet) enet_packet_destroy(e->packet);
        return true;
    });
}

void TTerminal::Update() {
    if (!enethost) RuntimeError("Can't update a remote server.");
    Ref<TTerminal> keep(this); // a callback may let go of this terminal
    SendPhysics();
    UpdatePhysics();
    while (!pending_.empty() && enethost) {
        const ENetEvent event = *pending_.front();
        pending_.pop_front();
        HandleEvent(event);
    }
    ENetEvent event;
    while (enethost && enet_host_service(enethost, &event, 0) > 0)
        HandleEvent(event);
    if (enethost) enet_host_flush(enethost);
}

void TTerminal::HandleEvent(const ENetEvent& event) {
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
        Connected(event.peer);
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        Disconnected(event.peer);
        break;
    case ENET_EVENT_TYPE_RECEIVE: {
        ENetPacket* p = event.packet;
        incomgingbandwidth += int(p->dataLength);
        if (p->dataLength > 0) {
            TPacket payload(p->data + 1, p->dataLength - 1);
            const int message = p->data[0];
            enet_packet_destroy(p);
            Received(event.peer, message, payload);
        } else {
            enet_packet_destroy(p);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace vantor
