#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "leaderboard/LeaderboardStore.h"

struct pg_conn;

namespace ringshot {

// The leaderboard in PostgreSQL, for deployments where several server processes share one database.
// A small pool of connections (one request uses one at a time); a connection found broken is reset once
// before the request fails. The connection string is a libpq conninfo; keep passwords out of it (use
// PGPASSFILE or PGPASSWORD) so they never show in a process list. It is never logged.
class PostgresLeaderboardStore : public LeaderboardStore {
public:
    // Connects and creates the tables if needed; throws LeaderboardStoreError when it cannot.
    PostgresLeaderboardStore(const std::string& conninfo, int connections);
    ~PostgresLeaderboardStore() override;
    PostgresLeaderboardStore(const PostgresLeaderboardStore&) = delete;
    PostgresLeaderboardStore& operator=(const PostgresLeaderboardStore&) = delete;

    std::uint64_t createUser(std::string_view displayName, std::string_view tokenHash, std::int64_t nowMs) override;
    std::optional<UserRecord> findUser(std::uint64_t id) override;
    bool renameUser(std::uint64_t id, std::string_view displayName) override;
    std::optional<std::uint64_t> findRankedUserByName(std::string_view board, std::string_view displayName) override;
    EntryPage readPage(const PageQuery& query) override;
    bool writeEntry(std::string_view board, std::uint64_t userId, std::int64_t score,
                    std::span<const std::uint8_t> extraData, bool forceUpdate, std::int64_t nowMs) override;
    bool removeEntry(std::string_view board, std::uint64_t userId) override;
    bool setBanned(std::uint64_t userId, bool banned) override;
    void ping() override;

private:
    class Lease;
    pg_conn* acquire();
    void release(pg_conn* connection);

    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<pg_conn*> all_;
    std::vector<pg_conn*> idle_;
};

}  // namespace ringshot
