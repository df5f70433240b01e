#pragma once

#include <filesystem>
#include <memory>
#include <unordered_map>

#include "leaderboard/service/SqliteStatement.h"

struct sqlite3;

namespace ringshot {

// One SQLite connection and the statements prepared on it, each prepared once and reused. Used by one
// thread at a time.
class SqliteConnection {
public:
    // Throws LeaderboardStoreError when the file cannot be opened.
    explicit SqliteConnection(const std::filesystem::path& file);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void execute(const char* sql);
    // The statement for this text (compared by address: pass string literals), unbound, until the
    // returned use ends.
    SqliteStatement::InUse prepare(const char* sql);
    int changes() const;
    std::int64_t lastInsertId() const;
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, std::unique_ptr<SqliteStatement>> statements_;
};

}  // namespace ringshot
