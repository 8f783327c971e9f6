#pragma once
// A peer written directly on libenet that sends and expects hand-written
// bytes: the wire checked without the engine's own packet code. Every wait
// is a bounded number of rounds in which the engine terminal is serviced too.

#include "vantor.h"

#include <enet/enet.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace vantor::test {

using Bytes = std::vector<std::uint8_t>;

// Bytes of a text line as the wire carries it.
inline Bytes Line(const std::string& text) {
    Bytes b(text.begin(), text.end());
    b.push_back('\r');
    b.push_back('\n');
    return b;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class TRawPeer {
  public:
    // pump services the engine side once.
    TRawPeer(int port, std::function<void()> pump, int channels = 8);
    ~TRawPeer();
    TRawPeer(const TRawPeer&) = delete;
    TRawPeer& operator=(const TRawPeer&) = delete;

    // True once connected; false when refused or nothing came in time.
    bool Connected();
    void Send(const Bytes& bytes, int channel = 0, bool reliable = true);
    // The next packet, or nothing within the bound.
    std::optional<Bytes> Receive();
    // The next packet that starts with the id, others skipped.
    std::optional<Bytes> ReceiveMessage(int id);
    // True when the other side ended the connection within the bound.
    bool Disconnected();
    // Connects, joins under the name and takes the answer; true when accepted.
    bool Join(const std::string& name);
    // Sends a ping and true when the same bytes came back as 4.
    bool PingAnswered();

  private:
    // One round: the engine side, then this host's events.
    void Round();

    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    std::function<void()> pump_;
    std::deque<Bytes> inbox_;
    bool connected_ = false, disconnected_ = false;
};

// Services a terminal on a thread of its own, for calls of another terminal
// that wait for its answer (a graceful leave, an out-of-band ping). The
// terminal must be left alone by the test meanwhile.
class TServiceThread {
  public:
    explicit TServiceThread(TTerminal* terminal);
    ~TServiceThread();

  private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Services the terminals in turn a bounded number of rounds, until done().
bool PumpUntil(const std::vector<TTerminal*>& terminals, const std::function<bool()>& done,
               int rounds = 400);

} // namespace vantor::test
