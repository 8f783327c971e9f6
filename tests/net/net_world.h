#pragma once
// A headless world with a server and clients joined to it on loopback, and
// a model file in the abstract index that every side can load.

#include "assets/gmf_fixture.h"
#include "net/network_part.h"
#include "raw_peer.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace vantor::test {

// Lines printed through the engine's standard output while it is installed.
class TPrintCapture : public TTextLineWriter {
  public:
    TPrintCapture() : old_(SetStandardOutput(std::unique_ptr<TTextLineWriter>(this))) {}
    ~TPrintCapture() override = default;
    // Puts the old stream back (which deletes this capture).
    static void Stop(std::unique_ptr<TTextLineWriter>& old) { SetStandardOutput(std::move(old)); }
    void WriteLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
    std::unique_ptr<TTextLineWriter> old_;
};

class NetWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        LogEnabled = 0;
        InitializeEngine();
        world = CreateWorld();
        ASSERT_NE(world, nullptr);
        ASSERT_TRUE(SaveGMF(SmallGmfModel(), dir.str() + "/crate.gmf"));
        ASSERT_TRUE(CreateBoxShape(1, 1, 1)->Save(dir.str() + "/crate.phy"));
        RegisterAbstractPath(dir.str());
        server = TServer::Create(0);
        ASSERT_TRUE(server);
    }
    void TearDown() override {
        clients.clear();
        server = nullptr;
        FreeWorld(world);
        ClearAbstractPaths();
    }
    TClient* Joined(const std::string& name, TClientCallback callback = nullptr) {
        Ref<TClient> c = TClient::Create(0);
        c->SetName(name);
        c->callback = std::move(callback);
        c->Connect(0, server->port);
        clients.push_back(c);
        EXPECT_TRUE(Pump([&] { return c->joined == 1; }));
        return c;
    }
    bool Pump(const std::function<bool()>& done) {
        std::vector<TTerminal*> all{server.get()};
        for (auto& c : clients)
            all.push_back(c.get());
        return PumpUntil(all, done);
    }
    // The entity the client knows by the server's id, or null.
    static TEntity* Known(TClient* c, int id) {
        if (!c->server || id < 0 || std::size_t(id) >= c->server->networkentities.size())
            return nullptr;
        return c->server->networkentities[std::size_t(id)];
    }
    static int Live(const TTerminal& t) {
        return int(std::count_if(t.networkentities.begin(), t.networkentities.end(),
                                 [](TEntity* e) { return e != nullptr; }));
    }

    TempDir dir;
    TWorld* world = nullptr;
    Ref<TServer> server;
    std::vector<Ref<TClient>> clients;
};

} // namespace vantor::test
