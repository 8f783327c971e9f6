// A dedicated server: headless (no window, GL context or sound device), a
// world with a floor and crates that are tossed up now and then and fall
// back, synced to every client that joins. It prints the players who join
// and leave, their chat, and a crate's position once a second.
// Usage: sample_server [port [seconds]]; without seconds it runs until
// SIGTERM or SIGINT, which end it cleanly.

#include "common/net_crate.h"
#include "vantor.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace vantor;

namespace {

volatile std::sig_atomic_t gStop = 0;
int gPort = sample::kNetPort;
int gSeconds = 0;
constexpr int kCrates = 4;

int OnMessage(TServer*, TClient* client, int message, TPacket*) {
    const std::string name = client ? client->name : "?";
    if (message == NETMSG_PLAYERJOINED) std::printf("joined %s\n", name.c_str());
    if (message == NETMSG_LEAVE || message == NETMSG_DISCONNECT)
        std::printf("left %s\n", name.c_str());
    std::fflush(stdout);
    return 0;
}

// Up and spinning, each crate a little differently.
void Toss(TModel* crate, int i) {
    SetBodyVelocity(crate, {0.8f * float(i - 1), 6.0f + float(i), 0.5f});
    SetBodyOmega(crate, {1.0f + float(i), 2.0f, 0.5f * float(i)});
}

int Sample() {
    LogEnabled = 0;
    InitializeEngine();
    if (!sample::RegisterCrateModel()) return 1;
    CreateWorld();
    Ref<TServer> server = TServer::Create(gPort);
    if (!server) {
        std::fprintf(stderr, "cannot listen on port %d\n", gPort);
        return 1;
    }
    server->allowedmodels = {sample::kCrateModel};
    server->callback = OnMessage;
    std::printf("listening on %d\n", server->port);
    std::fflush(stdout);

    TBody* floor = CreateBodyBox(30, 1, 30);
    PositionEntity(floor, {0, -0.5f, 0});
    EntityType(floor, 1);
    Collisions(1, 1, 1);
    std::vector<TModel*> crates;
    for (int i = 0; i < kCrates; ++i) {
        TModel* crate = LoadModel("abstract::" + sample::kCrateModel);
        if (!crate) return 1;
        PositionEntity(crate, {-3.0f + 2.0f * float(i), 2.0f + float(i), 0});
        SetBodyMass(crate, 1);
        EntityType(crate, 1);
        server->SyncEntity(crate);
        crates.push_back(crate);
    }

    const int start = Millisecs();
    int nextToss = start + 1000, nextReport = start + 1000, toss = 0;
    while (!gStop && (gSeconds <= 0 || Millisecs() - start < gSeconds * 1000)) {
        const int now = Millisecs();
        if (now >= nextToss) {
            Toss(crates[std::size_t(toss % kCrates)], toss % kCrates);
            ++toss;
            nextToss = now + 700;
        }
        if (now >= nextReport) {
            const TVec3 p = EntityPosition(crates[0], 1);
            std::printf("crate at %.2f %.2f %.2f\n", p.x, p.y, p.z);
            std::fflush(stdout);
            nextReport = now + 1000;
        }
        UpdateWorld(AppSpeed());
        server->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        UpdateAppTime();
    }
    std::printf("server done\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) gPort = std::atoi(argv[1]);
    if (argc > 2) gSeconds = std::atoi(argv[2]);
    std::signal(SIGTERM, [](int) { gStop = 1; });
    std::signal(SIGINT, [](int) { gStop = 1; });
    return RunGuarded(Sample);
}
