/*
 * Wraps an SQLite handle, turning failures to open or execute into LeaderboardStoreError and
 * caching prepared statements for the connection's lifetime. The handle is opened without SQLite's
 * own mutex, so callers must keep to one thread at a time.
 */
#include "leaderboard/service/SqliteConnection.h"

#include <sqlite3.h>

#include <string>

#include "leaderboard/service/LeaderboardStore.h"

namespace ringshot {

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
    const int rc = sqlite3_open_v2(file.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        // SQLite may hand out a handle even when opening fails, and the destructor does not run
        // after a throwing constructor. The message is copied first because it belongs to the
        // handle.
        sqlite3_close(db_);
        throw LeaderboardStoreError("cannot open leaderboard database " + file.string() + ": " + message);
    }
    // Waits up to five seconds for another connection's lock before reporting busy.
    sqlite3_busy_timeout(db_, 5000);
}

SqliteConnection::~SqliteConnection() {
    // sqlite3_close refuses a connection that still has prepared statements, so they go first.
    statements_.clear();
    sqlite3_close(db_);
}

void SqliteConnection::execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw LeaderboardStoreError("leaderboard database: " + message);
    }
}

SqliteStatement::InUse SqliteConnection::prepare(const char* sql) {
    auto& statement = statements_[sql];
    // If preparing throws, the empty slot stays and the next call tries again.
    if (!statement) statement = std::make_unique<SqliteStatement>(db_, sql);
    return SqliteStatement::InUse(*statement);
}

int SqliteConnection::changes() const {
    return sqlite3_changes(db_);
}

std::int64_t SqliteConnection::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

}  // namespace ringshot
