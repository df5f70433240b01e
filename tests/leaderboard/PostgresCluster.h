#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ringshot::test {

// A throw-away PostgreSQL server for the tests: initdb into a temporary folder, serving on a free
// loopback port only, with a random password (SCRAM) for its one role. PostgreSQL refuses to run as
// root, so under root it runs as "nobody". Stopped and removed by stop() or the destructor.
class PostgresCluster {
public:
    ~PostgresCluster() { stop(); }

    // The folder holding pg_ctl and initdb: $PATH first, then the Debian layout /usr/lib/postgresql/N/bin.
    static std::optional<std::filesystem::path> findBinaries();

    bool start(std::string& error);
    void stop();
    // pg_ctl restart (fast: every client is disconnected), on the same port; returns once it accepts
    // connections again.
    bool restart(std::string& error);
    bool running() const { return running_; }

    // A fresh, empty database; its libpq conninfo (no password: that goes in PGPASSWORD).
    std::string createDatabase(const std::string& name, std::string& error);
    // Drops it even while clients are connected (they are disconnected).
    bool dropDatabase(const std::string& name, std::string& error);
    const std::string& password() const { return password_; }
    int port() const { return port_; }

private:
    // Runs the statement, its "%s" replaced by the quoted name, on the maintenance database.
    bool onDatabase(const char* statement, const std::string& name, std::string& error);

    std::filesystem::path binaries_;
    std::filesystem::path folder_;
    std::string password_;
    std::vector<std::string> prefix_;  // runuser, when started as root
    int port_ = 0;
    bool running_ = false;
};

}  // namespace ringshot::test
