/*
 * Drives one ENet client host against the engine's server port, so tests can send hand-written
 * bytes. Every wait repeats Round up to kRounds times. Round runs the pump for the engine side,
 * then drains this host's events into the connected and disconnected flags and a queue of
 * payloads. Receive takes from that queue, ReceiveMessage filters it by first byte, and Join and
 * PingAnswered build on both. TServiceThread updates a terminal on its own thread until destroyed,
 * and PumpUntil updates terminals in turn until done holds.
 */
#include "raw_peer.h"

#include <thread>

namespace vantor::test {

namespace {
constexpr int kRounds = 400; // of at most 2 ms each
}

TRawPeer::TRawPeer(int port, std::function<void()> pump, int channels) : pump_(std::move(pump)) {
    enet_initialize();
    // One outgoing peer with the requested channel count; zero bandwidths leave ENet unlimited.
    host_ = enet_host_create(nullptr, 1, size_t(channels), 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = enet_uint16(port);
    peer_ = enet_host_connect(host_, &address, size_t(channels), 0);
}

TRawPeer::~TRawPeer() {
    // A few rounds run before the host is destroyed, so packets already queued go out.
    for (int i = 0; i < 4; ++i)
        Round(); // let the last packets go out
    if (host_) enet_host_destroy(host_);
}

void TRawPeer::Round() {
    if (pump_) pump_();
    ENetEvent event;
    while (enet_host_service(host_, &event, 1) > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) disconnected_ = true;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            // The payload is copied out because enet_packet_destroy frees it.
            inbox_.emplace_back(event.packet->data, event.packet->data + event.packet->dataLength);
            enet_packet_destroy(event.packet);
        }
    }
}

bool TRawPeer::Connected() {
    // Stops early on a disconnect, so a refusal does not wait out the full bound.
    for (int i = 0; i < kRounds && !connected_ && !disconnected_; ++i)
        Round();
    return connected_ && !disconnected_;
}

void TRawPeer::Send(const Bytes& bytes, int channel, bool reliable) {
    ENetPacket* p =
        enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    enet_peer_send(peer_, enet_uint8(channel), p);
    // Flushed at once rather than on the next service.
    enet_host_flush(host_);
}

std::optional<Bytes> TRawPeer::Receive() {
    for (int i = 0; i < kRounds && inbox_.empty(); ++i)
        Round();
    if (inbox_.empty()) return std::nullopt;
    Bytes b = std::move(inbox_.front());
    inbox_.pop_front();
    return b;
}

std::optional<Bytes> TRawPeer::ReceiveMessage(int id) {
    // Packets with another first byte are dropped, not requeued.
    while (auto b = Receive())
        if (!b->empty() && (*b)[0] == id) return b;
    return std::nullopt;
}

bool TRawPeer::Disconnected() {
    for (int i = 0; i < kRounds && !disconnected_; ++i)
        Round();
    return disconnected_;
}

bool TRawPeer::Join(const std::string& name) {
    if (!Connected()) return false;
    Send(Bytes{0x05, 0x11, 0x00} + Line(name));
    auto answer = ReceiveMessage(0x06);
    // The byte after the id is the accepted flag, 1 for acceptance as in the messages test.
    return answer && answer->size() >= 2 && (*answer)[1] == 1;
}

bool TRawPeer::PingAnswered() {
    Send({0x03, 0x78, 0x56, 0x34, 0x12}, 0, false);
    auto answer = ReceiveMessage(0x04);
    return answer && *answer == Bytes{0x04, 0x78, 0x56, 0x34, 0x12};
}

TServiceThread::TServiceThread(TTerminal* terminal)
    : thread_([this, terminal] {
          while (!stop_) {
              terminal->Update();
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
      }) {}

TServiceThread::~TServiceThread() {
    stop_ = true;
    thread_.join();
}

bool PumpUntil(const std::vector<TTerminal*>& terminals, const std::function<bool()>& done,
               int rounds) {
    // done is checked after each round of updates, and once more after the last round.
    for (int i = 0; i < rounds; ++i) {
        for (TTerminal* t : terminals)
            t->Update();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

} // namespace vantor::test
