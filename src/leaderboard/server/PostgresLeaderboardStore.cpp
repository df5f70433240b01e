/*
 * Keeps users and board entries in PostgreSQL through libpq, over a fixed pool of connections
 * opened and configured at construction. Each operation passes a lambda to withConnection(), which
 * borrows a connection as a Lease and gives it back on every way out, and which may run the lambda
 * a second time on a fresh session. Lease::run() prepares statements per connection, so what it
 * remembers has to be dropped whenever the session is replaced. The schema text creates the
 * tables, a trigger that keeps counts per score range, and the function that finds the entry at a
 * rank. readPage() builds on those counts, so a page deep in a board is found without walking the
 * entries before it.
 */
#include "leaderboard/server/PostgresLeaderboardStore.h"

#include <libpq-fe.h>

#include <array>
#include <memory>
#include <utility>

namespace ringshot {
namespace {

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

// libpq ends its messages with a newline, which is trimmed so the text fits inside an exception
// message. PQconnectdb returns null when it cannot allocate the connection, hence the fixed text
// for that case.
std::string connectionError(PGconn* connection) {
    std::string text = connection ? PQerrorMessage(connection) : "out of memory";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Takes ownership of raw before looking at it, so the result is freed when this throws as well. A
// null result counts as a fatal error. The message belongs to the connection's latest command, so
// call this before sending another one.
ResultPtr checked(PGconn* connection, PGresult* raw) {
    ResultPtr result(raw);
    const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw LeaderboardStoreError("leaderboard database: " + connectionError(connection));
    }
    return result;
}

// Sends the text unprepared and without parameters. PQexec accepts several statements separated by
// semicolons, which configure() relies on, so pass no client values in here.
ResultPtr runPlain(PGconn* connection, const char* sql) {
    return checked(connection, PQexec(connection, sql));
}

// Turns the output of encode(..., 'hex') back into bytes, two digits each: "4f" becomes 4 * 16 +
// 15 = 79. A character that is no hex digit counts as 0, and a last digit without a partner is
// ignored.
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

// Needs a result in text format and a column that is not NULL: PQgetvalue returns an empty string
// for NULL, and stoll throws on that. The sums read through here are therefore wrapped in
// COALESCE.
std::int64_t integerAt(PGresult* result, int row, int column) {
    return std::stoll(PQgetvalue(result, row, column));
}

// Runs at every start, so each statement has to tolerate a database that already has its objects.
// A score's bucket at level l is score >> 4l: 1000 falls in bucket 1000 at level 0, 62 at level 1
// and 3 at level 2. Changing it to 1010 moves it to 1010 and 63 but stays in 3, so the trigger
// touches two levels and the rest cancel to zero. With scores 90, 70, 70, 50, rank 3 passes bucket
// 5 at level 1 (one entry), enters bucket 4 with 2 remaining, and ends at score 70 with tie_offset
// 1.
constexpr const char* kSchema = R"sql(
SET LOCAL client_min_messages = warning;
-- Filling the score counts of a large older database takes longer than any request may.
SET LOCAL statement_timeout = 0;
SET LOCAL lock_timeout = 0;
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
-- A registration retried after a lost answer finds its own row by its token.
CREATE INDEX IF NOT EXISTS users_token ON users(token_hash);

-- How many entries each score range holds: a tree over the score's bits, 4 bits a level, so a rank or
-- the entry at a rank is found from at most 16 buckets a level instead of by counting the board. Kept
-- by a trigger in the writing transaction, so every server on the database sees the same counts. Each
-- bucket is split in shards, one per database session modulo 32, so concurrent writers do not all wait
-- for the few rows of the upper levels; readers add the shards up.
DO $migrate$
BEGIN
  IF to_regclass('entry_buckets') IS NULL THEN
    -- Writers wait while the counts are first filled in, so none is missed.
    LOCK TABLE entries IN SHARE MODE;
    CREATE TABLE entry_buckets(
      board TEXT NOT NULL,
      level SMALLINT NOT NULL,
      bucket BIGINT NOT NULL,
      shard SMALLINT NOT NULL,
      n BIGINT NOT NULL,
      PRIMARY KEY(board, level, bucket, shard));
    INSERT INTO entry_buckets(board, level, bucket, shard, n)
      SELECT board, l, score >> (4 * l), 0, COUNT(*) FROM entries, generate_series(0, 15) l GROUP BY 1, 2, 3;
  END IF;
END
$migrate$;

CREATE OR REPLACE FUNCTION entry_buckets_follow() RETURNS trigger LANGUAGE plpgsql AS $follow$
BEGIN
  IF TG_OP = 'UPDATE' AND NEW.board = OLD.board AND NEW.score = OLD.score THEN RETURN NULL; END IF;
  -- Only the buckets the old and new score do not share change; in one order, against deadlocks.
  INSERT INTO entry_buckets AS b(board, level, bucket, shard, n)
  SELECT c.board, c.level, c.bucket, pg_backend_pid() % 32, SUM(c.d) FROM (
    SELECT OLD.board AS board, l::smallint AS level, OLD.score >> (4 * l) AS bucket, -1 AS d
      FROM generate_series(0, 15) l WHERE TG_OP <> 'INSERT'
    UNION ALL
    SELECT NEW.board, l::smallint, NEW.score >> (4 * l), 1 FROM generate_series(0, 15) l WHERE TG_OP <> 'DELETE'
  ) c GROUP BY c.board, c.level, c.bucket HAVING SUM(c.d) <> 0 ORDER BY c.board, c.level, c.bucket
  ON CONFLICT (board, level, bucket, shard) DO UPDATE SET n = b.n + EXCLUDED.n;
  RETURN NULL;
END
$follow$;

DROP TRIGGER IF EXISTS entries_buckets ON entries;
CREATE TRIGGER entries_buckets AFTER INSERT OR UPDATE OR DELETE ON entries
  FOR EACH ROW EXECUTE FUNCTION entry_buckets_follow();

-- The score at a 1-based rank and how many equal scores rank before it there; NULLs past the end.
CREATE OR REPLACE FUNCTION entry_at_rank(p_board TEXT, p_rank BIGINT, OUT at_score BIGINT, OUT tie_offset BIGINT)
LANGUAGE plpgsql STABLE AS $at$
DECLARE
  remaining BIGINT := p_rank;
  lo BIGINT := -9223372036854775808;
  hi BIGINT := 9223372036854775807;
  current BIGINT;
  r RECORD;
BEGIN
  IF p_rank < 1 THEN RETURN; END IF;
  FOR lvl IN REVERSE 15..0 LOOP
    current := NULL;
    FOR r IN SELECT b.bucket, SUM(b.n) AS n FROM entry_buckets b
             WHERE b.board = p_board AND b.level = lvl AND b.bucket BETWEEN lo AND hi
             GROUP BY b.bucket HAVING SUM(b.n) > 0 ORDER BY b.bucket DESC LOOP
      IF remaining <= r.n THEN
        current := r.bucket;
        EXIT;
      END IF;
      remaining := remaining - r.n;
    END LOOP;
    IF current IS NULL THEN RETURN; END IF;
    IF lvl > 0 THEN
      lo := current << 4;
      hi := (current << 4) + 15;
    END IF;
  END LOOP;
  at_score := current;
  tie_offset := remaining - 1;
END
$at$;
)sql";

}  // namespace

