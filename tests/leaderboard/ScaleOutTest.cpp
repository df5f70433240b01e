// Several servers on one PostgreSQL database, and servers behind a trusted proxy.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "leaderboard/RawConnection.h"
#include "leaderboard/ServerRig.h"

namespace ringshot::test {
namespace {

std::optional<RawConnection::Response> exchange(int port, const std::string& request,
                                                const std::string& source = "127.0.0.1") {
    RawConnection connection;
    if (!connection.connect(port, source) || !connection.send(request)) return std::nullopt;
    return connection.readResponse();
}

int statusOf(const std::optional<RawConnection::Response>& reply) {
    return reply ? reply->status : 0;
}

std::string registration(const std::string& name) {
    return RawConnection::request("POST", "/v1/devices", nlohmann::json{{"displayName", name}}.dump());
}

std::string write(const std::string& authorization, int score) {
    return RawConnection::request(
        "POST", "/v1/leaderboards/MAINSCORE/entries",
        nlohmann::json{{"score", score}, {"extraData", ""}, {"forceUpdate", false}}.dump(), authorization);
}

// Two ringshot-leaderboard processes over one database, each with half of every limit.
class TwoServersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Writes and registrations barely refill: what a client gets is its burst over both servers.
        arguments = {"--servers",           "2",     "--write-burst",        "4",
                     "--write-rate",        "0.001", "--registration-burst", "4",
                     "--registration-rate", "0.001", "--read-burst",         "1000"};
        const std::string why = first.setUp(arguments);
        if (!why.empty()) {
            if (std::getenv("RINGSHOT_REQUIRE_POSTGRES")) FAIL() << why;
            GTEST_SKIP() << why;
        }
        ASSERT_TRUE(startSecond()) << error;
    }

    bool startSecond() {
        std::vector<std::string> argv{RINGSHOT_LEADERBOARD_BINARY, "--port", "0"};
        for (const auto& list : {first.storeArguments(), arguments})
            argv.insert(argv.end(), list.begin(), list.end());
        second.logTo(first.folder() / "second.log");
        return second.start(argv, first.environment(), error);
    }

    int port(int server) const { return server % 2 == 0 ? first.port() : second.port(); }

    // "Authorization: Bearer id:token" of a device registered through a server, or empty.
    std::string registerThrough(int server, const std::string& name, const std::string& source) {
        auto reply = exchange(port(server), registration(name), source);
        if (statusOf(reply) != 201) return {};
        const auto body = nlohmann::json::parse(reply->body);
        return "Authorization: Bearer " + body["userId"].get<std::string>() + ":" +
               body["token"].get<std::string>() + "\r\n";
    }

    std::string page(int server, const std::string& authorization) {
        auto reply =
            exchange(port(server),
                     RawConnection::request("GET", "/v1/leaderboards/MAINSCORE/entries?start=top&count=50",
                                            {}, authorization));
        EXPECT_EQ(statusOf(reply), 200);
        return reply ? reply->body : std::string();
    }

    std::string publicPage(int server) {
        auto reply = exchange(port(server),
                              RawConnection::request("GET", "/v1/leaderboards/MAINSCORE/public?count=100"));
        EXPECT_EQ(statusOf(reply), 200);
        return reply ? reply->body : std::string();
    }

    ServerRig first{ServerStore::postgres};
    ServerProcess second;
    std::vector<std::string> arguments;
    std::string error;
};

