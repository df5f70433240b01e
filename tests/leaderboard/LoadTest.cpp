/*
 * Runs a real leaderboard server under heavy concurrent use, once per store, and checks both what
 * it answers and how fast. One test gives each player a thread that writes a score and reads it
 * back through the client service, then compares the final board with what was written. The other
 * enlarges the stored board while the server is down, restarts it, floods it over raw HTTP
 * connections and times a cheap request meanwhile. Worker threads gather their results in shared
 * variables declared in the test body, so they must be joined before those variables are read
 * without a lock or go out of scope.
 */
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "leaderboard/RawConnection.h"
#include "leaderboard/ServerRig.h"
#include "leaderboard/service/SqliteConnection.h"
#include "platform/store/StoreTestSupport.h"

namespace ringshot::test {
namespace {

// The final check reads the board as one page of 100 entries and expects no next page, so a value
// above 100 needs that check to page through the board.
constexpr int kPlayers = 100;
constexpr int kRounds = 50;  // each round: one write, then one read of the page around the player
// Far above what a run takes (seconds), so only a real stall fails it; sanitizer builds run slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr auto kBound = std::chrono::seconds(120);
#else
constexpr auto kBound = std::chrono::seconds(60);
#endif
// What a profile request may wait while the flood runs. Serialised readers made it wait 0.5-1 s; the
// sanitizers alone make every request several times slower, so their build allows three times as much.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kProfileBoundMs = 150.0;
#else
constexpr double kProfileBoundMs = 50.0;
#endif

// Every test body runs once for each ServerStore value. FAIL and GTEST_SKIP inside start() only
// return from start(), so a test has to look at the outcome itself before it uses the rig.
class LoadTest : public ::testing::TestWithParam<ServerStore> {
protected:
    // A server with every limit off; the test skipped where PostgreSQL is missing (unless required).
    void start(ServerRig& rig) {
        const std::string why = rig.setUp({"--write-rate", "0", "--registration-rate", "0", "--read-rate",
                                           "0", "--max-connections-per-address", "1000"});
        if (!why.empty()) {
            // SQLite needs no outside server, so a setup problem there is a real failure. For
            // PostgreSQL it counts as one only when the variable is set, whatever its value.
            if (GetParam() == ServerStore::sqlite || std::getenv("RINGSHOT_REQUIRE_POSTGRES")) FAIL() << why;
            GTEST_SKIP() << why;
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Stores, LoadTest, ::testing::Values(ServerStore::sqlite, ServerStore::postgres),
                         [](const auto& info) {
                             // This becomes the suffix of the test name, which gtest requires to
                             // be unique and made of plain identifier characters.
                             return info.param == ServerStore::sqlite ? "Sqlite" : "Postgres";
                         });

// Every player raises their score each round (so each write must be taken) and reads their own row
// back at once; in the end the board holds each player exactly once with their last score.
TEST_P(LoadTest, HundredPlayersWritingAndReadingLoseAndDuplicateNothing) {
    ServerRig rig(GetParam());
    start(rig);
    // Without this the test would carry on with a rig that never started, since start() cannot end
    // its caller.
    if (IsSkipped() || HasFatalFailure()) return;
    // Both vectors are complete before the first thread starts and do not change afterwards, so
    // the threads read them without the mutex.
    std::vector<std::unique_ptr<StoreService>> players;
    std::vector<StoreUser> users;
    for (int p = 0; p < kPlayers; ++p) {
        players.push_back(rig.player("Player" + std::to_string(p)));
        auto user = await(*players.back(), players.back()->getLoggedInUser());
        ASSERT_FALSE(user.isError) << user.error.message;
        users.push_back(user.data);
    }

    // Guards latencies and problems; the failure count is atomic and needs no lock.
    std::mutex mutex;
    std::vector<double> latencies;  // milliseconds, every request
    std::atomic<int> failures{0};
    std::vector<std::string> problems;
    // Called from the player threads. Every failure is counted, but only the first ten texts are
    // kept, so a broken server does not pile up thousands of messages.
    const auto note = [&](std::string text) {
        ++failures;
        std::lock_guard lock(mutex);
        if (problems.size() < 10) problems.push_back(std::move(text));
    };
    // Rises by one per round and never collides between players: player 3 writes 3001 to 3050,
    // player 4 writes 4001 to 4050. That holds while kRounds is at most 1000, and the rank check
    // at the end relies on there being no ties.
    const auto scoreOf = [](int player, int round) { return 1000 * player + round + 1; };

    const auto started = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int p = 0; p < kPlayers; ++p) {
        // p is captured by value because the loop goes on changing it; everything else is captured
        // by reference and outlives the threads through the join below.
        threads.emplace_back([&, p] {
            StoreService& service = *players[p];
            // Samples stay local to the thread and are merged once at the end, so timing a request
            // does not involve waiting for the shared mutex.
            std::vector<double> mine;
            // The argument is evaluated before the body runs, so a sample starts after the service
            // call has returned its request and ends when await returns. Failed requests are
            // recorded too.
            const auto timed = [&](auto request) {
                const auto begin = std::chrono::steady_clock::now();
                auto message = await(service, request, std::chrono::seconds(30));
                mine.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                        .count());
                return message;
            };
            for (int round = 0; round < kRounds; ++round) {
                const int score = scoreOf(p, round);
                auto written =
                    timed(service.writeEntry(kBoard, score, rankingExtraData("P", score, 1.0f), false));
                if (written.isError || !written.data) {
                    note("write " + std::to_string(p) + "/" + std::to_string(round) + ": " +
                         written.error.message);
                }
                auto page = timed(service.getEntries(kBoard, 10, LeaderboardFilterType::none,
                                                     LeaderboardStartAt::centeredOnViewer));
                const auto& entries = page.data.entries;
                // The page is centred on the viewer, so the player's own row has to be somewhere
                // in it, though its position depends on how far the others have come.
                const auto own = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
                    return entry.user.id == users[p].id;
                });
                // The order matters: own may be dereferenced only once it is known not to be the
                // end iterator. The score must be the one just written, so a read that lags behind
                // the player's own write counts as a failure.
                if (page.isError || own == entries.end() || own->score != score) {
                    note("read " + std::to_string(p) + "/" + std::to_string(round) + ": " +
                         page.error.message);
                }
            }
            std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    // After the joins no other thread touches latencies or problems, so the code below reads them
    // without locking.
    for (auto& thread : threads) thread.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    EXPECT_EQ(failures.load(), 0) << (problems.empty() ? "" : problems.front());
    // 100 players times 50 rounds times 2 requests gives 10000 samples, failed ones included. It
    // is an ASSERT because the percentile lines index into the vector.
    ASSERT_EQ(latencies.size(), static_cast<std::size_t>(kPlayers * kRounds * 2));
    std::sort(latencies.begin(), latencies.end());
    // With 10000 sorted samples, p50 is the one at index 5000 and p99 the one at index 9900, which
    // leaves 99 slower ones above it.
    const double p50 = latencies[latencies.size() / 2];
    const double p99 = latencies[latencies.size() * 99 / 100];
    const double perSecond = static_cast<double>(latencies.size()) / seconds;
    std::cout << "[ LOAD     ] " << (GetParam() == ServerStore::sqlite ? "sqlite" : "postgresql") << ": "
              << latencies.size() << " requests from " << kPlayers << " players in " << seconds
              << " s: " << perSecond << " requests/s, latency p50 " << p50 << " ms, p99 " << p99 << " ms"
              << std::endl;
    RecordProperty("requests_per_second", std::to_string(perSecond));
    RecordProperty("p99_ms", std::to_string(p99));
    // The bound is compared after the run and interrupts nothing; what limits a single stalled
    // request is the 30 seconds given to await.
    EXPECT_LT(seconds, std::chrono::duration<double>(kBound).count()) << "the load run took too long";

    // The whole board, a hundred at a time: each player once, with the last score written.
    StoreService& reader = *players[0];
    auto page =
        await(reader, reader.getEntries(kBoard, 100, LeaderboardFilterType::none, LeaderboardStartAt::top));
    ASSERT_FALSE(page.isError) << page.error.message;
    EXPECT_EQ(page.data.totalCount, kPlayers);
    EXPECT_FALSE(page.data.hasNextPage());
    std::map<std::uint64_t, std::int64_t> board;
    for (const auto& entry : page.data.entries) {
        // emplace refuses an id that is already in the map, which is how a player listed twice is
        // noticed.
        EXPECT_TRUE(board.emplace(entry.user.id, entry.score).second) << "user " << entry.user.id << " twice";
    }
    ASSERT_EQ(board.size(), static_cast<std::size_t>(kPlayers));
    // Player 0 must end at 50 and player 99 at 99050. An id missing from the board would be
    // inserted here with score 0, which matches no expected score and so fails as well.
    for (int p = 0; p < kPlayers; ++p)
        EXPECT_EQ(board[users[p].id], scoreOf(p, kRounds - 1)) << "player " << p;
    // Ranks can be compared with plain positions, 1 to 100, only because all the final scores
    // differ.
    for (std::size_t i = 0; i < page.data.size(); ++i) EXPECT_EQ(page.data[i].rank, static_cast<int>(i + 1));
}

// Pages of a hundred entries and writes flooding in from 128 addresses on kept-alive connections, the
// read limit off, do not hold up a device asking who it is: /v1/me answers within 50 ms throughout.
// (Taken first come, first served, it waited behind the whole flood: 50-65 ms, 100-200 ms from 256.)
TEST_P(LoadTest, ReadFloodDoesNotDelayTheProfile) {
    ServerRig rig(GetParam());
    start(rig);
    if (IsSkipped() || HasFatalFailure()) return;
    // Sends one request on a new connection, so a caller that times it also measures the connect.
    // Empty credentials leave the Authorization header out, as registration needs. A failed
    // connect or send gives nullopt.
    const auto call = [&](std::string_view method, std::string_view target, const std::string& body,
                          const std::string& credentials) -> std::optional<RawConnection::Response> {
        RawConnection connection;
        if (!connection.connect(rig.port())) return std::nullopt;
        const std::string headers =
            credentials.empty() ? "" : "Authorization: Bearer " + credentials + "\r\n";
        if (!connection.send(RawConnection::request(method, target, body, headers))) return std::nullopt;
        return connection.readResponse();
    };
    // Holds "userId:token" for 40 devices. The flood uses the first 30 and the profile requests
    // the last 10, so no device being timed is also flooding.
    std::vector<std::string> devices;
    for (int i = 0; i < 40; ++i) {
        auto reply =
            call("POST", "/v1/devices", nlohmann::json{{"displayName", "P" + std::to_string(i)}}.dump(), "");
        ASSERT_TRUE(reply && reply->status == 201) << (reply ? reply->body : "no answer");
        const auto body = nlohmann::json::parse(reply->body);
        devices.push_back(body["userId"].get<std::string>() + ":" + body["token"].get<std::string>());
        auto written = call("POST", "/v1/leaderboards/MAINSCORE/entries",
                            nlohmann::json{{"score", i % 7}, {"extraData", ""}}.dump(), devices.back());
        ASSERT_TRUE(written && written->status == 200) << (written ? written->body : "no answer");
    }

    // Behind them a board large enough that counting it per page would show: written straight into the
    // database while the server is down (on PostgreSQL without the score counts, which the server then
    // fills in as it does for an older database).
    rig.stopServer();
    if (GetParam() == ServerStore::sqlite) {
        SqliteConnection db(rig.folder() / "server.sqlite");
        // The modulo spreads the fillers over 5000 different scores; with consecutive ids that is
        // 40 players on each score. A single transaction saves a commit per row.
        db.execute(R"sql(
BEGIN;
WITH RECURSIVE n(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM n WHERE value < 200000)
INSERT INTO users(display_name, token_hash, created_ms) SELECT 'Filler', 'none', 0 FROM n;
INSERT INTO entries(board, user_id, score, extra, updated_ms)
  SELECT 'MAINSCORE', id, id % 5000, X'', 0 FROM users WHERE display_name = 'Filler';
COMMIT)sql");
    } else {
        std::string error;
        // The connection string carries no password, and libpq takes it from this variable.
        setenv("PGPASSWORD", ServerRig::postgres(error)->password().c_str(), 1);
        PGconn* db = PQconnectdb(rig.storeArguments().at(1).c_str());
        ASSERT_EQ(PQstatus(db), CONNECTION_OK) << PQerrorMessage(db);
        PGresult* result = PQexec(db, R"sql(
BEGIN;
ALTER TABLE entries DISABLE TRIGGER entries_buckets;
INSERT INTO users(display_name, token_hash, created_ms) SELECT 'Filler', 'none', 0 FROM generate_series(1, 200000);
INSERT INTO entries(board, user_id, score, extra, updated_ms)
  SELECT 'MAINSCORE', id, id % 5000, ''::bytea, 0 FROM users WHERE display_name = 'Filler';
ALTER TABLE entries ENABLE TRIGGER entries_buckets;
DROP TABLE entry_buckets;
COMMIT)sql");
        // PQexec stops at the first statement that fails and returns the last result it got, so
        // this one status covers the whole script.
        EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(db);
        PQclear(result);
        PQfinish(db);
    }
    std::string restartError;
    ASSERT_TRUE(rig.restartServer(restartError)) << restartError;

    constexpr int kFlooders = 128;
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    std::vector<std::thread> flooders;
    for (int f = 0; f < kFlooders; ++f) {
        flooders.emplace_back([&, f] {
            RawConnection connection;
            // The second argument gives each flooder an address of its own: the last number runs
            // from 1 to 200 before the third one rises, so 128 flooders differ only in the last. A
            // flooder that cannot connect just ends, and the answer count below shows if too many
            // did.
            if (!connection.connect(
                    rig.port(), "127.0." + std::to_string(1 + f / 200) + "." + std::to_string(1 + f % 200)))
                return;
            const std::string headers = "Authorization: Bearer " + devices[f % 30] + "\r\n";
            // Each flooder waits for its answer before sending again, so the flood has at most 128
            // requests open at once. The stop flag is looked at only between requests.
            for (int n = 0; !stop; ++n) {
                // Requests 0, 8, 16 and so on are writes, which makes seven page reads for every
                // write.
                const bool write = n % 8 == 0;
                const std::string request =
                    write ? RawConnection::request("POST", "/v1/leaderboards/MAINSCORE/entries",
                                                   nlohmann::json{{"score", n}, {"extraData", ""}}.dump(),
                                                   headers)
                          : RawConnection::request(
                                "GET", "/v1/leaderboards/MAINSCORE/entries?start=viewer&count=100", {},
                                headers);
                if (!connection.send(request) || !connection.readResponse()) return;
                ++answered;
            }
        });
    }
    // Gives the flood time to build up before the first profile request is timed.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<double> profile;
    for (int i = 0; i < 40; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        auto reply = call("GET", "/v1/me", {}, devices[30 + i % 10]);
        profile.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        // EXPECT rather than ASSERT: returning early would destroy threads that are still
        // joinable, which terminates the process.
        EXPECT_TRUE(reply && reply->status == 200) << (reply ? reply->body : "no answer");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Taken before the stop, so it counts only answers that arrived by the end of the timed
    // requests.
    const int floodAnswers = answered.load();
    stop = true;
    for (auto& thread : flooders) thread.join();
    std::sort(profile.begin(), profile.end());
    std::cout << "[ FLOOD    ] " << floodAnswers << " flood answers; /v1/me p50 "
              << profile[profile.size() / 2] << " ms, worst " << profile.back() << " ms" << std::endl;
    // A quiet server would pass the latency check for the wrong reason, so the flood must have had
    // at least 128 answers, one per flooder on average.
    EXPECT_GE(floodAnswers, kFlooders) << "the flood did not reach the server";
    // The slowest of the 40 requests is judged, not a percentile, so a single long wait fails the
    // test.
    EXPECT_LT(profile.back(), kProfileBoundMs) << "/v1/me waited behind the flood";
}

}  // namespace
}  // namespace ringshot::test