// Holds one pooled connection for the length of a request, resetting it if the server dropped it.
class PostgresLeaderboardStore::Lease {
public:
    // Waits in acquire() for a free connection, which may have died while idle and is then
    // reconnected here. The destructor does not run for an object whose constructor threw, so the
    // catch has to return the connection or the pool would shrink by one.
    explicit Lease(PostgresLeaderboardStore& store) : store_(store), pooled_(store.acquire()) {
        try {
            if (PQstatus(pooled_->connection) != CONNECTION_OK) reset();
        } catch (...) {
            store_.release(pooled_);
            throw;
        }
    }
    // A transaction is still open here when readPage() threw between BEGIN and COMMIT; without the
    // rollback the next borrower would run inside it. The result goes unchecked because a
    // destructor must not throw. A dead connection is returned as it is, and the next Lease resets
    // it.
    ~Lease() {
        if (PQstatus(pooled_->connection) == CONNECTION_OK &&
            PQtransactionStatus(pooled_->connection) != PQTRANS_IDLE) {
            ResultPtr rollback(PQexec(pooled_->connection, "ROLLBACK"));
        }
        store_.release(pooled_);
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    bool broken() const { return PQstatus(pooled_->connection) != CONNECTION_OK; }
    // Prepared statements and SET values live in the server's session and end with it. So the
    // remembered names are cleared before reconnecting, and configure() applies the timeouts again
    // afterwards. Throws if the database still cannot be reached, leaving the connection for a
    // later Lease to try.
    void reset() {
        pooled_->prepared.clear();
        PQreset(pooled_->connection);
        if (PQstatus(pooled_->connection) != CONNECTION_OK) {
            throw LeaderboardStoreError("leaderboard database connection: " +
                                        connectionError(pooled_->connection));
        }
        store_.configure(*pooled_);
    }
    // For BEGIN and COMMIT, which are sent through runPlain() and not prepared.
    PGconn* get() const { return pooled_->connection; }

    // Text parameters, except where a format of 1 (binary) is given; values never enter the SQL text. The
    // statement is prepared on this connection the first time it runs there.
    ResultPtr run(const char* sql, const std::vector<std::string>& values,
                  const std::vector<int>& formats = {}) {
        PGconn* connection = pooled_->connection;
        // The new key is already counted when the name is made, so the first statement on a
        // session is s1, the next s2. Keys leave the map when a prepare fails or when reset()
        // clears it, so a name never collides with a live one.
        auto [named, added] = pooled_->prepared.try_emplace(sql);
        if (added) {
            const std::string name = "s" + std::to_string(pooled_->prepared.size());
            try {
                checked(connection,
                        PQprepare(connection, name.c_str(), sql, static_cast<int>(values.size()), nullptr));
            } catch (...) {
                // Without this the key would stay with an empty name, and the next call would skip
                // the prepare and execute a statement that was not prepared under it.
                pooled_->prepared.erase(named);
                throw;
            }
            named->second = name;
        }
        // The pointers borrow from values, which outlives the call. libpq ignores the lengths of
        // text parameters and relies on their terminating zero, which std::string supplies; a
        // binary parameter is read by its length.
        std::vector<const char*> pointers;
        std::vector<int> lengths;
        for (const auto& value : values) {
            pointers.push_back(value.data());
            lengths.push_back(static_cast<int>(value.size()));
        }
        std::vector<int> paramFormats = formats;
        // Callers list formats just where one is binary; the missing ones are filled with 0, text.
        paramFormats.resize(values.size(), 0);
        // The final 0 asks for results as text, which integerAt(), fromHex() and the comparison of
        // a boolean with "t" depend on.
        return checked(connection,
                       PQexecPrepared(connection, named->second.c_str(), static_cast<int>(values.size()),
                                      pointers.data(), lengths.data(), paramFormats.data(), 0));
    }

private:
    PostgresLeaderboardStore& store_;
    // Borrowed from the store, whose all_ owns it, so the store must outlive every Lease.
    Pooled* pooled_;
};

// Runs work once, and once more if it failed with a store error and the connection is found
// broken. An error on a live connection, such as a statement timeout, is passed on at once. Work
// that writes must cope with its first go having been committed, as createUser() and writeEntry()
// do. The definition stands ahead of its callers because its return type is deduced from the body.
template <class Work>
auto PostgresLeaderboardStore::withConnection(Work&& work) {
    Lease lease(*this);
    try {
        return work(lease);
    } catch (const LeaderboardStoreError&) {
        // A connection the database server dropped (a restart, an idle cut) fails its first statement;
        // the request gets one more go on a fresh one rather than an error.
        if (!lease.broken()) throw;
    }
    // The new session carries no transaction over, so work starts from its beginning, including
    // its own BEGIN. A failure from here on reaches the caller.
    lease.reset();
    return work(lease);
}

// Opens at least one connection, even for a count of zero or less, and fails as a whole if one of
// them cannot be opened or the schema cannot be applied.
PostgresLeaderboardStore::PostgresLeaderboardStore(const std::string& conninfo, int connections,
                                                   Limits limits)
    : limits_(limits) {
    try {
        for (int i = 0; i < std::max(1, connections); ++i) {
            PGconn* connection = PQconnectdb(conninfo.c_str());
            // PQconnectdb can return an object whose connection failed. It is not in all_ yet, so
            // the catch below would miss it and it is closed here, after its message has been
            // copied out.
            if (!connection || PQstatus(connection) != CONNECTION_OK) {
                const std::string message = connectionError(connection);
                PQfinish(connection);
                throw LeaderboardStoreError("cannot connect to the leaderboard database: " + message);
            }
            auto pooled = std::make_unique<Pooled>();
            pooled->connection = connection;
            idle_.push_back(pooled.get());
            all_.push_back(std::move(pooled));
            // Comes after the connection has entered all_, so that the catch below closes it if
            // setting the timeouts fails.
            configure(*all_.back());
        }
        // A multi-statement text runs as one transaction, so the advisory lock covers the whole schema.
        PGconn* first = all_.front()->connection;
        // Runs on a session whose timeouts are already set; the SET LOCAL lines lift them until
        // this transaction ends. PQexec stops at the first failing statement and returns its
        // result, so one status check covers the whole text.
        ResultPtr schema(PQexec(first, kSchema));
        const auto status = schema ? PQresultStatus(schema.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            throw LeaderboardStoreError("cannot create the leaderboard tables: " + connectionError(first));
        }
    } catch (...) {
        // The destructor does not run after a constructor throws, so the connections opened so far
        // are closed here.
        for (const auto& pooled : all_) PQfinish(pooled->connection);
        throw;
    }
}

// Closes through all_, since idle_ lacks whatever is on loan. No Lease may be alive by now.
PostgresLeaderboardStore::~PostgresLeaderboardStore() {
    for (const auto& pooled : all_) PQfinish(pooled->connection);
}

// Applies to one session, so each new or reset connection needs it. PostgreSQL reads a bare number
// as milliseconds, and 0 would turn the limit off. The same limit covers waiting for a lock, so a
// blocked write does not hold its connection indefinitely.
void PostgresLeaderboardStore::configure(Pooled& pooled) {
    const std::string timeout =
        "SET statement_timeout = " + std::to_string(limits_.statementTimeout.count()) +
        "; SET lock_timeout = " + std::to_string(limits_.statementTimeout.count());
    runPlain(pooled.connection, timeout.c_str());
}

// Waits up to connectionWait and throws if nothing was returned by then; the predicate guards
// against spurious wakeups and against another thread taking the connection first. It hands out
// the one returned last and does not look at its state, which is left to Lease.
PostgresLeaderboardStore::Pooled* PostgresLeaderboardStore::acquire() {
    std::unique_lock lock(mutex_);
    if (!available_.wait_for(lock, limits_.connectionWait, [&] { return !idle_.empty(); })) {
        throw LeaderboardStoreError("no leaderboard database connection became free in time");
    }
    Pooled* pooled = idle_.back();
    idle_.pop_back();
    return pooled;
}

// Takes broken connections back too, which keeps the pool at its full size. The lock is dropped
// before notifying, so the woken thread does not run straight into a held mutex. One connection
// came free, so one waiter is enough.
void PostgresLeaderboardStore::release(Pooled* pooled) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(pooled);
    }
    available_.notify_one();
}