TEST_F(TwoServersTest, WritesThroughBothMakeOneBoardAndTheLimitsHoldAcrossBoth) {
    // A network's registrations, alternating between the servers: four in all, then both refuse.
    std::vector<std::string> players;
    for (int i = 0; i < 4; ++i) {
        players.push_back(registerThrough(i, "Player" + std::to_string(i), "127.0.7.1"));
        ASSERT_FALSE(players.back().empty()) << "registration " << i;
    }
    EXPECT_EQ(statusOf(exchange(port(0), registration("Extra"), "127.0.7.2")), 429);
    EXPECT_EQ(statusOf(exchange(port(1), registration("Extra"), "127.0.7.3")), 429);

    // One player's writes, alternating: four in all, then both refuse.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(statusOf(exchange(port(i), write(players[0], 100 + i))), 200) << "write " << i;
    }
    EXPECT_EQ(statusOf(exchange(port(0), write(players[0], 200))), 429);
    EXPECT_EQ(statusOf(exchange(port(1), write(players[0], 200))), 429);
    // The others are not held up by that player, on either server.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(statusOf(exchange(port(i), write(players[i], 10 * i))), 200);

    const std::string fromFirst = page(0, players[1]);
    EXPECT_EQ(fromFirst, page(1, players[1]));
    const auto board = nlohmann::json::parse(fromFirst);
    ASSERT_EQ(board["total"], 4);
    EXPECT_EQ(board["entries"][0]["displayName"], "Player0");
    EXPECT_EQ(board["entries"][0]["score"], 103);
    EXPECT_EQ(board["entries"][3]["displayName"], "Player1");
    EXPECT_EQ(publicPage(0), publicPage(1));
    auto around = exchange(
        port(1), RawConnection::request("GET", "/v1/leaderboards/MAINSCORE/public?name=Player2&count=1"));
    ASSERT_EQ(statusOf(around), 200);
    EXPECT_EQ(nlohmann::json::parse(around->body)["entries"][0]["rank"], 3);  // 103, 30, then its 20

    // A server that restarts serves the board as it is now, writes made meanwhile included.
    second.stop();
    EXPECT_EQ(statusOf(exchange(port(0), write(players[1], 500))), 200);
    ASSERT_TRUE(startSecond()) << error;
    EXPECT_EQ(page(1, players[2]), page(0, players[2]));
    EXPECT_EQ(nlohmann::json::parse(publicPage(1))["entries"][0]["displayName"], "Player1");
}

// A server behind a proxy on 127.0.0.1: the proxy's X-Forwarded-For names the client.
class TrustedProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = rig.setUp({"--trusted-proxy", "127.0.0.1", "--read-burst", "3", "--read-rate",
                                           "0.001", "--max-connections-per-address", "2"});
        ASSERT_TRUE(why.empty()) << why;
    }

    int health(const std::string& forwardedFor, const std::string& source = "127.0.0.1") {
        const std::string header = forwardedFor.empty() ? "" : "X-Forwarded-For: " + forwardedFor + "\r\n";
        return statusOf(exchange(rig.port(), RawConnection::request("GET", "/healthz", {}, header), source));
    }

    ServerRig rig{ServerStore::sqlite};
};

TEST_F(TrustedProxyTest, LimitsHoldPerForwardedClientAndOnlyTheProxyIsServed) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(health("198.51.100.1"), 200);
    EXPECT_EQ(health("198.51.100.1"), 429);
    // Another client through the same proxy has an allowance of its own...
    EXPECT_EQ(health("198.51.100.2"), 200);
    // ...and a flooding client cannot take one by naming someone else before itself.
    EXPECT_EQ(health("203.0.113.9, 198.51.100.1"), 429);

    // A chunked body's trailer cannot name another client: only the header the proxy wrote counts.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(health("198.51.100.4"), 200);
    EXPECT_EQ(
        statusOf(exchange(rig.port(),
                          "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: 198.51.100.4\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n0\r\nX-Forwarded-For: 198.51.100.5\r\n\r\n")),
        429);

    // The proxy carries many clients' connections: the cap per address does not apply to it.
    std::vector<RawConnection> held(4);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(held[i].connect(rig.port()));
        ASSERT_TRUE(held[i].send(RawConnection::request(
            "GET", "/healthz", {}, "X-Forwarded-For: 198.51.100." + std::to_string(10 + i) + "\r\n")));
        auto reply = held[i].readResponse();
        EXPECT_EQ(statusOf(reply), 200) << "connection " << i;
    }

    // Anyone but the proxy gets no plain HTTP at all, whatever it claims.
    RawConnection direct;
    ASSERT_TRUE(direct.connect(rig.port(), "127.0.0.2"));
    direct.send(RawConnection::request("GET", "/healthz", {}, "X-Forwarded-For: 198.51.100.3\r\n"));
    EXPECT_FALSE(direct.readResponse(std::chrono::seconds(2)));
}

}  // namespace
}  // namespace ringshot::test
