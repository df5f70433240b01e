#pragma once

#include <filesystem>
#include <mutex>

#include "leaderboard/LeaderboardStore.h"

struct sqlite3;

namespace ringshot {

// The leaderboard in one SQLite file: the server's default store and the game's local leaderboard.
// One connection serialised by a mutex (SQLite writes one at a time anyway); WAL so other processes
// reading the same file do not block it. The file is made readable by its owner only.
class SqliteLeaderboardStore : public LeaderboardStore {
public:
    // Opens or creates the file and its tables; throws LeaderboardStoreError when it cannot.
    explicit SqliteLeaderboardStore(const std::filesystem::path& file);
    ~SqliteLeaderboardStore() override;
    SqliteLeaderboardStore(const SqliteLeaderboardStore&) = delete;
    SqliteLeaderboardStore& operator=(const SqliteLeaderboardStore&) = delete;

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
    void execute(const char* sql);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace ringshot
