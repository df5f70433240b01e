#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "leaderboard/service/LeaderboardStore.h"

struct pg_conn;

namespace ringshot {

// The leaderboard in PostgreSQL, for deployments where several server processes share one database.
// A small pool of connections (one request uses one at a time). Every statement has a time limit
// (statementTimeout), and a request waits at most connectionWait for a free connection: past either it
// fails as unavailable instead of stalling behind a locked table. A connection found broken (the server
// restarted) is reset and the request tried once more on it. Statements are prepared once per connection. The
// connection string is a libpq conninfo; keep passwords out of it (use PGPASSFILE or PGPASSWORD) so they
// never show in a process list. It is never logged.
class PostgresLeaderboardStore : public LeaderboardStore {
public:
    // Connects and creates the tables if needed; throws LeaderboardStoreError when it cannot.
    struct Limits {
        std::chrono::milliseconds statementTimeout{5000};
        std::chrono::milliseconds connectionWait{2000};
    };
    PostgresLeaderboardStore(const std::string& conninfo, int connections, Limits limits);
    PostgresLeaderboardStore(const std::string& conninfo, int connections)
        : PostgresLeaderboardStore(conninfo, connections, Limits{}) {}
    ~PostgresLeaderboardStore() override;
    PostgresLeaderboardStore(const PostgresLeaderboardStore&) = delete;
    PostgresLeaderboardStore& operator=(const PostgresLeaderboardStore&) = delete;

    std::uint64_t createUser(std::string_view displayName, std::string_view tokenHash,
                             std::int64_t nowMs) override;
    std::optional<UserRecord> findUser(std::uint64_t id) override;
    bool renameUser(std::uint64_t id, std::string_view displayName) override;
    std::optional<std::uint64_t> findRankedUserByName(std::string_view board,
                                                      std::string_view displayName) override;
    EntryPage readPage(const PageQuery& query) override;
    bool writeEntry(std::string_view board, std::uint64_t userId, std::int64_t score,
                    std::span<const std::uint8_t> extraData, bool forceUpdate, std::int64_t nowMs) override;
    bool removeEntry(std::string_view board, std::uint64_t userId) override;
    bool setBanned(std::uint64_t userId, bool banned) override;
    void ping() override;

private:
    class Lease;
    struct Pooled {
        pg_conn* connection = nullptr;
        // Statement text (by address) to its prepared name on this connection; empty after a reset.
        std::unordered_map<const char*, std::string> prepared;
    };
    // Runs the work on a pooled connection; once more after a reset if the connection was found broken.
    template <class Work>
    auto withConnection(Work&& work);
    Pooled* acquire();
    void release(Pooled* pooled);
    // After a (re)connect: the session settings every statement relies on.
    void configure(Pooled& pooled);

    Limits limits_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Pooled>> all_;
    std::vector<Pooled*> idle_;
};

}  // namespace ringshot
