/*
 * Checks how the leaderboard server behaves when its PostgreSQL database is blocked or restarted
 * underneath it. SetUp() starts a server with short time limits and registers a device, whose
 * credentials call() then adds to each request. The tests disturb the database from outside,
 * through a second libpq session or the cluster object, and watch the HTTP answers. Requests go
 * out one at a time, each answer being read before the next is sent.
 */
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "leaderboard/RawConnection.h"
#include "leaderboard/ServerRig.h"

namespace ringshot::test {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// A server process over PostgreSQL with tight database bounds, and one registered device, driven by a
// plain HTTP client on one kept-alive connection.
class PostgresOutageTest : public ::testing::Test {
protected:
    // gtest does not run the test body after a fatal failure or a skip in here, so the tests need
    // no check of their own.
    void SetUp() override {
        const std::string why =
            rig.setUp({"--connections", "2", "--statement-timeout", "0.5", "--connection-wait", "0.3",
                       "--write-rate", "0", "--read-rate", "0"});
        if (!why.empty()) {
            if (std::getenv("RINGSHOT_REQUIRE_POSTGRES")) FAIL() << why;
            GTEST_SKIP() << why;
        }
        ASSERT_TRUE(client.connect(rig.port()));
        // The credentials are still empty at this point, so the registration goes out without an
        // Authorization header.
        auto registered = call("POST", "/v1/devices", R"({"displayName":"Ann"})");
        ASSERT_TRUE(registered && registered->status == 201);
        const auto body = nlohmann::json::parse(registered->body);
        credentials = body["userId"].get<std::string>() + ":" + body["token"].get<std::string>();
        std::string error;
        // For the test's own libpq session, whose connection string has no password in it.
        setenv("PGPASSWORD", ServerRig::postgres(error)->password().c_str(), 1);
    }

    // Returns nullopt when sending fails. The 10 second read limit is far above the server's own
    // bounds, so a hanging server shows up as a missing or late answer and not as a stuck test.
    std::optional<RawConnection::Response> call(std::string_view method, std::string_view target,
                                                std::string_view body = {}) {
        const std::string headers =
            credentials.empty() ? "" : "Authorization: Bearer " + credentials + "\r\n";
        if (!client.send(RawConnection::request(method, target, body, headers))) return std::nullopt;
        return client.readResponse(std::chrono::seconds(10));
    }
    std::optional<RawConnection::Response> write(int score) {
        return call("POST", "/v1/leaderboards/MAINSCORE/entries",
                    nlohmann::json{{"score", score}, {"extraData", ""}, {"forceUpdate", true}}.dump());
    }
    std::optional<RawConnection::Response> page() {
        return call("GET", "/v1/leaderboards/MAINSCORE/entries?start=viewer&count=10");
    }

    ServerRig rig{ServerStore::postgres};
    RawConnection client;
    std::string credentials;
};

// Another session holding the entries table locked: a write and a page answer 503 within the statement
// bound (0.5 s) instead of hanging, and the same requests go through once the lock is gone.
TEST_F(PostgresOutageTest, LockedTableAnswers503WithinTheBound) {
    // Shows that writing works before the lock is taken, so a later 503 can be put down to the
    // lock.
    ASSERT_EQ(write(1)->status, 200);
    PGconn* locker = PQconnectdb(rig.storeArguments().at(1).c_str());
    ASSERT_EQ(PQstatus(locker), CONNECTION_OK) << PQerrorMessage(locker);
    // A table lock lasts only as long as its transaction, so without BEGIN there would be nothing
    // to hold it.
    PQclear(PQexec(locker, "BEGIN"));
    // This mode conflicts with every other, even the one a plain SELECT takes, so the page read is
    // blocked as well as the write.
    PGresult* locked = PQexec(locker, "LOCK TABLE entries IN ACCESS EXCLUSIVE MODE");
    ASSERT_EQ(PQresultStatus(locked), PGRES_COMMAND_OK) << PQerrorMessage(locker);
    PQclear(locked);

    for (const bool writing : {true, false}) {
        const auto started = Clock::now();
        const auto answer = writing ? write(2) : page();
        const auto took = Clock::now() - started;
        ASSERT_TRUE(answer) << "no answer while the table is locked";
        EXPECT_EQ(answer->status, 503) << answer->body;
        // The statement limit of 0.5 s and the connection wait of 0.3 s add up to 0.8 s, which
        // leaves 0.7 s to spare on a slow machine.
        EXPECT_LT(took, milliseconds(1500)) << (writing ? "write" : "page");
    }

    // Ending the transaction releases the lock. The write right after it must succeed at once, so
    // the earlier timeouts may not leave the server's connections unusable.
    PQclear(PQexec(locker, "ROLLBACK"));
    PQfinish(locker);
    EXPECT_EQ(write(3)->status, 200);
    const auto after = page();
    ASSERT_TRUE(after && after->status == 200);
    // The device is the only one registered, so its row comes first, and 3 can only be the score
    // written after the lock was gone.
    EXPECT_EQ(nlohmann::json::parse(after->body)["entries"][0]["score"], 3);
}

// A real restart of the database server (every pooled connection goes stale) costs no failed request
// after it: each stale connection is reset and its request tried again.
TEST_F(PostgresOutageTest, DatabaseRestartCostsNoFailedRequest) {
    std::string error;
    PostgresCluster* cluster = ServerRig::postgres(error);
    int score = 0;
    // Round 0 puts the connections to use before the restart, and round 1 sends twelve more
    // requests over a pool limited to two.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 4; ++i) {
            const auto written = write(++score);
            // Asserted first because the status is read through the optional on the next line.
            ASSERT_TRUE(written) << "round " << round;
            EXPECT_EQ(written->status, 200) << "round " << round << ": " << written->body;
            const auto read = page();
            ASSERT_TRUE(read) << "round " << round;
            EXPECT_EQ(read->status, 200) << "round " << round << ": " << read->body;
            const auto me = call("GET", "/v1/me");
            ASSERT_TRUE(me) << "round " << round;
            EXPECT_EQ(me->status, 200) << "round " << round << ": " << me->body;
        }
        if (round == 0) {
            ASSERT_TRUE(cluster->restart(error)) << error;
        }
    }
    const auto last = page();
    ASSERT_TRUE(last && last->status == 200);
    // The score rises with each write, four in each of two rounds, so the board must show 8; a
    // write lost after the restart would leave a lower one.
    EXPECT_EQ(nlohmann::json::parse(last->body)["entries"][0]["score"], score);
}

}  // namespace
}  // namespace ringshot::test