std::uint64_t PostgresLeaderboardStore::createUser(std::string_view displayName, std::string_view tokenHash,
                                                   std::int64_t nowMs) {
    // A dropped connection may have taken the answer of an insert that committed: the retry first looks
    // for the row by its token (new and random for every registration), so a device is not made twice.
    bool retry = false;
    return withConnection([&](Lease& lease) {
        // Yields false on the first go and true on the second, so the normal path does without the
        // lookup. If the first insert never committed, the lookup finds nothing and the insert
        // runs again.
        if (std::exchange(retry, true)) {
            ResultPtr found = lease.run("SELECT id FROM users WHERE token_hash = $1 ORDER BY id LIMIT 1",
                                        {std::string(tokenHash)});
            if (PQntuples(found.get()) > 0) return static_cast<std::uint64_t>(integerAt(found.get(), 0, 0));
        }
        ResultPtr result = lease.run(
            "INSERT INTO users(display_name, token_hash, created_ms) VALUES($1, $2, $3) RETURNING id",
            {std::string(displayName), std::string(tokenHash), std::to_string(nowMs)});
        return static_cast<std::uint64_t>(integerAt(result.get(), 0, 0));
    });
}

std::optional<UserRecord> PostgresLeaderboardStore::findUser(std::uint64_t id) {
    // Ids are BIGINT in the database, so a larger number cannot belong to a user. PostgreSQL would
    // reject it as out of range, and the caller would see a store error instead of "not found".
    if (id > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return withConnection([&](Lease& lease) -> std::optional<UserRecord> {
        ResultPtr result = lease.run("SELECT display_name, token_hash, banned FROM users WHERE id = $1",
                                     {std::to_string(id)});
        if (PQntuples(result.get()) == 0) return std::nullopt;
        // PostgreSQL writes a boolean as "t" or "f" in text results.
        return UserRecord{id, PQgetvalue(result.get(), 0, 0), PQgetvalue(result.get(), 0, 1),
                          std::string_view(PQgetvalue(result.get(), 0, 2)) == "t"};
    });
}

bool PostgresLeaderboardStore::renameUser(std::uint64_t id, std::string_view displayName) {
    if (id > static_cast<std::uint64_t>(INT64_MAX)) return false;
    return withConnection([&](Lease& lease) {
        ResultPtr result = lease.run("UPDATE users SET display_name = $1 WHERE id = $2",
                                     {std::string(displayName), std::to_string(id)});
        // PQcmdTuples gives the number of rows matched, as text. The id is the primary key, so
        // that is "1" or "0", and setting the name a user already has still returns true.
        return std::string_view(PQcmdTuples(result.get())) == "1";
    });
}

// Names are not unique, so the holder ranked best on this board is taken, using the same order as
// the ranks: score, then the earlier time, then the lower id. Users without an entry on the board
// drop out in the join.
std::optional<std::uint64_t> PostgresLeaderboardStore::findRankedUserByName(std::string_view board,
                                                                            std::string_view displayName) {
    return withConnection([&](Lease& lease) -> std::optional<std::uint64_t> {
        ResultPtr result = lease.run(R"sql(
SELECT e.user_id FROM users u JOIN entries e ON e.user_id = u.id AND e.board = $1
WHERE u.display_name = $2 ORDER BY e.score DESC, e.updated_ms, e.user_id LIMIT 1)sql",
                                     {std::string(board), std::string(displayName)});
        if (PQntuples(result.get()) == 0) return std::nullopt;
        return static_cast<std::uint64_t>(integerAt(result.get(), 0, 0));
    });
}

