/*
 * Keeps users and their board scores in PostgreSQL through a fixed pool of libpq connections
 * shared by concurrent callers. An operation takes a Lease, sends its SQL through run, converts
 * the text results and gives the connection back when the Lease goes out of scope. A failed
 * statement becomes a LeaderboardStoreError, and unwinding through the Lease rolls back an open
 * transaction. Ranks are counted at read time, so the index, the rank query and the page query
 * must agree on one order: higher score, earlier update, lower user id.
 */
#include "leaderboard/PostgresLeaderboardStore.h"

#include <libpq-fe.h>

#include <array>
#include <memory>

namespace ringshot {
namespace {

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

// Returns a copy because libpq's buffer belongs to the connection and changes with later calls on
// it. libpq ends its messages with a newline, hence the trimming.
std::string connectionError(PGconn* connection) {
    std::string text = connection ? PQerrorMessage(connection) : "out of memory";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Text parameters, except where a format of 1 (binary) is given; values never enter the SQL text.
ResultPtr run(PGconn* connection, const char* sql, const std::vector<std::string>& values,
              const std::vector<int>& formats = {}) {
    std::vector<const char*> pointers;
    std::vector<int> lengths;
    // The pointers refer to strings in values, which outlive the synchronous call. libpq reads
    // text parameters up to their terminating zero and uses the length only for binary ones.
    for (const auto& value : values) {
        pointers.push_back(value.data());
        lengths.push_back(static_cast<int>(value.size()));
    }
    std::vector<int> paramFormats = formats;
    paramFormats.resize(values.size(), 0);
    ResultPtr result(PQexecParams(connection, sql, static_cast<int>(values.size()), nullptr, pointers.data(),
                                  lengths.data(), paramFormats.data(), 0));
    // A null result counts as a fatal error. Both success codes are needed: COMMAND_OK for
    // statements without rows, such as BEGIN, and TUPLES_OK for SELECT or RETURNING.
    const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw LeaderboardStoreError("leaderboard database: " + connectionError(connection));
    }
    return result;
}

// Decodes the output of encode(..., 'hex'), two digits per byte: "2f" gives 2 << 4 | 15 = 47.
// Other characters count as 0, and an odd last character is dropped.
std::vector<std::uint8_t> fromHex(std::string_view text) {
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    };
    std::vector<std::uint8_t> bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(digit(text[2 * i]) << 4 | digit(text[2 * i + 1]));
    return bytes;
}

// Parses text because run asks for result format 0. A NULL would read as an empty string and make
// stoll throw, so use it only where NULL cannot occur.
std::int64_t integerAt(PGresult* result, int row, int column) {
    return std::stoll(PQgetvalue(result, row, column));
}

// Each statement can be repeated on an existing database. The advisory lock makes processes that
// start together take turns, since concurrent CREATE ... IF NOT EXISTS can still collide. The
// ALTER gives a users table without the column one that reads false for existing rows.
constexpr const char* kSchema = R"sql(
SET LOCAL client_min_messages = warning;
SELECT pg_advisory_xact_lock(7406311);
CREATE TABLE IF NOT EXISTS users(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  display_name TEXT NOT NULL,
  token_hash TEXT NOT NULL,
  created_ms BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS entries(
  board TEXT NOT NULL,
  user_id BIGINT NOT NULL REFERENCES users(id),
  score BIGINT NOT NULL,
  extra BYTEA NOT NULL,
  updated_ms BIGINT NOT NULL,
  PRIMARY KEY(board, user_id));
CREATE INDEX IF NOT EXISTS entries_order ON entries(board, score DESC, updated_ms, user_id);
ALTER TABLE users ADD COLUMN IF NOT EXISTS banned BOOLEAN NOT NULL DEFAULT false;
CREATE INDEX IF NOT EXISTS users_name ON users(display_name);
)sql";

}  // namespace

