// Snapshots on loopback: a server moves 100 entities and sends 30 snapshots
// a second to 32 clients for 10 s (VANTOR_NET_BENCH_SECONDS to change). The
// engine's server and clients run beside raw ENet hosts sending the same
// bytes at the same rate, in the same program: each server in a child
// process, its 32 clients sharing the benchmark's thread.
// Each side reports the server's CPU per second of run (its benchmark time),
// the bytes it sent per second, and the mean and 99th-percentile latency
// from a snapshot's send to its application on a client; the ratios
// engine / raw ENet follow the runs.

#include "headless_engine.h"
#include "ratio_reporter.h"
#include "vantor.h"

#include <enet/enet.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

using namespace vantor;

namespace {

// kClients is how many peers both servers wait for before settling; kRate is the raw server's send
// rate, one snapshot per 1/30 s, and goes into each snapshot it builds.
constexpr int kClients = 32, kEntities = 100, kRate = 30;
// The clients make their copies of the entities before the run starts.
constexpr double kSettleSeconds = 3;

// Unset gives 10; a set value goes through atoi and is raised to at least 1, so "0" or a
// non-number also gives 1.
int Seconds() {
    const char* s = std::getenv("VANTOR_NET_BENCH_SECONDS");
    return s ? std::max(1, std::atoi(s)) : 10;
}

// CPU time of the calling thread only; the servers call it in their own child process, so the
// clients' work never counts.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Steady-clock wall time; send times taken in the server process are subtracted from receive times
// taken here.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct TResult {
    double serverCpuPerSecond = 0, bytesPerSecond = 0, meanLatency = 0, p99Latency = 0;
};

// latencies is taken by value because it is sorted here. The p99 is the element at index
// size*99/100, capped at the last: 1000 samples give index 990, 50 give 49. With no samples both
// latencies stay 0.
TResult Summarise(double serverCpu, double bytes, double seconds, std::vector<double> latencies) {
    TResult r;
    r.serverCpuPerSecond = serverCpu / seconds;
    r.bytesPerSecond = bytes / seconds;
    if (!latencies.empty()) {
        r.meanLatency =
            std::accumulate(latencies.begin(), latencies.end(), 0.0) / double(latencies.size());
        std::sort(latencies.begin(), latencies.end());
        r.p99Latency = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    }
    return r;
}

// One map for the process: Report stores each run under "engine" or "raw", a later run replacing
// an earlier one, and main reads it after all runs.
std::map<std::string, TResult>& Results() {
    static std::map<std::string, TResult> results;
    return results;
}

void Report(benchmark::State& state, const std::string& name, const TResult& r) {
    // With UseManualTime this value becomes the benchmark's reported time, so its column shows
    // server CPU per second of run, not wall time.
    state.SetIterationTime(r.serverCpuPerSecond);
    state.counters["bytes_per_s"] = r.bytesPerSecond;
    state.counters["latency_mean_ms"] = 1000 * r.meanLatency;
    state.counters["latency_p99_ms"] = 1000 * r.p99Latency;
    Results()[name] = r;
}

// Entities on a circle, a little further every frame.
void MoveEntities(const std::vector<TController*>& entities, double t) {
    for (std::size_t i = 0; i < entities.size(); ++i) {
        // Each entity sits 0.06 rad further round than the one before and 0.01 higher: at t = 0,
        // entity 10 has angle 0.6 and lands near (8.25, 1.1, 5.65).
        const float a = float(t) + 0.06f * float(i);
        entities[i]->SetPositionf(10 * std::cos(a), 1 + 0.01f * float(i), 10 * std::sin(a), 1);
        entities[i]->FindPart<TNetworkPart>()->networkmatrixreset = 1;
    }
}

// The server runs in a child process of its own, so that the 32 clients
// sharing this thread neither slow its sends nor count in its CPU time. It
// reports its port through a pipe, then its CPU seconds, bytes sent and the
// send time of every snapshot sequence.
struct TServerRun {
    // cpu is server-thread CPU seconds in the measured window and bytes what the server sent in
    // it; sent maps each snapshot sequence to its send time.
    double cpu = 0, bytes = 0;
    std::map<int, double> sent;
};

