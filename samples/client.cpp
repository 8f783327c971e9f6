// A client: joins the server on 127.0.0.1 under the name given, shows the
// server's crates in a window as they move, greets the others and shows the
// chat. It prints the chat and a crate's position once a second.
// Usage: sample_client name [port [seconds]]; Escape (or the seconds) end it.

#include "common/net_crate.h"
#include "common/sample_window.h"
#include "vantor.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

using namespace vantor;

namespace {

// main sets these from the command line before RunGuarded starts the sample. gSeconds of 0 or less
// means run until Escape.
std::string gName = "player";
int gPort = sample::kNetPort;
int gSeconds = 0;
std::deque<std::string> gChat;

// Prints and flushes at once, so a piped reader sees each line as it happens. It keeps only the
// last eight lines for the window, dropping the oldest first.
void Show(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    gChat.push_back(line);
    if (gChat.size() > 8) gChat.pop_front();
}

// The client calls this for each message it receives. It returns 0 in every case.
int OnMessage(TClient* client, int message, TPacket* packet) {
    // A join answer is shown only when client->joined is set, so a refused join prints nothing.
    if (message == NETMSG_JOINANSWER && client->joined) {
        Show("joined as " + client->name);
        client->Say("hello from " + client->name);
    }
    if (message == NETMSG_CHAT) {
        // Sender is read before text; the line is shown only if neither read failed.
        const std::string sender = packet->ReadLine(), text = packet->ReadLine();
        if (!packet->Failed()) Show("chat " + sender + ": " + text);
    }
    if (message == NETMSG_PLAYERJOINED) {
        const std::string name = packet->ReadLine();
        Show("arrived " + name);
        // Skips its own name so the client never welcomes itself.
        if (name != client->name) client->Say("welcome " + name + " from " + client->name);
    }
    if (message == NETMSG_DISCONNECT) Show("server gone");
    return 0;
}

// The crates the server described, painted orange; the first, or null.
TEntity* PaintCrates(TClient* client) {
    TEntity* first = nullptr;
    // Before the connection is made there is no server, and null comes back.
    if (!client->server) return first;
    // Null slots are skipped. The loop repaints every frame, so crates that arrive later are
    // coloured too.
    for (TEntity* e : client->server->networkentities) {
        if (!e) continue;
        e->SetColor({0.95f, 0.55f, 0.1f, 1}, 1);
        if (!first) first = e;
    }
    return first;
}

void BuildScene(TCamera* camera) {
    CameraClearColor(camera, {0.35f, 0.5f, 0.75f, 1});
    PositionEntity(camera, {0, 5, -12});
    RotateEntity(camera, {18, 0, 0});
    TDirectionalLight* sun = CreateDirectionalLight();
    RotateEntity(sun, {55, 35, 0});
    AmbientLight({0.35f, 0.35f, 0.35f});
    TMesh* floor = CreateCube();
    ScaleEntity(floor, {30, 1, 30});
    PositionEntity(floor, {0, -0.5f, 0});
    EntityColor(floor, {0.5f, 0.5f, 0.5f, 1});
}

int Sample() {
    sample::TSampleView view;
    if (!sample::OpenSampleWindow("Vantor sample: client " + gName, &view)) return 1;
    if (!sample::RegisterCrateModel()) return 1;
    BuildScene(view.camera);
    Ref<TClient> client = TClient::Create(0);
    if (!client) return 1;
    client->allowedmodels = {sample::kCrateModel};
    client->SetName(gName);
    client->callback = OnMessage;
    client->Connect(0, gPort);

    const int start = Millisecs();
    int nextReport = start + 1000;
    // With gSeconds 5 the loop stops once 5000 ms have passed since start.
    while (!KeyHit(KEY_ESCAPE) && (gSeconds <= 0 || Millisecs() - start < gSeconds * 1000)) {
        client->Update();
        TEntity* crate = PaintCrates(client);
        if (Millisecs() >= nextReport) {
            if (crate) {
                const TVec3 p = EntityPosition(crate, 1);
                std::printf("crate at %.2f %.2f %.2f\n", p.x, p.y, p.z);
                std::fflush(stdout);
            }
            // The next report counts from now, not from the last deadline, so a slow frame delays
            // later reports instead of bunching them.
            nextReport = Millisecs() + 1000;
        }
        // DrawFrame is used rather than RenderFrame, so the chat text lands between lighting and
        // Flip. Flip and the clock then follow by hand.
        sample::DrawFrame(view);
        SetColorf(1, 1, 1, 1);
        int y = 10;
        for (const std::string& line : gChat) {
            DrawText(line, 10, y);
            // With at most eight lines at 18 pixels each, the text stays between y 10 and 136.
            y += 18;
        }
        Flip();
        UpdateAppTime();
    }
    if (client->server) client->Disconnect(0);
    std::printf("client done\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) gName = argv[1];
    if (argc > 2) gPort = std::atoi(argv[2]);
    if (argc > 3) gSeconds = std::atoi(argv[3]);
    return RunGuarded(Sample);
}