EntryPage PostgresLeaderboardStore::readPage(const PageQuery& query) {
    return withConnection([&](Lease& lease) {
        // One snapshot for the total, the viewer's rank and the rows.
        runPlain(lease.get(), "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        EntryPage page;
        {
            // Every entry is counted in one bucket at level 15, so the sum over that level is the
            // size of the board. An empty board has no rows to sum, which gives NULL and becomes
            // 0.
            ResultPtr total =
                lease.run("SELECT COALESCE(SUM(n), 0) FROM entry_buckets WHERE board = $1 AND level = 15",
                          {query.board});
            page.total = integerAt(total.get(), 0, 0);
        }
        std::optional<std::int64_t> viewerRank;
        // With scores 90, 70, 70, 50 and the viewer holding the later 70, level 1 adds bucket 5
        // (the 90), the other levels add nothing and the earlier 70 adds one: rank 1 + 1 + 1 = 3.
        // A viewer without an entry leaves viewerRank empty.
        if (query.start == PageStart::centeredOnViewer || query.start == PageStart::centeredOnViewerOrTop) {
            // Higher scores: the buckets above the viewer's within each level's parent (at the top level,
            // all above it). Equal scores reached earlier: a range of the ordering index.
            ResultPtr rank = lease.run(R"sql(
SELECT 1
  + COALESCE((SELECT SUM(b.n) FROM generate_series(0, 15) l JOIN entry_buckets b
              ON b.board = e.board AND b.level = l AND b.bucket > (e.score >> (4 * l))
             AND b.bucket <= CASE WHEN l = 15 THEN 9223372036854775807
                                  ELSE (((e.score >> (4 * l)) >> 4) << 4) + 15 END), 0)
  + (SELECT COUNT(*) FROM entries o WHERE o.board = e.board AND o.score = e.score AND
     (o.updated_ms < e.updated_ms OR (o.updated_ms = e.updated_ms AND o.user_id < e.user_id)))
FROM entries e WHERE e.board = $1 AND e.user_id = $2)sql",
                                       {query.board, std::to_string(query.viewer)});
            if (PQntuples(rank.get()) > 0) viewerRank = integerAt(rank.get(), 0, 0);
        }
        const auto first = firstRank(query, viewerRank, page.total);
        // A page that starts past the end comes back without entries but still with the total.
        if (first && *first <= page.total) {
            ResultPtr at = lease.run("SELECT at_score, tie_offset FROM entry_at_rank($1, $2)",
                                     {query.board, std::to_string(*first)});
            // entry_at_rank() returns a row even when it finds nothing, so the NULL has to be
            // tested and not just the row count.
            if (PQntuples(at.get()) > 0 && !PQgetisnull(at.get(), 0, 0)) {
                // The rest of the first score's ties, then the scores below it, each a range of the index.
                ResultPtr rows = lease.run(R"sql(
SELECT p.user_id, u.display_name, p.score, p.updated_ms, encode(p.extra, 'hex') FROM (
  (SELECT user_id, score, updated_ms, extra FROM entries WHERE board = $1 AND score = $2
   ORDER BY updated_ms, user_id OFFSET $3 LIMIT $4)
  UNION ALL
  (SELECT user_id, score, updated_ms, extra FROM entries WHERE board = $1 AND score < $2
   ORDER BY score DESC, updated_ms, user_id LIMIT $4)) AS p
JOIN users u ON u.id = p.user_id
ORDER BY p.score DESC, p.updated_ms, p.user_id LIMIT $4)sql",
                                           {query.board, PQgetvalue(at.get(), 0, 0),
                                            PQgetvalue(at.get(), 0, 1), std::to_string(query.count)});
                // Ranks run on from *first without gaps, equal scores included. For a page from
                // rank 3 of 90, 70, 70, 50, tie_offset 1 skips the first 70; the second gets rank
                // 3 and the 50 rank 4. Either half of the query may have to fill the page alone,
                // so both carry the full limit and the outer one cuts the surplus.
                for (int row = 0; row < PQntuples(rows.get()); ++row) {
                    page.entries.push_back(
                        EntryRecord{*first + row, static_cast<std::uint64_t>(integerAt(rows.get(), row, 0)),
                                    PQgetvalue(rows.get(), row, 1), integerAt(rows.get(), row, 2),
                                    integerAt(rows.get(), row, 3), fromHex(PQgetvalue(rows.get(), row, 4))});
                }
            }
        }
        // Ends the snapshot before the connection goes back. If something above throws, ~Lease()
        // rolls back instead.
        runPlain(lease.get(), "COMMIT");
        return page;
    });
}

