/*
 * Runs one SQLite statement through its life: the constructor compiles it, bind fills its
 * parameters, step moves to a row, and the column readers copy values out of that row. SQLite
 * refuses a bind once stepping has begun, so each further use has to start with reset. Errors from
 * prepare, bind and step all leave through fail.
 */
#include "leaderboard/service/SqliteStatement.h"

#include <sqlite3.h>

#include "leaderboard/service/LeaderboardStore.h"

namespace ringshot {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : db_(db) {
    // When this throws, the destructor does not run. Nothing leaks, because a failed prepare sets
    // statement_ to null, and the reset inside fail ignores null.
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) != SQLITE_OK) {
        fail("prepare");
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

void SqliteStatement::reset() {
    sqlite3_reset(statement_);
    // Resetting alone keeps the old bindings, so a parameter left unbound in the next use would
    // still carry the previous value.
    sqlite3_clear_bindings(statement_);
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(statement_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the view may die right after
    // it. The explicit length means no terminator is needed.
    check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::span<const std::uint8_t> bytes) {
    // A zero-length blob must still be a blob, not NULL.
    static const std::uint8_t kEmpty = 0;
    const void* data = bytes.empty() ? &kEmpty : bytes.data();
    check(sqlite3_bind_blob(statement_, index, data, static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    return *this;
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail("step");
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // The text is fetched before its size because fetching may convert the column and change its
    // byte count.
    return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
}

std::vector<std::uint8_t> SqliteStatement::blob(int column) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both read back
    // as an empty vector.
    return data ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>();
}

void SqliteStatement::check(int rc) {
    if (rc != SQLITE_OK) fail("bind");
}

void SqliteStatement::fail(const char* what) {
    // The message is copied before the reset, since a later SQLite call may replace the
    // connection's error text.
    const std::string message = std::string("leaderboard database ") + what + ": " + sqlite3_errmsg(db_);
    sqlite3_reset(statement_);
    throw LeaderboardStoreError(message);
}

}  // namespace ringshot