class TServerProcess {
  public:
    // loop(reportPort, run) runs the server for Seconds() and fills run.
    template <class Loop> explicit TServerProcess(Loop loop) {
        int fds[2];
        // If the pipe cannot be made, nothing is forked: port stays 0 and pid_ stays -1.
        if (pipe(fds) != 0) return;
        // Set before the fork, so child and parent hold the same path; it is named by the parent's
        // pid.
        file_ = std::filesystem::temp_directory_path() /
                ("vantor-net-bench-" + std::to_string(getpid()));
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            TServerRun run;
            // The port goes through the pipe as soon as the server has one, long before the loop
            // ends.
            loop([&](int port) { (void)!write(fds[1], &port, sizeof port); }, run);
            std::ofstream out(file_);
            out.precision(17);
            out << run.cpu << " " << run.bytes << "\n";
            for (const auto& [sequence, time] : run.sent)
                out << sequence << " " << time << "\n";
            out.close();
            // _exit ends the child without running atexit handlers or static destructors and
            // without returning into the benchmark library.
            _exit(0);
        }
        close(fds[1]);
        // Blocks until the child writes its port; if the child exits first, the read comes back
        // short and port becomes 0.
        if (read(fds[0], &port, sizeof port) != sizeof port) port = 0;
        close(fds[0]);
    }
    // Waits for the server and reads what it reported.
    TServerRun Finish() {
        TServerRun run;
        // Waiting for the child first means the file is complete before it is read.
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        std::ifstream in(file_);
        in >> run.cpu >> run.bytes;
        // The lines after the first are sequence and time pairs; the loop stops at the first
        // failed read, including end of file.
        for (int sequence; in >> sequence;)
            in >> run.sent[sequence];
        std::filesystem::remove(file_);
        return run;
    }
    int port = 0;

  private:
    pid_t pid_ = -1;
    std::filesystem::path file_;
};