bool PostgresLeaderboardStore::writeEntry(std::string_view board, std::uint64_t userId, std::int64_t score,
                                          std::span<const std::uint8_t> extraData, bool forceUpdate,
                                          std::int64_t nowMs) {
    // As for a registration: a retry after a lost answer first looks whether the write is there already
    // (this score at this very millisecond), so the answer does not turn into "not written".
    bool retry = false;
    return withConnection([&](Lease& lease) {
        if (std::exchange(retry, true)) {
            ResultPtr found = lease.run(
                "SELECT 1 FROM entries WHERE board = $1 AND user_id = $2 AND score = $3 AND updated_ms = $4",
                {std::string(board), std::to_string(userId), std::to_string(score), std::to_string(nowMs)});
            if (PQntuples(found.get()) > 0) return true;
        }
        // Over a stored 500, a score of 500 changes nothing and 501 replaces it; forceUpdate
        // accepts either, and lower ones too. The extra data goes as binary, so zero bytes in it
        // survive. The bucket trigger runs in the same transaction, so counts and entry change
        // together.
        ResultPtr result = lease.run(R"sql(
INSERT INTO entries(board, user_id, score, extra, updated_ms) VALUES($1, $2, $3, $4, $5)
ON CONFLICT(board, user_id) DO UPDATE SET score = EXCLUDED.score, extra = EXCLUDED.extra,
  updated_ms = EXCLUDED.updated_ms
WHERE $6::boolean OR EXCLUDED.score > entries.score)sql",
                                     {std::string(board), std::to_string(userId), std::to_string(score),
                                      std::string(extraData.begin(), extraData.end()), std::to_string(nowMs),
                                      forceUpdate ? "true" : "false"},
                                     {0, 0, 0, 1, 0, 0});
        // Counts an insert and an update alike; "0" means the stored score was kept.
        return std::string_view(PQcmdTuples(result.get())) == "1";
    });
}

