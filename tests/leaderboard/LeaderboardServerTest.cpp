/*
 * Runs the leaderboard server program and talks to it over HTTP, in two ways: through the store
 * service a game would use, and through raw requests that can carry wrong credentials or broken
 * bodies. The parameterised tests run once on SQLite and once on Postgres, and each has to call
 * start() before anything else, since that creates the rig with the server. The tests at the end
 * need no parameter: they use SQLite directly, one to delete its files and one to look at how the
 * program exits.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "leaderboard/RawConnection.h"
#include "leaderboard/ServerRig.h"
#include "leaderboard/wire/DeviceToken.h"
#include "platform/store/DeviceCredentials.h"
#include "platform/store/StoreBackendContract.h"

namespace ringshot::test {
namespace {

using HttpRigs = ::testing::Types<HttpSqliteRig, HttpPostgresRig>;
// Runs the shared store contract once per rig, so the online backend is held to the same
// expectations as any other backend that instantiates the suite.
INSTANTIATE_TYPED_TEST_SUITE_P(Online, StoreBackendContract, HttpRigs);

// A device as an attacker would drive the API: raw requests, no store service in between.
struct RawDevice {
    // Kept as the text the server sends. Joined to the token by a colon it forms the credentials,
    // "id:token".
    std::string id;
    std::string token;
};

class LeaderboardServerTest : public ::testing::TestWithParam<ServerStore> {
protected:
    // The default bursts for registrations and reads are far above what a test uses, so those
    // limits stay out of the way. A test that passes its own list replaces all of these values,
    // not just the ones it names.
    void start(std::vector<std::string> arguments = {"--registration-burst", "1000", "--write-burst", "20",
                                                     "--read-burst", "1000"}) {
        rig = std::make_unique<ServerRig>(GetParam());
        const std::string why = rig->setUp(std::move(arguments));
        // setUp reports trouble as text, and empty text means the server is ready. SQLite needs no
        // database server, so trouble there is always a failure. For Postgres it is a skip, unless
        // RINGSHOT_REQUIRE_POSTGRES is set to whatever value; a run that must cover Postgres then
        // fails visibly.
        if (!why.empty()) {
            if (GetParam() == ServerStore::sqlite || std::getenv("RINGSHOT_REQUIRE_POSTGRES")) FAIL() << why;
            GTEST_SKIP() << why;
        }
    }
    // One request on a fresh connection, with the device's credentials if given.
    std::optional<RawConnection::Response> call(std::string_view method, std::string_view target,
                                                const std::string& body = {},
                                                const std::string& credentials = {}) {
        RawConnection connection;
        if (!connection.connect(rig->port())) return std::nullopt;
        const std::string headers =
            credentials.empty() ? "" : "Authorization: Bearer " + credentials + "\r\n";
        if (!connection.send(RawConnection::request(method, target, body, headers))) return std::nullopt;
        return connection.readResponse();
    }
    // Registration needs no credentials, as it is what hands them out. Without a reply the device
    // has an empty ID and token. The ID is read as a JSON string; a number there would make get
    // throw.
    RawDevice registerRaw(const std::string& name) {
        auto reply = call("POST", "/v1/devices", nlohmann::json{{"displayName", name}}.dump());
        EXPECT_TRUE(reply);
        if (!reply) return {};
        EXPECT_EQ(reply->status, 201) << reply->body;
        auto body = nlohmann::json::parse(reply->body);
        return {body["userId"].get<std::string>(), body["token"].get<std::string>()};
    }
    // The credentials are the plain "id:token" text, to which call adds the Bearer header. The
    // extra data is sent as given, and the server expects Base64 there, so a caller with raw bytes
    // has to encode them first.
    std::optional<RawConnection::Response> writeRaw(const std::string& credentials, std::int64_t score,
                                                    const std::string& extra = "") {
        return call("POST", "/v1/leaderboards/MAINSCORE/entries",
                    nlohmann::json{{"score", score}, {"extraData", extra}, {"forceUpdate", true}}.dump(),
                    credentials);
    }
    std::optional<RawConnection::Response> topRaw(const std::string& credentials) {
        return call("GET", "/v1/leaderboards/MAINSCORE/entries?start=top&count=10", {}, credentials);
    }

    // Null until start() has run. GoogleTest builds a new fixture for every test, so no server or
    // board is carried over from one test to the next.
    std::unique_ptr<ServerRig> rig;
};

INSTANTIATE_TEST_SUITE_P(Stores, LeaderboardServerTest,
                         ::testing::Values(ServerStore::sqlite, ServerStore::postgres), [](const auto& info) {
                             return info.param == ServerStore::sqlite ? "Sqlite" : "Postgres";
                         });

TEST_P(LeaderboardServerTest, AWriteUnderAnotherUsersIdIsRejected) {
    start();
    const RawDevice victim = registerRaw("Victim");
    const RawDevice attacker = registerRaw("Mallory");
    // An honest write comes first for two reasons: it proves that credentials in this form work,
    // so the refusals below are due to their content, and it leaves an entry that a forged write
    // could damage.
    auto honest = writeRaw(victim.id + ":" + victim.token, 100);
    ASSERT_TRUE(honest);
    ASSERT_EQ(honest->status, 200) << honest->body;

    // The rows without a remark of their own have an empty secret, no colon at all, and a genuine
    // secret under the user ID 0.
    const std::string forgeries[] = {
        victim.id + ":" + attacker.token,                   // the attacker's own secret under the victim's ID
        victim.id + ":" + DeviceToken::generate(),          // a guessed secret
        victim.id + ":" + DeviceToken::hash(victim.token),  // what a leaked database row would hold
        victim.id + ":",
        victim.id,
        "0:" + attacker.token,
    };
    for (const std::string& credentials : forgeries) {
        SCOPED_TRACE(credentials);
        auto forged = writeRaw(credentials, 999999);
        ASSERT_TRUE(forged);
        EXPECT_EQ(forged->status, 401) << forged->body;
        EXPECT_NE(forged->body.find("not accepted"), std::string::npos) << forged->body;
    }
    // No Authorization header at all, which gets the same 401 as a wrong one.
    auto anonymous = call("POST", "/v1/leaderboards/MAINSCORE/entries", R"({"score":5})");
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(anonymous->status, 401);

    auto top = topRaw(attacker.id + ":" + attacker.token);
    ASSERT_TRUE(top);
    auto entries = nlohmann::json::parse(top->body)["entries"];
    // A single entry also shows that no refused write was stored under the other device's own ID.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["userId"], victim.id);
    EXPECT_EQ(entries[0]["score"], 100) << "the victim's entry is untouched";
}

TEST_P(LeaderboardServerTest, NoAnswerCarriesASecretOrItsHash) {
    start();
    const RawDevice ann = registerRaw("Ann");
    const RawDevice ben = registerRaw("Ben");
    ASSERT_EQ(writeRaw(ann.id + ":" + ann.token, 10)->status, 200);
    ASSERT_EQ(writeRaw(ben.id + ":" + ben.token, 20)->status, 200);
    const std::string asBen = ben.id + ":" + ben.token;
    std::vector<std::string> bodies;
    bodies.push_back(topRaw(asBen)->body);
    bodies.push_back(call("GET", "/v1/me", {}, asBen)->body);
    bodies.push_back(call("GET", "/v1/leaderboards/MAINSCORE/entries?start=viewer", {}, asBen)->body);
    // All bodies were requested by Ben, so this looks for the reader's own secret as well as for
    // another player's. The word "token" is barred too, which would catch such a field whatever
    // its value.
    for (const std::string& body : bodies) {
        for (const RawDevice& device : {ann, ben}) {
            EXPECT_EQ(body.find(device.token), std::string::npos) << body;
            EXPECT_EQ(body.find(DeviceToken::hash(device.token)), std::string::npos) << body;
        }
        EXPECT_EQ(body.find("token"), std::string::npos) << body;
    }
    if (GetParam() == ServerStore::sqlite) {
        // The server keeps only the hash: the secret itself is nowhere in its database (nor its log).
        std::string bytes;
        // In WAL mode SQLite keeps recent commits in the -wal file until a checkpoint, so the main
        // file alone might not show what was stored. A file that cannot be opened adds no bytes.
        for (const char* suffix : {"", "-wal"}) {
            std::ifstream file(rig->folder() / (std::string("server.sqlite") + suffix), std::ios::binary);
            bytes.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        EXPECT_EQ(bytes.find(ann.token), std::string::npos);
        // The counterpart to the line above: finding the hash proves that the right bytes were
        // read. Without it, an empty buffer would pass as free of the token.
        EXPECT_NE(bytes.find(DeviceToken::hash(ann.token)), std::string::npos);
    }
}

TEST_P(LeaderboardServerTest, RequestsFailWhileTheServerIsDownAndSucceedOnceItIsBack) {
    start();
    auto service = rig->player("Ann");
    const StoreUser ann = await(*service, service->getLoggedInUser()).data;
    ASSERT_NE(ann.id, 0u);
    ASSERT_TRUE(
        await(*service, service->writeEntry(kBoard, 120, rankingExtraData("Ann", 120, 9.0f), true)).data);

    // The service object is kept across the stop and the restart, so the later calls show that it
    // recovers by itself, without being created anew.
    rig->stopServer();
    auto written = await(*service, service->writeEntry(kBoard, 150, {}, true));
    EXPECT_TRUE(written.isError);
    EXPECT_FALSE(written.data);
    EXPECT_NE(written.error.message.find("cannot reach"), std::string::npos) << written.error.message;
    auto list = await(*service, service->getEntries(kBoard, 10, LeaderboardFilterType::none,
                                                    LeaderboardStartAt::centeredOnViewerOrTop));
    EXPECT_TRUE(list.isError);
    // The user was fetched before the stop, yet asking again fails: the answer comes from the
    // server, not from a remembered value.
    EXPECT_TRUE(await(*service, service->getLoggedInUser()).isError);

    std::string error;
    ASSERT_TRUE(rig->restartServer(error)) << error;
    written = await(*service, service->writeEntry(kBoard, 150, {}, true));
    EXPECT_FALSE(written.isError) << written.error.message;
    EXPECT_TRUE(written.data);
    list = await(*service, service->getEntries(kBoard, 10, LeaderboardFilterType::none,
                                               LeaderboardStartAt::centeredOnViewerOrTop));
    ASSERT_FALSE(list.isError) << list.error.message;
    // One entry, with the same user ID and the new score: the registration outlived the restart,
    // and the second write replaced the 120 instead of adding a row.
    ASSERT_EQ(list.data.size(), 1u);
    EXPECT_EQ(list.data[0].user.id, ann.id) << "the device is still the same player";
    EXPECT_EQ(list.data[0].score, 150);
}

TEST_P(LeaderboardServerTest, WritesAreRateLimitedPerUser) {
    // Three writes may come at once, then one more becomes available every 500 ms. The
    // registration burst is repeated because this list replaces the defaults of start().
    start({"--write-rate", "2", "--write-burst", "3", "--registration-burst", "1000"});
    auto ann = rig->player("Ann");
    for (int i = 1; i <= 3; ++i) {
        auto written = await(*ann, ann->writeEntry(kBoard, i, {}, true));
        ASSERT_FALSE(written.isError) << "write " << i << ": " << written.error.message;
    }
    auto limited = await(*ann, ann->writeEntry(kBoard, 4, {}, true));
    ASSERT_TRUE(limited.isError);
    EXPECT_NE(limited.error.message.find("too many leaderboard writes"), std::string::npos)
        << limited.error.message;

    // Another player is not held back by Ann's limit, and the answer says when to retry.
    const RawDevice ben = registerRaw("Ben");
    const std::string asBen = ben.id + ":" + ben.token;
    // The scores are 0, 1 and 2, so 2 is the last one accepted for Ben; the 9 that follows is over
    // his burst of three.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(writeRaw(asBen, i)->status, 200);
    auto refused = writeRaw(asBen, 9);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429);
    // At two writes a second the wait is at most half a second, but the header holds whole seconds
    // and the server rounds up to 1, so a client that obeys it does not return too early.
    EXPECT_NE(refused->head.find("\r\nRetry-After: 1\r\n"), std::string::npos) << refused->head;

    // 600 ms at two a second refill 1.2 writes, enough for the one that follows.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    auto later = await(*ann, ann->writeEntry(kBoard, 5, {}, true));
    EXPECT_FALSE(later.isError) << later.error.message;
    const StoreUser me = await(*ann, ann->getLoggedInUser()).data;
    auto list =
        await(*ann, ann->getEntries(kBoard, 10, LeaderboardFilterType::none, LeaderboardStartAt::top));
    ASSERT_EQ(list.data.size(), 2u);
    for (const auto& entry : list.data.entries) {
        // Ann's last accepted score is 5 and Ben's is 2. Her refused 4 and his refused 9 must not
        // show up.
        const std::int64_t expected = entry.user.id == me.id ? 5 : 2;
        EXPECT_EQ(entry.score, expected) << "a refused write leaves nothing behind";
    }
}

TEST_P(LeaderboardServerTest, MalformedAndOversizedRequestsGetAClearError) {
    start();
    const RawDevice ann = registerRaw("Ann");
    const std::string auth = ann.id + ":" + ann.token;
    struct Case {
        const char* name;
        std::string body;
        int status;
        const char* says;
    };
    // The oversized body is well-formed in every other way: it is valid JSON, and 20000 letters A
    // are valid Base64, as 20000 is a multiple of four. Only its size can cause the refusal, and
    // 413 sets it apart from the 400 given for bad content.
    const Case cases[] = {
        {"not JSON", "{score:", 400, "not a JSON object"},
        {"score as text", R"({"score":"12"})", 400, "score must be an integer"},
        {"fractional score", R"({"score":1.5})", 400, "score must be an integer"},
        {"extra data not Base64", R"({"score":1,"extraData":"***"})", 400, "not Base64"},
        {"force flag not boolean", R"({"score":1,"forceUpdate":1})", 400, "forceUpdate"},
        {"body past the server's limit", R"({"score":1,"extraData":")" + std::string(20000, 'A') + "\"}", 413,
         "larger than the server accepts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = call("POST", "/v1/leaderboards/MAINSCORE/entries", c.body, auth);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status);
        EXPECT_NE(reply->body.find(c.says), std::string::npos) << reply->body;
    }
    auto longName = call("POST", "/v1/devices", nlohmann::json{{"displayName", std::string(33, 'x')}}.dump());
    ASSERT_TRUE(longName);
    EXPECT_EQ(longName->status, 400);
    EXPECT_NE(longName->body.find("longer than 32 characters"), std::string::npos) << longName->body;
    // The credentials are valid, so the 404 is about the board and not about the caller.
    auto unknown = call("GET", "/v1/leaderboards/OTHER/entries", {}, auth);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    auto badStart = call("GET", "/v1/leaderboards/MAINSCORE/entries?start=bottom", {}, auth);
    EXPECT_EQ(badStart->status, 400);
    // A page size beyond the limit is refused, not quietly cut down to the largest page.
    auto hugePage = call("GET", "/v1/leaderboards/MAINSCORE/entries?count=5000", {}, auth);
    EXPECT_EQ(hugePage->status, 400);
}

TEST(LeaderboardServerProcess, ADeviceTheServerNoLongerKnowsRegistersAgain) {
    ServerRig rig(ServerStore::sqlite);
    ASSERT_EQ(rig.setUp(), "");
    auto service = rig.player("Ann");
    const std::uint64_t before = await(*service, service->getLoggedInUser()).data.id;
    ASSERT_NE(before, 0u);
    rig.stopServer();
    // The side files have to go along with the database, because a -wal left behind belongs to the
    // deleted file and not to the new one. Removing a file that does not exist is no error, so it
    // does not matter which of them a stopped server leaves.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(rig.folder() / (std::string("server.sqlite") + suffix));
    std::string error;
    ASSERT_TRUE(rig.restartServer(error)) << error;
    // The refused write registers the device again and goes through, all in the one request.
    auto written = await(*service, service->writeEntry(kBoard, 10, {}, true));
    ASSERT_FALSE(written.isError) << written.error.message;
    EXPECT_TRUE(written.data);
    const StoreUser now = await(*service, service->getLoggedInUser()).data;
    EXPECT_EQ(now.displayName, "Ann");
    // Not compared with the earlier ID: a new, empty database may well hand out the same number
    // again.
    EXPECT_NE(now.id, 0u);
    auto page = await(*service,
                      service->getEntries(kBoard, 10, LeaderboardFilterType::none, LeaderboardStartAt::top));
    ASSERT_EQ(page.data.size(), 1u);
    // The entry belongs to the newly registered user, so the retried write used the new
    // credentials.
    EXPECT_EQ(page.data[0].user.id, now.id);
}

TEST(LeaderboardServerProcess, RefusesPlainHttpOnAnythingButLoopback) {
    ScratchFolder folder;
    std::string output;
    // Port 0 lets the system choose a free port, so a port in use cannot be what ends the program.
    // The exit code together with the option named in the output shows that it stopped over the
    // lack of TLS.
    const int code = ServerProcess::run({RINGSHOT_LEADERBOARD_BINARY, "--listen", "0.0.0.0", "--port", "0",
                                         "--sqlite", (folder.path() / "db.sqlite").string()},
                                        {}, output);
    EXPECT_EQ(code, 2);
    EXPECT_NE(output.find("--tls-cert"), std::string::npos) << output;
}

}  // namespace
}  // namespace ringshot::test
