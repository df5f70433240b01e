#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "leaderboard/PostgresCluster.h"
#include "leaderboard/ServerProcess.h"
#include "platform/store/HttpClient.h"
#include "platform/store/StoreService.h"
#include "platform/store/StoreTestSupport.h"

namespace ringshot::test {

enum class ServerStore { sqlite, postgres };

// A real ringshot-leaderboard process on a loopback port over a fresh database (an SQLite file, or a
// new database in the shared test PostgreSQL), and players: store services with the online backend,
// each in a data folder of its own, as separate devices.
class ServerRig {
public:
    explicit ServerRig(ServerStore store) : store_(store) {}

    // Empty when the server runs; otherwise why not (PostgreSQL missing on this machine, or a failure).
    std::string setUp(std::vector<std::string> extraArguments = {});
    std::unique_ptr<StoreService> player(const std::string& displayName);
    std::unique_ptr<StoreService> reopenLastPlayer();

    void stopServer() { server_.stop(); }
    void freezeServer() { server_.freeze(); }
    void thawServer() { server_.thaw(); }
    // The limits of the players made from now on.
    HttpClient::Limits limits;
    ServerProcess& process() { return server_; }
    // The server's standard error, kept in the rig's folder.
    std::filesystem::path logFile() const { return folder_.path() / "server.log"; }
    std::string log() const;
    // Starts the server again on the same port over the same database.
    bool restartServer(std::string& error);

    int port() const { return port_; }
    // What names the rig's database to ringshot-leaderboard, and the environment it needs.
    std::vector<std::string> storeArguments() const;
    const ServerProcess::Environment& environment() const { return environment_; }
    const std::string& databaseName() const { return database_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::filesystem::path& folder() const { return folder_.path(); }
    const std::filesystem::path& lastDevice() const { return lastDevice_; }

    // The shared cluster, started on first use and stopped when the test program ends.
    static PostgresCluster* postgres(std::string& error);

private:
    std::vector<std::string> arguments(int port) const;

    ServerStore store_;
    ScratchFolder folder_{"leaderboard-server"};
    ServerProcess server_;
    ServerProcess::Environment environment_;
    std::vector<std::string> extra_;
    std::string conninfo_;
    std::string database_;
    int port_ = 0;
    int devices_ = 0;
    std::filesystem::path lastDevice_;
    std::string lastName_;
};

class HttpSqliteRig : public ServerRig {
public:
    HttpSqliteRig() : ServerRig(ServerStore::sqlite) {}
    std::string setUp() {
        return ServerRig::setUp(
            {"--registration-burst", "1000", "--write-burst", "20", "--read-burst", "1000"});
    }
};

class HttpPostgresRig : public ServerRig {
public:
    HttpPostgresRig() : ServerRig(ServerStore::postgres) {}
    std::string setUp() {
        return ServerRig::setUp(
            {"--registration-burst", "1000", "--write-burst", "20", "--read-burst", "1000"});
    }
};

}  // namespace ringshot::test
