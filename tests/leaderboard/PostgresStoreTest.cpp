#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "leaderboard/PostgresLeaderboardStore.h"
#include "leaderboard/ServerRig.h"

namespace ringshot::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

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

}  // namespace
}  // namespace ringshot::test
