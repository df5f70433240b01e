/*
 * Plays the same writes and removals into a real leaderboard store and into a plain in-memory
 * model, then compares the pages both give for a wide set of queries. The random rounds and the
 * hand-filled boards all end in the same comparison, which builds the queries and checks total,
 * order and content row by row. It depends on two conventions that every writer here keeps: a user
 * is named "p" plus its id, and the extra data is one byte, the low byte of the score. A board
 * filled any other way fails even when its ranking is right.
 */
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <random>

#include "leaderboard/ServerRig.h"
#include "leaderboard/server/PostgresLeaderboardStore.h"
#include "leaderboard/service/SqliteLeaderboardStore.h"
#include "platform/store/StoreTestSupport.h"

namespace ringshot::test {
namespace {

// The board as the stores must rank it, kept the slow and obvious way.
struct BruteBoard {
    struct Row {
        std::uint64_t userId;
        std::int64_t score;
        // Time of the write that set the current score. A write that was turned down leaves it
        // alone.
        std::int64_t updatedMs;
    };
    // At most one row for a user, so a new score replaces the old one instead of adding an entry.
    std::map<std::uint64_t, Row> rows;

    // Without force only a strictly higher score replaces a row. A user with 5 at time 10 who
    // writes 5 again at time 20 keeps time 10, and with it the place among equal scores; the same
    // write with force moves the time to 20.
    void write(std::uint64_t userId, std::int64_t score, bool force, std::int64_t nowMs) {
        const auto found = rows.find(userId);
        if (found != rows.end() && !force && score <= found->second.score) return;
        rows[userId] = Row{userId, score, nowMs};
    }
    // Highest score first, then the earlier time, then the lower id. Ids are unique, so no two
    // rows compare equal and the unstable std::sort still has just one possible result.
    std::vector<Row> ordered() const {
        std::vector<Row> all;
        for (const auto& [id, row] : rows) all.push_back(row);
        std::sort(all.begin(), all.end(), [](const Row& a, const Row& b) {
            if (a.score != b.score) return a.score > b.score;
            if (a.updatedMs != b.updatedMs) return a.updatedMs < b.updatedMs;
            return a.userId < b.userId;
        });
        return all;
    }
    // The page by the plain definition: find the viewer by walking the whole order.
    EntryPage page(const PageQuery& query) const {
        // The model holds a single board, so a query for another name gets an empty page.
        if (query.board != "MAINSCORE") return {};
        const auto all = ordered();
        std::optional<std::int64_t> viewerRank;
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Ranks count from 1. The rank stays unset for a viewer without an entry, which
            // firstRank must be told apart from a real position.
            if (all[i].userId == query.viewer) viewerRank = static_cast<std::int64_t>(i) + 1;
        }
        EntryPage page;
        page.total = static_cast<std::int64_t>(all.size());
        // Where a page starts is taken from LeaderboardStore's own rule. The model is independent
        // in the order of the rows and in the viewer's rank, not in this step.
        const auto first = LeaderboardStore::firstRank(query, viewerRank, page.total);
        if (!first) return page;
        // Stops at the end of the board as well as at the count: starting at rank 3 with count 4
        // on a board of 5 gives ranks 3, 4 and 5.
        for (std::int64_t rank = *first; rank < *first + query.count && rank <= page.total; ++rank) {
            const Row& row = all[static_cast<std::size_t>(rank - 1)];
            // Name and extra data stay blank here, because expectSamePage works out what they must
            // be from the user id and the score.
            page.entries.push_back(EntryRecord{rank, row.userId, "", row.score, row.updatedMs, {}});
        }
        return page;
    }
};

// A failed ASSERT leaves only this function, so callers that must stop at the first difference
// wrap the call in ASSERT_NO_FATAL_FAILURE. The sizes are compared before the loop, which keeps
// the indexing into both lists in range.
void expectSamePage(const EntryPage& actual, const EntryPage& expected, const std::string& what) {
    ASSERT_EQ(actual.total, expected.total) << what;
    ASSERT_EQ(actual.entries.size(), expected.entries.size()) << what;
    for (std::size_t i = 0; i < expected.entries.size(); ++i) {
        const EntryRecord& a = actual.entries[i];
        const EntryRecord& e = expected.entries[i];
        ASSERT_EQ(a.rank, e.rank) << what << " row " << i;
        ASSERT_EQ(a.userId, e.userId) << what << " row " << i;
        ASSERT_EQ(a.score, e.score) << what << " row " << i;
        ASSERT_EQ(a.timestampMs, e.timestampMs) << what << " row " << i;
        // The extra data carries the score it was written with, so a row mixed from two writes shows.
        ASSERT_EQ(a.extraData, std::vector<std::uint8_t>{static_cast<std::uint8_t>(a.score)}) << what;
        ASSERT_EQ(a.displayName, "p" + std::to_string(a.userId)) << what;
    }
}

// Every kind of page for every user (and for one without an entry), compared with the brute force.
void expectBoardAgrees(LeaderboardStore& store, const BruteBoard& brute,
                       const std::vector<std::uint64_t>& users, const std::string& what) {
    std::vector<PageQuery> queries;
    for (int count : {1, 4, 7}) {
        queries.push_back(PageQuery{"MAINSCORE", PageStart::top, 0, 1, count});
        // Rank 1000 lies past the end of every board built here, so a page with no rows but the
        // right total is covered too.
        for (std::int64_t from : {1, 3, 20, 1000}) {
            queries.push_back(PageQuery{"MAINSCORE", PageStart::fromRank, 0, from, count});
        }
        for (std::uint64_t viewer : users) {
            queries.push_back(PageQuery{"MAINSCORE", PageStart::centeredOnViewer, viewer, 1, count});
            queries.push_back(PageQuery{"MAINSCORE", PageStart::centeredOnViewerOrTop, viewer, 1, count});
        }
    }
    // A viewer with no entry separates the two centered starts: one has nothing to center on, the
    // other may fall back to the top.
    queries.push_back(PageQuery{"MAINSCORE", PageStart::centeredOnViewer, 999'999, 1, 5});
    queries.push_back(PageQuery{"MAINSCORE", PageStart::centeredOnViewerOrTop, 999'999, 1, 5});
    queries.push_back(PageQuery{"OTHER", PageStart::top, 0, 1, 5});
    for (const PageQuery& query : queries) {
        const std::string label = what + " start " + std::to_string(static_cast<int>(query.start)) +
                                  " viewer " + std::to_string(query.viewer) + " from " +
                                  std::to_string(query.fromRank) + " count " + std::to_string(query.count);
        // The label names the whole query, so a failure deep in a random round can be traced to
        // one page.
        ASSERT_NO_FATAL_FAILURE(expectSamePage(store.readPage(query), brute.page(query), label));
    }
}

// Random writes over few scores and few timestamps, so equal scores and equal times are common; some
// forced (lower) writes and some removals.
void playRandomBoard(LeaderboardStore& store, unsigned seed) {
    // The standard fixes the sequence of mt19937 for a seed, so a failing seed and step can be
    // replayed exactly.
    std::mt19937 random(seed);
    BruteBoard brute;
    std::vector<std::uint64_t> users;
    for (int i = 0; i < 24; ++i) {
        const std::uint64_t id = store.createUser("x", "hash", 0);
        // The name contains the id, which is known only once the user exists, hence the rename
        // after creation.
        ASSERT_TRUE(store.renameUser(id, "p" + std::to_string(id)));
        users.push_back(id);
    }
    std::int64_t nowMs = 1'700'000'000'000;
    for (int step = 0; step < 160; ++step) {
        const std::uint64_t user = users[random() % users.size()];
        nowMs += random() % 2;  // often the same millisecond
        if (random() % 10 == 0) {
            // erase gives 0 or 1, so this is also the answer the store owes: removing a user
            // without an entry must return false.
            const bool had = brute.rows.erase(user) > 0;
            ASSERT_EQ(store.removeEntry("MAINSCORE", user), had);
            continue;
        }
        // Mostly a few small scores (ties), sometimes far apart ones: negative, huge, the extremes.
        static constexpr std::int64_t kFar[] = {
            -7, -300, 4'096, 123'456, 99'999'999'999, -99'999'999'999, INT64_MAX, INT64_MIN + 1, INT64_MIN};
        // One write in four takes a far score, the rest fall in 0 to 5. INT64_MIN matters because
        // it has no positive counterpart: an order made by negating scores would break on it.
        const std::int64_t score =
            random() % 4 == 0 ? kFar[random() % std::size(kFar)] : static_cast<std::int64_t>(random() % 6);
        const bool force = random() % 5 == 0;
        // The cast keeps the low byte, also for negative scores: -7 becomes 249 and -300 becomes
        // 212. expectSamePage repeats the same cast on the score it reads back.
        const std::vector<std::uint8_t> extra{static_cast<std::uint8_t>(score)};
        store.writeEntry("MAINSCORE", user, score, extra, force, nowMs);
        brute.write(user, score, force, nowMs);
        // Compares after steps 39, 79, 119 and 159, unless that step was a removal, which has
        // already moved on to the next one.
        if (step % 40 == 39) {
            ASSERT_NO_FATAL_FAILURE(expectBoardAgrees(
                store, brute, users, "seed " + std::to_string(seed) + " step " + std::to_string(step)));
        }
    }
}

TEST(StoreRanking, SqliteAgreesWithBruteForceOnRandomBoardsWithTies) {
    for (unsigned seed : {1u, 2u, 3u}) {
        ScratchFolder folder("store-ranking");
        // Declared after the folder, so the store is destroyed before the folder that holds its
        // file.
        SqliteLeaderboardStore store(folder.path() / "board.sqlite");
        ASSERT_NO_FATAL_FAILURE(playRandomBoard(store, seed));
    }
}

// Scores 0, 1, 2, 0, 1, 2 get times 1000 and 999 in turn. The sixth user (2 at 999) therefore
// ranks above the third (2 at 1000), and the order is neither that of creation nor that of the
// ids.
TEST(StoreRanking, SqliteReopenedFileRanksAsBefore) {
    ScratchFolder folder("store-ranking");
    BruteBoard brute;
    std::vector<std::uint64_t> users;
    {
        SqliteLeaderboardStore store(folder.path() / "board.sqlite");
        for (int i = 0; i < 6; ++i) {
            const std::uint64_t id = store.createUser("x", "hash", 0);
            store.renameUser(id, "p" + std::to_string(id));
            users.push_back(id);
            const std::int64_t score = i % 3;
            store.writeEntry("MAINSCORE", id, score,
                             std::vector<std::uint8_t>{static_cast<std::uint8_t>(score)}, false,
                             1000 - i % 2);
            brute.write(id, score, false, 1000 - i % 2);
        }
    }
    // The first store went out of scope above, so this one has only the file to build its ranking
    // from.
    SqliteLeaderboardStore reopened(folder.path() / "board.sqlite");
    expectBoardAgrees(reopened, brute, users, "reopened");
}

// An operator command from another process changes the file under a running server's index.
TEST(StoreRanking, SqliteSeesChangesMadeByAnotherProcess) {
    ScratchFolder folder("store-ranking");
    SqliteLeaderboardStore server(folder.path() / "board.sqlite");
    BruteBoard brute;
    std::vector<std::uint64_t> users;
    for (int i = 0; i < 8; ++i) {
        const std::uint64_t id = server.createUser("x", "hash", 0);
        server.renameUser(id, "p" + std::to_string(id));
        users.push_back(id);
        server.writeEntry("MAINSCORE", id, i, std::vector<std::uint8_t>{static_cast<std::uint8_t>(i)}, false,
                          5);
        brute.write(id, i, false, 5);
    }
    {
        // A second store on the same file plays the other process. The first stays open
        // throughout, so anything it keeps in memory is out of date from here on.
        SqliteLeaderboardStore admin(folder.path() / "board.sqlite");
        ASSERT_TRUE(admin.removeEntry("MAINSCORE", users[7]));  // the top entry: on the first page
        ASSERT_TRUE(admin.removeEntry("MAINSCORE", users[0]));  // the last: on no page read below
    }
    brute.rows.erase(users[7]);
    brute.rows.erase(users[0]);
    const PageQuery top{"MAINSCORE", PageStart::top, 0, 1, 3};
    // The very first read after the change must already be right: scores 6, 5, 4 and a total of 6,
    // where it would have been 7, 6, 5 and 8.
    expectSamePage(server.readPage(top), brute.page(top), "after the operator's removal");
    expectBoardAgrees(server, brute, users, "after the operator's removal");
}

// The shared test cluster, or the test skipped (failed where PostgreSQL is required) when there is none.
class PostgresRanking : public ::testing::Test {
protected:
    // FAIL and GTEST_SKIP both return from SetUp, and the test body then does not run, so the
    // tests can use cluster without a null check.
    void SetUp() override {
        cluster = ServerRig::postgres(error);
        if (!cluster) {
            if (std::getenv("RINGSHOT_REQUIRE_POSTGRES")) FAIL() << error;
            GTEST_SKIP() << error;
        }
        // libpq takes the password from this variable when the connection string has none. It must
        // be set before a test opens its first connection.
        setenv("PGPASSWORD", cluster->password().c_str(), 1);
    }
    PostgresCluster* cluster = nullptr;
    std::string error;
};

TEST_F(PostgresRanking, AgreesWithBruteForceOnRandomBoardsWithTies) {
    for (unsigned seed : {1u, 2u}) {
        // The process id keeps test runs that share the cluster at the same time from using each
        // other's databases.
        const std::string name = "ranking_" + std::to_string(getpid()) + "_" + std::to_string(seed);
        const std::string conninfo = cluster->createDatabase(name, error);
        ASSERT_FALSE(conninfo.empty()) << error;
        {
            // The block ends the store before the drop below, as PostgreSQL refuses to drop a
            // database that still has connections.
            PostgresLeaderboardStore store(conninfo, 2);
            ASSERT_NO_FATAL_FAILURE(playRandomBoard(store, seed));
        }
        cluster->dropDatabase(name, error);
    }
}

// A database written by servers that kept no score counts: the first store to open it fills them in.
TEST_F(PostgresRanking, FillsTheCountsOfAnOlderDatabase) {
    const std::string name = "ranking_older_" + std::to_string(getpid());
    const std::string conninfo = cluster->createDatabase(name, error);
    ASSERT_FALSE(conninfo.empty()) << error;
    BruteBoard brute;
    std::vector<std::uint64_t> users;
    {
        // Opened only to create the tables and the users; the entries are added later by plain
        // SQL.
        PostgresLeaderboardStore store(conninfo, 1);
        for (int i = 0; i < 12; ++i) {
            const std::uint64_t id = store.createUser("x", "hash", 0);
            store.renameUser(id, "p" + std::to_string(id));
            users.push_back(id);
        }
    }
    PGconn* older = PQconnectdb(conninfo.c_str());
    ASSERT_EQ(PQstatus(older), CONNECTION_OK) << PQerrorMessage(older);
    // The trigger has to go along with the table, or the inserts below would still fire it. PQexec
    // runs both statements as one transaction and returns the result of the last.
    PGresult* result = PQexec(older, "DROP TRIGGER entries_buckets ON entries; DROP TABLE entry_buckets");
    ASSERT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(older);
    PQclear(result);
    for (std::size_t i = 0; i < users.size(); ++i) {
        // Gives -1000, 0, 1000 and 2000. The arithmetic is unsigned, so for i = 0 it wraps around,
        // and the conversion to the signed type brings back -1000.
        const std::int64_t score = (i % 4) * 1000 - 1000;
        // The extra byte is the score's low byte, as the pages expect.
        const std::string value = std::to_string(score);
        // In SQL the remainder keeps the sign of the score, so 256 is added and the remainder
        // taken again: -1000 % 256 is -232, plus 256 is 24, the same byte the C++ cast gives.
        const std::string insert =
            "INSERT INTO entries(board, user_id, score, extra, updated_ms) VALUES('MAINSCORE', " +
            std::to_string(users[i]) + ", " + value + ", set_byte('\\x00'::bytea, 0, ((" + value +
            " % 256) + 256) % 256), " + std::to_string(i % 3) + ")";
        result = PQexec(older, insert.c_str());
        ASSERT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(older);
        PQclear(result);
        brute.write(users[i], score, false, static_cast<std::int64_t>(i % 3));
    }
    PQfinish(older);
    {
        PostgresLeaderboardStore store(conninfo, 1);
        ASSERT_NO_FATAL_FAILURE(expectBoardAgrees(store, brute, users, "older database"));
    }
    cluster->dropDatabase(name, error);
}

}  // namespace
}  // namespace ringshot::test
