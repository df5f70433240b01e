#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "leaderboard/ServerRig.h"
#include "leaderboard/server/PostgresLeaderboardStore.h"

namespace ringshot::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Relays loopback connections to the database. Armed, it passes the next request on, gives the database
// a moment to run (and commit) it, and cuts the connection before the answer comes back: a network
// failure after a commit, as the client sees it.
class CuttingProxy {
public:
    explicit CuttingProxy(int target) : target_(target) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "the proxy cannot listen";
            return;
        }
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~CuttingProxy() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        if (acceptor_.joinable()) acceptor_.join();
        for (auto& relay : relays_) relay.join();
        ::close(listener_);
    }
    int port() const { return port_; }
    void cutAfterNextRequest() { armed_ = true; }

private:
    void acceptLoop() {
        for (;;) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0 || stopping_) {
                if (client >= 0) ::close(client);
                return;
            }
            relays_.emplace_back([this, client] { relay(client); });
        }
    }
    void relay(int client) {
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(target_));
        if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            std::vector<char> buffer(64 * 1024);
            pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            while (!stopping_ && ::poll(fds, 2, 50) >= 0) {
                if (fds[0].revents != 0) {
                    const ssize_t bytes = ::read(client, buffer.data(), buffer.size());
                    if (bytes <= 0 ||
                        ::write(server, buffer.data(), static_cast<std::size_t>(bytes)) != bytes)
                        break;
                    if (armed_.exchange(false)) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(300));
                        break;
                    }
                }
                if (fds[1].revents != 0) {
                    const ssize_t bytes = ::read(server, buffer.data(), buffer.size());
                    if (bytes <= 0 ||
                        ::write(client, buffer.data(), static_cast<std::size_t>(bytes)) != bytes)
                        break;
                }
            }
        }
        ::close(server);
        ::close(client);
    }

    int target_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> armed_{false};
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::vector<std::thread> relays_;  // only the acceptor adds to it, joined after the acceptor
};

class PostgresStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        cluster = ServerRig::postgres(error);
        if (!cluster) {
            if (std::getenv("RINGSHOT_REQUIRE_POSTGRES")) FAIL() << error;
            GTEST_SKIP() << error;
        }
        setenv("PGPASSWORD", cluster->password().c_str(), 1);
        name = "pgstore_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        conninfo = cluster->createDatabase(name, error);
        ASSERT_FALSE(conninfo.empty()) << error;
    }
    void TearDown() override {
        std::string error;
        if (cluster && !conninfo.empty()) cluster->dropDatabase(name, error);
    }
    // A connection of its own, beside the store's pool.
    PGconn* other() {
        PGconn* connection = PQconnectdb(conninfo.c_str());
        EXPECT_EQ(PQstatus(connection), CONNECTION_OK) << PQerrorMessage(connection);
        return connection;
    }
    static void exec(PGconn* connection, const char* sql) {
        PGresult* result = PQexec(connection, sql);
        EXPECT_TRUE(PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK)
            << sql << ": " << PQerrorMessage(connection);
        PQclear(result);
    }

    PostgresCluster* cluster = nullptr;
    std::string name;
    std::string conninfo;
};

// A table another session holds locked fails the requests that need it within the bound, and a request
// waiting for a connection the locked ones hold fails within its own bound, instead of both stalling.
TEST_F(PostgresStoreTest, LockedTableFailsWithinTheBound) {
    PostgresLeaderboardStore store(conninfo, 1, {milliseconds(600), milliseconds(200)});
    const auto user = store.createUser("Ann", "hash", 0);
    PGconn* locker = other();
    exec(locker, "BEGIN; LOCK TABLE entries IN ACCESS EXCLUSIVE MODE");

    const auto started = steady_clock::now();
    std::thread blocked(
        [&] { EXPECT_THROW(store.writeEntry("MAINSCORE", user, 5, {}, false, 1), LeaderboardStoreError); });
    std::this_thread::sleep_for(milliseconds(50));
    // The pool's only connection is stuck on the lock: this one waits for a connection, not the lock.
    EXPECT_THROW(store.findUser(user), LeaderboardStoreError);
    blocked.join();
    EXPECT_LT(steady_clock::now() - started, milliseconds(1500));

    exec(locker, "ROLLBACK");
    PQfinish(locker);
    EXPECT_TRUE(store.writeEntry("MAINSCORE", user, 5, {}, false, 1));
}

// The database server dropping every pooled connection (as a restart does) costs no failed call.
TEST_F(PostgresStoreTest, DroppedConnectionsCostNoFailedCall) {
    PostgresLeaderboardStore store(conninfo, 3);
    const auto user = store.createUser("Ann", "hash", 0);
    PGconn* admin = other();
    for (int round = 0; round < 3; ++round) {
        const std::string terminate =
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + name +
            "' AND pid <> pg_backend_pid()";
        exec(admin, terminate.c_str());
        std::this_thread::sleep_for(milliseconds(100));
        for (int call = 0; call < 4; ++call) {
            EXPECT_NO_THROW(store.writeEntry("MAINSCORE", user, round * 10 + call, {}, false, 1)) << round;
            EXPECT_NO_THROW(store.readPage(PageQuery{"MAINSCORE", PageStart::centeredOnViewer, user, 1, 5}))
                << round;
            EXPECT_TRUE(store.findUser(user).has_value()) << round;
        }
    }
    PQfinish(admin);
    EXPECT_EQ(store.readPage(PageQuery{"MAINSCORE"}).entries.at(0).score, 23);
}

// A connection cut after the database committed a write but before its answer arrived: the retry
// finds the write done instead of doing it again (a second device row) or calling it refused.
TEST_F(PostgresStoreTest, RetryAfterALostAnswerDoesNotRepeatTheWrite) {
    CuttingProxy proxy(cluster->port());
    const std::string proxied = conninfo + " host=127.0.0.1 port=" + std::to_string(proxy.port());
    PostgresLeaderboardStore store(proxied, 1);
    // Every statement prepared on the one connection first, so the cut request is the one that writes.
    const auto ann = store.createUser("Ann", "first", 0);
    ASSERT_TRUE(store.writeEntry("MAINSCORE", ann, 1, {}, false, 1));

    proxy.cutAfterNextRequest();
    const auto bob = store.createUser("Bob", "second", 0);
    proxy.cutAfterNextRequest();
    EXPECT_TRUE(store.writeEntry("MAINSCORE", ann, 7, {}, false, 2));

    PGconn* direct = other();
    PGresult* rows = PQexec(direct, "SELECT id FROM users WHERE token_hash = 'second'");
    ASSERT_EQ(PQntuples(rows), 1);
    EXPECT_EQ(std::stoull(PQgetvalue(rows, 0, 0)), bob);
    PQclear(rows);
    PQfinish(direct);
    EXPECT_EQ(store.readPage(PageQuery{"MAINSCORE"}).entries.at(0).score, 7);
}

}  // namespace
}  // namespace ringshot::test