void EngineServer(const std::function<void(int)>& reportPort, TServerRun& run) {
    TWorld* world = CreateWorld();
    Ref<TServer> server = TServer::Create(0);
    std::vector<TController*> entities;
    for (int i = 0; i < kEntities; ++i) {
        entities.push_back(CreateController(1.8f, 0.4f));
        server->SyncEntity(entities.back());
    }
    reportPort(server->port);
    // Until every client joined and made its copies, then for the run.
    for (int i = 0; i < 20000 && int(server->clients.size()) < kClients; ++i) {
        server->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const double settle = Now(); Now() - settle < kSettleSeconds;) {
        server->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Traffic from joining and settling is subtracted at the end, leaving only the measured
    // window's bytes.
    const int bytesBefore = server->outgoingbandwidth;
    const double start = Now(), cpuStart = ThreadSeconds();
    while (Now() - start < Seconds()) {
        MoveEntities(entities, Now() - start);
        // A change in lastsendtime across one Update marks a sent snapshot; its time is keyed by
        // physicssenditerator, the number clients read back as physicsreceiveiterator.
        const int last = server->lastsendtime;
        server->Update();
        if (server->lastsendtime != last) run.sent[server->physicssenditerator] = Now();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run.cpu = ThreadSeconds() - cpuStart;
    run.bytes = double(server->outgoingbandwidth - bytesBefore);
    server = nullptr;
    FreeWorld(world);
}

void BM_EngineSnapshots(benchmark::State& state) {
    bench::StartEngine();
    for (auto _ : state) {
        TServerProcess process(EngineServer);
        // A world per client, as each client process would have.
        std::vector<TWorld*> worlds;
        std::vector<Ref<TClient>> clients;
        for (int i = 0; i < kClients; ++i) {
            worlds.push_back(CreateWorld());
            clients.push_back(TClient::Create(0));
            clients.back()->SetName("c" + std::to_string(i));
            clients.back()->Connect(0, process.port);
        }
        std::vector<std::pair<int, double>> applied; // sequence, time
        std::vector<int> last(kClients, 0);
        const double start = Now();
        // Seconds() + kSettleSeconds + 5 covers the server's settle and run, with 5 s to spare for
        // joining and the last deliveries.
        while (Now() - start < Seconds() + kSettleSeconds + 5) {
            for (int i = 0; i < kClients; ++i) {
                TClient* c = clients[std::size_t(i)];
                SetWorld(worlds[std::size_t(i)]);
                c->Update();
                const int sequence = c->server ? c->server->physicsreceiveiterator : 0;
                // Only a change of the received sequence counts, stamped with the time now; each
                // pass adds at most one entry per client, so sequences skipped between passes get
                // none.
                if (sequence != last[std::size_t(i)]) applied.push_back({sequence, Now()});
                last[std::size_t(i)] = sequence;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const TServerRun run = process.Finish();
        for (int i = 0; i < kClients; ++i) {
            SetWorld(worlds[std::size_t(i)]);
            clients[std::size_t(i)] = nullptr;
            FreeWorld(worlds[std::size_t(i)]);
        }
        std::vector<double> latencies;
        for (const auto& [sequence, time] : applied)
            if (run.sent.count(sequence)) latencies.push_back(time - run.sent.at(sequence));
        Report(state, "engine", Summarise(run.cpu, run.bytes, Seconds(), latencies));
    }
}

// The same snapshot bytes through ENet alone: one host broadcasting, 32 hosts
// receiving and reading the sequence.
void RawServer(const std::function<void(int)>& reportPort, TServerRun& run) {
    ENetAddress any{};
    any.host = ENET_HOST_ANY;
    ENetHost* server = enet_host_create(&any, 64, 8, 0, 0);
    reportPort(server->address.port);
    ENetEvent event;
    for (int i = 0; i < 20000 && server->connectedPeers < kClients; ++i) {
        // Events are drained and ignored; servicing is what lets ENet accept connections and keep
        // peers alive.
        while (enet_host_service(server, &event, 0) > 0) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const double settle = Now(); Now() - settle < kSettleSeconds;) {
        while (enet_host_service(server, &event, 0) > 0) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int sequence = 0;
    double lastSend = 0;
    const double start = Now(), cpuStart = ThreadSeconds();
    while (Now() - start < Seconds()) {
        if (Now() - lastSend >= 1.0 / kRate) {
            lastSend = Now();
            TPacket snapshot;
            TSnapshot s{++sequence, kRate, {}};
            for (int i = 0; i < kEntities; ++i)
                s.records.push_back({i, 1, {float(i), 1, 2}, {0, float(i), 0}});
            // The message-type byte goes first; the clients skip that one byte before
            // ReadSnapshot.
            snapshot.WriteByte(NETMSG_PHYSICS);
            WriteSnapshot(snapshot, s);
            ENetPacket* p =
                enet_packet_create(snapshot.Data(), snapshot.Size(), ENET_PACKET_FLAG_UNSEQUENCED);
            // Counts payload bytes times connected peers: 32 peers and a 1000-byte snapshot add
            // 32000.
            run.bytes += double(snapshot.Size() * server->connectedPeers);
            enet_host_broadcast(server, 2, p);
            run.sent[sequence] = Now();
        }
        while (enet_host_service(server, &event, 0) > 0) {
        }
        // Sends the queued broadcast now instead of at the next service call.
        enet_host_flush(server);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run.cpu = ThreadSeconds() - cpuStart;
    enet_host_destroy(server);
}

void BM_RawEnetSnapshots(benchmark::State& state) {
    enet_initialize();
    for (auto _ : state) {
        TServerProcess process(RawServer);
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = enet_uint16(process.port);
        std::vector<ENetHost*> clients;
        for (int i = 0; i < kClients; ++i) {
            clients.push_back(enet_host_create(nullptr, 1, 8, 0, 0));
            enet_host_connect(clients.back(), &address, 8, 0);
        }
        std::vector<std::pair<int, double>> applied;
        ENetEvent event;
        const double start = Now();
        while (Now() - start < Seconds() + kSettleSeconds + 5) {
            for (ENetHost* c : clients)
                while (enet_host_service(c, &event, 0) > 0) {
                    // Connect and disconnect events carry no packet, so only receive events are
                    // read and destroyed.
                    if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
                    TPacket payload(event.packet->data + 1, event.packet->dataLength - 1);
                    // Every snapshot a client decodes counts, stamped with the time it was read.
                    if (auto s = ReadSnapshot(payload)) applied.push_back({s->sequence, Now()});
                    enet_packet_destroy(event.packet);
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const TServerRun run = process.Finish();
        for (ENetHost* c : clients)
            enet_host_destroy(c);
        std::vector<double> latencies;
        for (const auto& [sequence, time] : applied)
            if (run.sent.count(sequence)) latencies.push_back(time - run.sent.at(sequence));
        Report(state, "raw", Summarise(run.cpu, run.bytes, Seconds(), latencies));
    }
}

// One iteration is a whole multi-second run; UseManualTime makes the reported time the value given
// to SetIterationTime, and these settings add the suffixes main's names carry.
BENCHMARK(BM_EngineSnapshots)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawEnetSnapshots)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // RunWithRatios prints the ratio of the two reported times; the lines below add the other
    // three measures, and only when both runs reported.
    const int status =
        vantor_bench::RunWithRatios(argc, argv,
                                    {{"BM_EngineSnapshots/iterations:1/manual_time",
                                      "BM_RawEnetSnapshots/iterations:1/manual_time"}});
    const auto& r = Results();
    if (r.count("engine") && r.count("raw")) {
        const TResult &e = r.at("engine"), &raw = r.at("raw");
        std::printf("server CPU per second: engine %.2f ms, raw ENet %.2f ms, ratio %.2f\n",
                    1000 * e.serverCpuPerSecond, 1000 * raw.serverCpuPerSecond,
                    e.serverCpuPerSecond / raw.serverCpuPerSecond);
        std::printf("bytes per second: engine %.0f, raw ENet %.0f, ratio %.2f\n", e.bytesPerSecond,
                    raw.bytesPerSecond, e.bytesPerSecond / raw.bytesPerSecond);
        std::printf("latency mean: engine %.2f ms, raw ENet %.2f ms, ratio %.2f\n",
                    1000 * e.meanLatency, 1000 * raw.meanLatency, e.meanLatency / raw.meanLatency);
        std::printf("latency p99: engine %.2f ms, raw ENet %.2f ms, ratio %.2f\n",
                    1000 * e.p99Latency, 1000 * raw.p99Latency, e.p99Latency / raw.p99Latency);
    }
    return status;
}