bool PostgresLeaderboardStore::removeEntry(std::string_view board, std::uint64_t userId) {
    if (userId > static_cast<std::uint64_t>(INT64_MAX)) return false;
    return withConnection([&](Lease& lease) {
        // The trigger takes the entry out of the bucket counts as well. The user's row stays.
        ResultPtr result = lease.run("DELETE FROM entries WHERE board = $1 AND user_id = $2",
                                     {std::string(board), std::to_string(userId)});
        return std::string_view(PQcmdTuples(result.get())) == "1";
    });
}

bool PostgresLeaderboardStore::setBanned(std::uint64_t userId, bool banned) {
    if (userId > static_cast<std::uint64_t>(INT64_MAX)) return false;
    return withConnection([&](Lease& lease) {
        // Changes the flag alone and leaves the user's entries in place. False means there is no
        // such user; setting the value it already has returns true.
        ResultPtr result = lease.run("UPDATE users SET banned = $1 WHERE id = $2",
                                     {banned ? "true" : "false", std::to_string(userId)});
        return std::string_view(PQcmdTuples(result.get())) == "1";
    });
}

// Reports success by returning and failure by throwing. It borrows from the same pool as the other
// operations, so it also fails when no connection becomes free in time, while a dropped connection
// is replaced on the way.
void PostgresLeaderboardStore::ping() {
    withConnection([&](Lease& lease) {
        lease.run("SELECT 1", {});
        return true;
    });
}

}  // namespace ringshot