// Holds one pooled connection for the length of a request, resetting it if the server dropped it.
class PostgresLeaderboardStore::Lease {
public:
    explicit Lease(PostgresLeaderboardStore& store) : store_(store), connection_(store.acquire()) {
        if (PQstatus(connection_) != CONNECTION_OK) PQreset(connection_);
        if (PQstatus(connection_) != CONNECTION_OK) {
            // A constructor that throws gets no destructor call, so the connection goes back here
            // or the pool would lose it for good.
            const std::string message = connectionError(connection_);
            store_.release(connection_);
            throw LeaderboardStoreError("leaderboard database connection: " + message);
        }
    }
    ~Lease() {
        // An exception after BEGIN leaves the transaction open or failed, and the next borrower
        // would inherit it. On a dropped connection the ROLLBACK merely fails, and the next Lease
        // does the reset.
        if (PQtransactionStatus(connection_) != PQTRANS_IDLE) {
            ResultPtr rollback(PQexec(connection_, "ROLLBACK"));
        }
        store_.release(connection_);
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    PGconn* get() const { return connection_; }

private:
    PostgresLeaderboardStore& store_;
    PGconn* connection_;
};

PostgresLeaderboardStore::PostgresLeaderboardStore(const std::string& conninfo, int connections) {
    try {
        for (int i = 0; i < std::max(1, connections); ++i) {
            PGconn* connection = PQconnectdb(conninfo.c_str());
            if (!connection || PQstatus(connection) != CONNECTION_OK) {
                // Not in all_ yet, so the catch block below would miss this connection. PQfinish
                // accepts null.
                const std::string message = connectionError(connection);
                PQfinish(connection);
                throw LeaderboardStoreError("cannot connect to the leaderboard database: " + message);
            }
            all_.push_back(connection);
            idle_.push_back(connection);
        }
        // A multi-statement text runs as one transaction, so the advisory lock covers the whole schema.
        ResultPtr schema(PQexec(all_.front(), kSchema));
        const auto status = schema ? PQresultStatus(schema.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            throw LeaderboardStoreError("cannot create the leaderboard tables: " + connectionError(all_.front()));
        }
    } catch (...) {
        // The destructor does not run after a throwing constructor, so the connections opened so
        // far are closed here.
        for (PGconn* connection : all_) PQfinish(connection);
        throw;
    }
}

PostgresLeaderboardStore::~PostgresLeaderboardStore() {
    for (PGconn* connection : all_) PQfinish(connection);
}

// Waits with no time limit for an idle connection. A thread must not ask for a second Lease while
// holding one: with a pool of 1 it would wait for itself.
PGconn* PostgresLeaderboardStore::acquire() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [&] { return !idle_.empty(); });
    PGconn* connection = idle_.back();
    idle_.pop_back();
    return connection;
}

void PostgresLeaderboardStore::release(PGconn* connection) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(connection);
    }
    available_.notify_one();
}

std::uint64_t PostgresLeaderboardStore::createUser(std::string_view displayName, std::string_view tokenHash,
                                                   std::int64_t nowMs) {
    Lease lease(*this);
    ResultPtr result = run(lease.get(),
                           "INSERT INTO users(display_name, token_hash, created_ms) VALUES($1, $2, $3) RETURNING id",
                           {std::string(displayName), std::string(tokenHash), std::to_string(nowMs)});
    return static_cast<std::uint64_t>(integerAt(result.get(), 0, 0));
}

std::optional<UserRecord> PostgresLeaderboardStore::findUser(std::uint64_t id) {
    // BIGINT ends at INT64_MAX, so a larger id belongs to nobody. Sent anyway, it would raise a
    // range error instead of a plain not found.
    if (id > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    Lease lease(*this);
    ResultPtr result =
        run(lease.get(), "SELECT display_name, token_hash, banned FROM users WHERE id = $1", {std::to_string(id)});
    if (PQntuples(result.get()) == 0) return std::nullopt;
    return UserRecord{id, PQgetvalue(result.get(), 0, 0), PQgetvalue(result.get(), 0, 1),
                      std::string_view(PQgetvalue(result.get(), 0, 2)) == "t"};
}

bool PostgresLeaderboardStore::renameUser(std::uint64_t id, std::string_view displayName) {
    if (id > static_cast<std::uint64_t>(INT64_MAX)) return false;
    Lease lease(*this);
    ResultPtr result = run(lease.get(), "UPDATE users SET display_name = $1 WHERE id = $2",
                           {std::string(displayName), std::to_string(id)});
    // PQcmdTuples gives the number of matched rows as text. An unchanged name still counts, so
    // false means there is no such user.
    return std::string_view(PQcmdTuples(result.get())) == "1";
}

// Names are not unique: among the users of that name with an entry on this board, the best placed
// one is returned.
std::optional<std::uint64_t> PostgresLeaderboardStore::findRankedUserByName(std::string_view board,
                                                                           std::string_view displayName) {
    Lease lease(*this);
    ResultPtr result = run(lease.get(), R"sql(
SELECT e.user_id FROM users u JOIN entries e ON e.user_id = u.id AND e.board = $1
WHERE u.display_name = $2 ORDER BY e.score DESC, e.updated_ms, e.user_id LIMIT 1)sql",
                           {std::string(board), std::string(displayName)});
    if (PQntuples(result.get()) == 0) return std::nullopt;
    return static_cast<std::uint64_t>(integerAt(result.get(), 0, 0));
}

