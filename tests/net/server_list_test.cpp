// The game-server list against Python's http.server on 127.0.0.1: the request
// lines, failures, replies too large and a server that never answers.
#include "support/test_support.h"
#include "vantor.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace vantor;
using namespace vantor::test;

namespace {

// Serves by path: /ok an empty reply, /busy a reply line, /fail status 500,
// /list a server list, /lines 10,000 lines, /wide one line of 1 MB, /silent
// never answers. Each request line goes to requests.log.
const char kListServer[] = R"PY(
import http.server, sys, time
log = open(sys.argv[1], "a")
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        log.write(self.requestline + "\n"); log.flush()
        path = self.path.split("?")[0]
        if path == "/silent":
            time.sleep(60)
            return
        if path == "/fail":
            self.send_response(500); self.end_headers(); return
        body = {"/ok": "", "/busy": "taken\n",
                "/list": "127.0.0.1|7777|Ann's game\n\n  10.1.2.3|80|x  \nlocalhost|6000|named\n"
                         "name.invalid|5|y\nbad_name!|5|y\n"
                         "127.0.0.1|0|z\n127.0.0.1|65536|z\n127.0.0.1|abc|z\nnothing\n",
                "/lines": "127.0.0.1|1000|n\n" * 10000,
                "/wide": "127.0.0.1|1000|" + "w" * 1000000 + "\n127.0.0.1|2000|after\n"}[path]
        self.send_response(200); self.end_headers(); self.wfile.write(body.encode())
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

// One list server for the suite; each test reads the requests it made.
class ServerList : public ::testing::Test {
  protected:
    // Forks a python3 child whose stdout is the port file, so the port the script prints lands
    // there; the child exits with 127 if freopen or exec fails. The parent polls the file every 25
    // ms, up to 400 times, until it reads a nonzero port. If none comes, port stays 0 and the
    // check in SetUp fails every test.
    static void SetUpTestSuite() {
        dir = new TempDir();
        const std::string script = dir->Write("list.py", kListServer);
        const std::string portFile = dir->str() + "/port", log = dir->str() + "/requests.log";
        pid = fork();
        if (pid == 0) {
            if (!freopen(portFile.c_str(), "w", stdout)) _exit(127);
            execlp("python3", "python3", script.c_str(), log.c_str(), nullptr);
            _exit(127);
        }
        for (int i = 0; i < 400 && port == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            std::ifstream in(portFile);
            in >> port;
        }
    }
    // SIGTERM ends the child, and waitpid reaps it before the folder that holds its log is
    // deleted.
    static void TearDownTestSuite() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        delete dir;
    }
    void SetUp() override {
        LogEnabled = 0;
        ASSERT_GT(port, 0);
        base = "http://127.0.0.1:" + std::to_string(port);
        // The settings are global, so they are saved here and restored in TearDown. A total
        // timeout of 1000 bounds the waits on /silent.
        saved = ServerListSettings();
        ServerListSettings().totaltimeout = 1000;
        // Log lines already present belong to earlier tests, and Requests drops this many.
        seen = AllRequests().size();
        server = TServer::Create(0);
        ASSERT_TRUE(server);
    }
    void TearDown() override {
        server = nullptr;
        ServerListSettings() = saved;
    }
    static std::vector<std::string> AllRequests() {
        std::vector<std::string> lines;
        std::ifstream in(dir->str() + "/requests.log");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The request lines of this test.
    std::vector<std::string> Requests() const {
        std::vector<std::string> lines = AllRequests();
        // min guards against a log shorter than the count taken in SetUp.
        lines.erase(lines.begin(), lines.begin() + long(std::min(seen, lines.size())));
        return lines;
    }

    static inline TempDir* dir = nullptr;
    static inline pid_t pid = -1;
    static inline int port = 0;
    std::size_t seen = 0;
    std::string base;
    TServerListSettings saved;
    Ref<TServer> server;
};

// Publish is given an http:: address and keeps it verbatim in url, and Refresh and Remove reuse
// it. Names are percent-encoded, so & is %26, = is %3D, ' is %27 and a space is %20. servername
// joins the server's port and name with a bar.
TEST_F(ServerList, PublishSendsTheEncodedNamesAndTheRefreshAndRemoveFollow) {
    ASSERT_EQ(
        server->Publish("Ann's game", "x&y=z", "http::127.0.0.1:" + std::to_string(port) + "/ok"),
        1);
    EXPECT_EQ(server->url, "http::127.0.0.1:" + std::to_string(port) + "/ok");
    EXPECT_EQ(server->Refresh(), 1);
    EXPECT_EQ(server->Remove(), 1);
    EXPECT_EQ(Requests(), (std::vector<std::string>{
                              "GET /ok?action=addserver&gamename=x%26y%3Dz&servername=" +
                                  std::to_string(server->port) + "|Ann%27s%20game HTTP/1.1",
                              "GET /ok?action=refreshserver HTTP/1.1",
                              "GET /ok?action=removeserver HTTP/1.1"}));
}

// A reply line, status 500, a timeout and an ftp address each give 0 and leave url empty.
TEST_F(ServerList, AReplyLineOrAFailedRequestIsNoPublication) {
    EXPECT_EQ(server->Publish("a", "b", base + "/busy"), 0);
    EXPECT_EQ(server->Publish("a", "b", base + "/fail"), 0);
    EXPECT_EQ(server->Publish("a", "b", base + "/silent"), 0);
    EXPECT_EQ(server->Publish("a", "b", "ftp://127.0.0.1:" + std::to_string(port) + "/ok"), 0);
    EXPECT_TRUE(server->url.empty());
}

TEST_F(ServerList, QueryEncodesTheGameResolvesNamesAndKeepsOnlyWellFormedLines) {
    const auto servers = TServer::Query("a b&c", base + "/list");
    EXPECT_EQ(Requests(), (std::vector<std::string>{
                              "GET /list?action=listservers&gamename=a%20b%26c HTTP/1.1"}));
    // Host names resolve; one that does not, or is not a host name, is skipped.
    EXPECT_EQ(servers, (std::vector<std::string>{"16777343|127.0.0.1|7777|Ann's game",
                                                 "50462986|10.1.2.3|80|x",
                                                 "16777343|localhost|6000|named"}));
}

// The 10,000 lines of /lines yield only 1000 servers. A failing or silent list, or no address at
// all, yields none.
TEST_F(ServerList, HugeRepliesAreCutAndSilenceTimesOut) {
    const auto many = TServer::Query("g", base + "/lines");
    EXPECT_EQ(many.size(), 1000u);
    const auto wide = TServer::Query("g", base + "/wide");
    EXPECT_TRUE(wide.empty()); // the wide line is skipped; the reply is cut before the next
    EXPECT_TRUE(TServer::Query("g", base + "/silent").empty());
    EXPECT_TRUE(TServer::Query("g", base + "/fail").empty());
    EXPECT_TRUE(TServer::Query("g").empty()); // no list built in
}

} // namespace
