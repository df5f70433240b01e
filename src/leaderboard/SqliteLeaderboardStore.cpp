/*
 * Keeps users and their board scores in one SQLite file over a single connection. The constructor
 * opens the file, configures the connection and brings the schema up to date; after that each
 * operation locks mutex_, runs its SQL through a Statement and reads the answer before unlocking.
 * That lock is essential, because the connection is opened without SQLite's own mutex and holds
 * state such as the last row id and the change count. Ranks are not stored but counted at read
 * time.
 */
#include "leaderboard/SqliteLeaderboardStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <string>

namespace ringshot {
namespace {

// A prepared statement that finalises itself; every value goes in through bind, never into the text.
class Statement {
public:
    // If prepare fails no destructor runs, but SQLite then leaves statement_ null, so there is
    // nothing to finalise.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) fail("prepare");
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1, while the column readers below count from 0.
    Statement& bind(int index, std::int64_t value) {
        check(sqlite3_bind_int64(statement_, index, value));
        return *this;
    }
    Statement& bind(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's view need not outlive this
        // call.
        check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int index, std::span<const std::uint8_t> bytes) {
        // A zero-length blob must still be a blob, not NULL.
        static const std::uint8_t kEmpty = 0;
        const void* data = bytes.empty() ? &kEmpty : bytes.data();
        check(sqlite3_bind_blob(statement_, index, data, static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // True while a row is available.
    bool step() {
        // One call runs an INSERT, UPDATE or DELETE to its end; a SELECT needs a call per row.
        const int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail("step");
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string text(int column) const {
        // The text is fetched before its length because sqlite3_column_text may convert the value,
        // and the byte count must describe the converted form.
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                    : std::string();
    }
    std::vector<std::uint8_t> blob(int column) const {
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
        const int size = sqlite3_column_bytes(statement_, column);
        // SQLite returns a null pointer for a zero-length blob, which becomes an empty vector.
        return data ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>();
    }

private:
    void check(int rc) {
        if (rc != SQLITE_OK) fail("bind");
    }
    [[noreturn]] void fail(const char* what) {
        throw LeaderboardStoreError(std::string("leaderboard database ") + what + ": " + sqlite3_errmsg(db_));
    }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// The entries_order index holds the full ranking order, ties included, so its columns must stay in
// step with the ORDER BY clauses and the rank query below.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  display_name TEXT NOT NULL,
  token_hash TEXT NOT NULL,
  created_ms INTEGER NOT NULL,
  banned INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS entries(
  board TEXT NOT NULL,
  user_id INTEGER NOT NULL REFERENCES users(id),
  score INTEGER NOT NULL,
  extra BLOB NOT NULL,
  updated_ms INTEGER NOT NULL,
  PRIMARY KEY(board, user_id));
CREATE INDEX IF NOT EXISTS entries_order ON entries(board, score DESC, updated_ms, user_id);
CREATE INDEX IF NOT EXISTS users_name ON users(display_name);
)sql";

}  // namespace

SqliteLeaderboardStore::SqliteLeaderboardStore(const std::filesystem::path& file) {
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. It carries the message, so
        // that is copied before the handle is closed.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw LeaderboardStoreError("cannot open leaderboard database " + file.string() + ": " + message);
    }
    ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
    try {
        // Lets a statement wait up to 5 seconds for a lock held by another connection before it
        // fails as busy.
        sqlite3_busy_timeout(db_, 5000);
        execute("PRAGMA journal_mode=WAL");
        // In WAL mode NORMAL does not sync on every commit: a power loss may drop the latest
        // commits but does not corrupt the file.
        execute("PRAGMA synchronous=NORMAL");
        // SQLite does not enforce foreign keys by default, and the setting belongs to the
        // connection. Without it an entry could name a user that does not exist.
        execute("PRAGMA foreign_keys=ON");
        execute(kSchema);
        // Files made before devices could be banned lack the column.
        bool hasBanned = false;
        // Column 1 of table_info is the column's name. The loop's scope finalises the statement
        // before the ALTER runs.
        for (Statement columns(db_, "PRAGMA table_info(users)"); columns.step();) {
            hasBanned = hasBanned || columns.text(1) == "banned";
        }
        if (!hasBanned) execute("ALTER TABLE users ADD COLUMN banned INTEGER NOT NULL DEFAULT 0");
    } catch (...) {
        // The destructor does not run after a throwing constructor, so the handle is closed here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteLeaderboardStore::~SqliteLeaderboardStore() { sqlite3_close(db_); }

// Runs one or more statements without parameters and discards their rows. SQLite allocates the
// error text, so it is copied before sqlite3_free.
void SqliteLeaderboardStore::execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw LeaderboardStoreError("leaderboard database: " + message);
    }
}

std::uint64_t SqliteLeaderboardStore::createUser(std::string_view displayName, std::string_view tokenHash,
                                                 std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    Statement insert(db_, "INSERT INTO users(display_name, token_hash, created_ms) VALUES(?1, ?2, ?3)");
    insert.bind(1, displayName).bind(2, tokenHash).bind(3, nowMs).step();
    // This is the connection's latest insert, so it must be read while the lock is still held.
    return static_cast<std::uint64_t>(sqlite3_last_insert_rowid(db_));
}

std::optional<UserRecord> SqliteLeaderboardStore::findUser(std::uint64_t id) {
    // Declared before the statement, so the statement is finalised first, still under the lock. An
    // id above INT64_MAX turns negative in the cast below and matches no row, as generated ids are
    // positive.
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT display_name, token_hash, banned FROM users WHERE id = ?1");
    select.bind(1, static_cast<std::int64_t>(id));
    if (!select.step()) return std::nullopt;
    return UserRecord{id, select.text(0), select.text(1), select.integer(2) != 0};
}

bool SqliteLeaderboardStore::renameUser(std::uint64_t id, std::string_view displayName) {
    std::lock_guard lock(mutex_);
    Statement update(db_, "UPDATE users SET display_name = ?1 WHERE id = ?2");
    update.bind(1, displayName).bind(2, static_cast<std::int64_t>(id)).step();
    // Counts matched rows, so setting the same name again still gives true.
    return sqlite3_changes(db_) == 1;
}

std::optional<std::uint64_t> SqliteLeaderboardStore::findRankedUserByName(std::string_view board,
                                                                         std::string_view displayName) {
    std::lock_guard lock(mutex_);
    // Several users may share a name; the sort and LIMIT pick the one ranked highest on this
    // board.
    Statement select(db_, R"sql(
SELECT e.user_id FROM users u JOIN entries e ON e.user_id = u.id AND e.board = ?1
WHERE u.display_name = ?2 ORDER BY e.score DESC, e.updated_ms, e.user_id LIMIT 1)sql");
    select.bind(1, board).bind(2, displayName);
    if (!select.step()) return std::nullopt;
    return static_cast<std::uint64_t>(select.integer(0));
}

EntryPage SqliteLeaderboardStore::readPage(const PageQuery& query) {
    std::lock_guard lock(mutex_);
    // One read transaction: the total, the viewer's rank and the rows come from the same snapshot.
    execute("BEGIN");
    try {
        EntryPage page;
        {
            Statement total(db_, "SELECT COUNT(*) FROM entries WHERE board = ?1");
            total.bind(1, query.board);
            total.step();
            page.total = total.integer(0);
        }
        // Stays empty when the viewer has no entry on the board. Otherwise it is 1 plus the
        // entries ahead: with two higher scores and one equal score reached earlier, 1 + 2 + 1 =
        // 4.
        std::optional<std::int64_t> viewerRank;
        if (query.start == PageStart::centeredOnViewer || query.start == PageStart::centeredOnViewerOrTop) {
            // Two counts, each a range of the ordering index, rather than one predicate that scans.
            Statement own(db_, "SELECT score, updated_ms FROM entries WHERE board = ?1 AND user_id = ?2");
            own.bind(1, query.board).bind(2, static_cast<std::int64_t>(query.viewer));
            if (own.step()) {
                Statement rank(db_, R"sql(
SELECT 1 + (SELECT COUNT(*) FROM entries WHERE board = ?1 AND score > ?2)
         + (SELECT COUNT(*) FROM entries WHERE board = ?1 AND score = ?2 AND
            (updated_ms < ?3 OR (updated_ms = ?3 AND user_id < ?4))))sql");
                rank.bind(1, query.board).bind(2, own.integer(0)).bind(3, own.integer(1));
                rank.bind(4, static_cast<std::int64_t>(query.viewer));
                rank.step();
                viewerRank = rank.integer(0);
            }
        }
        if (const auto first = firstRank(query, viewerRank, page.total)) {
            // The offset is walked in the covering index alone; only the page's rows are read whole.
            Statement rows(db_, R"sql(
SELECT e.user_id, u.display_name, e.score, e.updated_ms, e.extra
FROM (SELECT user_id FROM entries WHERE board = ?1 ORDER BY score DESC, updated_ms ASC, user_id ASC
      LIMIT ?2 OFFSET ?3) AS p
JOIN entries e ON e.board = ?1 AND e.user_id = p.user_id JOIN users u ON u.id = e.user_id
ORDER BY e.score DESC, e.updated_ms ASC, e.user_id ASC)sql");
            // Ranks start at 1 and offsets at 0, so a first rank of 21 skips 20 rows and the loop
            // numbers the rows 21, 22 and so on.
            rows.bind(1, query.board).bind(2, query.count).bind(3, *first - 1);
            std::int64_t rank = *first;
            while (rows.step()) {
                page.entries.push_back(EntryRecord{rank++, static_cast<std::uint64_t>(rows.integer(0)), rows.text(1),
                                                   rows.integer(2), rows.integer(3), rows.blob(4)});
            }
        }
        execute("COMMIT");
        return page;
    } catch (...) {
        // Unwinding has already finalised the statements. The result is ignored because SQLite may
        // have rolled back by itself, and the first error is the one to report. A transaction left
        // open would make the next BEGIN fail.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

bool SqliteLeaderboardStore::writeEntry(std::string_view board, std::uint64_t userId, std::int64_t score,
                                        std::span<const std::uint8_t> extraData, bool forceUpdate,
                                        std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    Statement upsert(db_, R"sql(
INSERT INTO entries(board, user_id, score, extra, updated_ms) VALUES(?1, ?2, ?3, ?4, ?5)
ON CONFLICT(board, user_id) DO UPDATE SET score = excluded.score, extra = excluded.extra,
  updated_ms = excluded.updated_ms
WHERE ?6 OR excluded.score > entries.score)sql");
    // Parameter 6 is 1 or 0 and switches the score comparison off or on. With 500 stored, an
    // unforced 500 changes no row and returns false, while a forced 300 replaces it. A first entry
    // is inserted whatever its score.
    upsert.bind(1, board)
        .bind(2, static_cast<std::int64_t>(userId))
        .bind(3, score)
        .bind(4, extraData)
        .bind(5, nowMs)
        .bind(6, std::int64_t{forceUpdate ? 1 : 0});
    upsert.step();
    return sqlite3_changes(db_) > 0;
}

bool SqliteLeaderboardStore::removeEntry(std::string_view board, std::uint64_t userId) {
    std::lock_guard lock(mutex_);
    Statement remove(db_, "DELETE FROM entries WHERE board = ?1 AND user_id = ?2");
    remove.bind(1, board).bind(2, static_cast<std::int64_t>(userId)).step();
    return sqlite3_changes(db_) > 0;
}

// Touches only the flag; the user's entries stay. False means there is no such user.
bool SqliteLeaderboardStore::setBanned(std::uint64_t userId, bool banned) {
    std::lock_guard lock(mutex_);
    Statement update(db_, "UPDATE users SET banned = ?1 WHERE id = ?2");
    update.bind(1, std::int64_t{banned ? 1 : 0}).bind(2, static_cast<std::int64_t>(userId)).step();
    return sqlite3_changes(db_) > 0;
}

// Id 0 is never generated, so this makes SQLite read the database through a key lookup instead of
// a table scan. A failure throws.
void SqliteLeaderboardStore::ping() {
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT COUNT(*) FROM users WHERE id = 0");
    select.step();
}

}  // namespace ringshot