EntryPage PostgresLeaderboardStore::readPage(const PageQuery& query) {
    Lease lease(*this);
    PGconn* connection = lease.get();
    // One snapshot for the total, the viewer's rank and the rows.
    run(connection, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", {});
    EntryPage page;
    {
        ResultPtr total = run(connection, "SELECT COUNT(*) FROM entries WHERE board = $1", {query.board});
        page.total = integerAt(total.get(), 0, 0);
    }
    // Rank is 1 plus the entries ahead. A viewer with 40 points at time 200, behind a 50 and
    // another 40 at time 100, gets 1 + 1 + 1 = 3. With no entry on the board the query has no row
    // and this stays empty.
    std::optional<std::int64_t> viewerRank;
    if (query.start == PageStart::centeredOnViewer || query.start == PageStart::centeredOnViewerOrTop) {
        // Two counts, each a range of the ordering index, rather than one predicate that scans.
        ResultPtr rank = run(connection, R"sql(
SELECT 1 + (SELECT COUNT(*) FROM entries o WHERE o.board = e.board AND o.score > e.score)
         + (SELECT COUNT(*) FROM entries o WHERE o.board = e.board AND o.score = e.score AND
            (o.updated_ms < e.updated_ms OR (o.updated_ms = e.updated_ms AND o.user_id < e.user_id)))
FROM entries e WHERE e.board = $1 AND e.user_id = $2)sql",
                             {query.board, std::to_string(query.viewer)});
        if (PQntuples(rank.get()) > 0) viewerRank = integerAt(rank.get(), 0, 0);
    }
    // Ranks start at 1 and offsets at 0: first rank 11 with count 10 skips 10 rows. If firstRank
    // gives nothing, the page has a total but no entries.
    if (const auto first = firstRank(query, viewerRank, page.total)) {
        // The offset is walked in the index alone; only the page's rows are read whole.
        ResultPtr rows = run(connection, R"sql(
SELECT e.user_id, u.display_name, e.score, e.updated_ms, encode(e.extra, 'hex')
FROM (SELECT user_id FROM entries WHERE board = $1 ORDER BY score DESC, updated_ms ASC, user_id ASC
      LIMIT $2 OFFSET $3) AS p
JOIN entries e ON e.board = $1 AND e.user_id = p.user_id JOIN users u ON u.id = e.user_id
ORDER BY e.score DESC, e.updated_ms ASC, e.user_id ASC)sql",
                             {query.board, std::to_string(query.count), std::to_string(*first - 1)});
        // Rank comes from the row's position, which is why the outer query sorts again: a join
        // promises no order.
        for (int row = 0; row < PQntuples(rows.get()); ++row) {
            page.entries.push_back(EntryRecord{*first + row, static_cast<std::uint64_t>(integerAt(rows.get(), row, 0)),
                                               PQgetvalue(rows.get(), row, 1), integerAt(rows.get(), row, 2),
                                               integerAt(rows.get(), row, 3), fromHex(PQgetvalue(rows.get(), row, 4))});
        }
    }
    run(connection, "COMMIT", {});
    return page;
}

// Inserts, or overwrites the existing row only when forced or when the new score is strictly
// higher. With 500 stored, an unforced 400 or 500 touches 0 rows and returns false, so an equal
// score keeps its earlier time and place. The extra bytes go in binary format, so zero bytes
// survive.
bool PostgresLeaderboardStore::writeEntry(std::string_view board, std::uint64_t userId, std::int64_t score,
                                          std::span<const std::uint8_t> extraData, bool forceUpdate,
                                          std::int64_t nowMs) {
    Lease lease(*this);
    ResultPtr result = run(lease.get(), R"sql(
INSERT INTO entries(board, user_id, score, extra, updated_ms) VALUES($1, $2, $3, $4, $5)
ON CONFLICT(board, user_id) DO UPDATE SET score = EXCLUDED.score, extra = EXCLUDED.extra,
  updated_ms = EXCLUDED.updated_ms
WHERE $6::boolean OR EXCLUDED.score > entries.score)sql",
                           {std::string(board), std::to_string(userId), std::to_string(score),
                            std::string(extraData.begin(), extraData.end()), std::to_string(nowMs),
                            forceUpdate ? "true" : "false"},
                           {0, 0, 0, 1, 0, 0});
    return std::string_view(PQcmdTuples(result.get())) == "1";
}

bool PostgresLeaderboardStore::removeEntry(std::string_view board, std::uint64_t userId) {
    if (userId > static_cast<std::uint64_t>(INT64_MAX)) return false;
    Lease lease(*this);
    ResultPtr result = run(lease.get(), "DELETE FROM entries WHERE board = $1 AND user_id = $2",
                           {std::string(board), std::to_string(userId)});
    return std::string_view(PQcmdTuples(result.get())) == "1";
}

// True when the user exists, even if the flag already had this value.
bool PostgresLeaderboardStore::setBanned(std::uint64_t userId, bool banned) {
    if (userId > static_cast<std::uint64_t>(INT64_MAX)) return false;
    Lease lease(*this);
    ResultPtr result = run(lease.get(), "UPDATE users SET banned = $1 WHERE id = $2",
                           {banned ? "true" : "false", std::to_string(userId)});
    return std::string_view(PQcmdTuples(result.get())) == "1";
}

// Throws if no working connection can be had or the server does not answer the query.
void PostgresLeaderboardStore::ping() {
    Lease lease(*this);
    run(lease.get(), "SELECT 1", {});
}

}  // namespace ringshot
