/*
 * Puts a leaderboard server process over a database of its own and makes player stores that talk
 * to it over HTTP. setUp() must come first: it fixes the extra arguments, the database and the
 * port, which restarts and players then reuse. PostgreSQL rigs share one cluster per test program
 * but each create their own database in it.
 */
#include "leaderboard/ServerRig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

#include "platform/store/DeviceCredentials.h"
#include "platform/store/HttpStoreBackend.h"

namespace ringshot::test {
namespace {

// Holds the cluster for the whole program; GoogleTest owns the object and calls TearDown() after
// the last test.
class PostgresEnvironment : public ::testing::Environment {
public:
    void TearDown() override { cluster.stop(); }
    PostgresCluster cluster;
    bool tried = false;
    std::string error;
};

// Registered during static initialization, since GoogleTest wants its environments before
// RUN_ALL_TESTS().
PostgresEnvironment* const postgresEnvironment =
    static_cast<PostgresEnvironment*>(::testing::AddGlobalTestEnvironment(new PostgresEnvironment));

}  // namespace

PostgresCluster* ServerRig::postgres(std::string& error) {
    // A failed start is remembered as well, so later rigs get the first error back without another
    // attempt.
    if (!postgresEnvironment->tried) {
        postgresEnvironment->tried = true;
        postgresEnvironment->cluster.start(postgresEnvironment->error);
    }
    error = postgresEnvironment->error;
    return postgresEnvironment->cluster.running() ? &postgresEnvironment->cluster : nullptr;
}

std::vector<std::string> ServerRig::storeArguments() const {
    if (store_ == ServerStore::sqlite) return {"--sqlite", (folder_.path() / "server.sqlite").string()};
    return {"--postgres", conninfo_};
}

std::vector<std::string> ServerRig::arguments(int port) const {
    std::vector<std::string> argv{RINGSHOT_LEADERBOARD_BINARY, "--port", std::to_string(port)};
    const auto store = storeArguments();
    argv.insert(argv.end(), store.begin(), store.end());
    argv.insert(argv.end(), extra_.begin(), extra_.end());
    return argv;
}

std::string ServerRig::setUp(std::vector<std::string> extraArguments) {
    extra_ = std::move(extraArguments);
    if (store_ == ServerStore::postgres) {
        std::string error;
        PostgresCluster* cluster = postgres(error);
        if (!cluster) return error;
        static std::atomic<int> databases{0};
        // The process id keeps test programs running side by side apart, the counter the rigs
        // within one: "board_4711_1", then "board_4711_2".
        const std::string name = "board_" + std::to_string(getpid()) + "_" + std::to_string(++databases);
        database_ = name;
        conninfo_ = cluster->createDatabase(name, error);
        if (conninfo_.empty()) return "cannot create a test database: " + error;
        environment_ = {{"PGPASSWORD", cluster->password()}};
    }
    std::string error;
    server_.logTo(logFile());
    // Port 0 lets the system choose a free port, which start() reads from the server's output.
    if (!server_.start(arguments(0), environment_, error)) {
        return "the leaderboard server did not start: " + error + "\n" + log();
    }
    port_ = server_.port();
    return {};
}

std::string ServerRig::log() const {
    std::ifstream file(logFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Makes up to 50 attempts with 100 ms after each failure, so about five seconds of pauses plus the
// time the starts take. error may hold an earlier attempt's message even on success.
bool ServerRig::restartServer(std::string& error) {
    // The old port may take a moment to be free for listening again.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (server_.start(arguments(port_), environment_, error)) return true;
        usleep(100 * 1000);
    }
    return false;
}

// Counts up a folder per player (device1, device2) and remembers it with the name for
// reopenLastPlayer().
std::unique_ptr<StoreService> ServerRig::player(const std::string& displayName) {
    lastDevice_ = folder_.path() / ("device" + std::to_string(++devices_));
    lastName_ = displayName;
    return reopenLastPlayer();
}

// Builds a new backend on the last player's credentials path and name, with the limits as they are
// now. It needs an earlier player() call.
std::unique_ptr<StoreService> ServerRig::reopenLastPlayer() {
    HttpStoreBackend::Options options;
    options.url = url();
    options.credentialsFile = lastDevice_ / DeviceCredentials::kFileName;
    options.displayName = lastName_;
    options.limits = limits;
    std::string error;
    auto backend = HttpStoreBackend::create(options, error);
    EXPECT_TRUE(backend) << error;
    return std::make_unique<StoreService>(std::move(backend));
}

}  // namespace ringshot::test
