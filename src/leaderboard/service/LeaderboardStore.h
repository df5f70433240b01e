#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "leaderboard/wire/LeaderboardRecords.h"

namespace ringshot {

// A database failure (connection lost, disk full, corrupt file). The service turns it into an
// "unavailable" answer; its text is for the server's log only.
class LeaderboardStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where users and entries live. Implementations are safe to call from many request threads at once, and
// each operation is atomic: a page is read from one snapshot, a write is one conditional upsert.
// Inputs arrive validated; values are always bound as parameters, never spliced into SQL.
class LeaderboardStore {
public:
    virtual ~LeaderboardStore() = default;

    virtual std::uint64_t createUser(std::string_view displayName, std::string_view tokenHash,
                                     std::int64_t nowMs) = 0;
    virtual std::optional<UserRecord> findUser(std::uint64_t id) = 0;
    // Returns whether the user exists (and now has the name).
    virtual bool renameUser(std::uint64_t id, std::string_view displayName) = 0;
    // The best placed of the users called exactly displayName who have an entry on the board, if any
    // (names are not unique).
    virtual std::optional<std::uint64_t> findRankedUserByName(std::string_view board,
                                                              std::string_view displayName) = 0;
    virtual EntryPage readPage(const PageQuery& query) = 0;
    // Stores the score unless the user already has an entry on the board that it does not beat and
    // forceUpdate is false. Returns whether the entry was written.
    virtual bool writeEntry(std::string_view board, std::uint64_t userId, std::int64_t score,
                            std::span<const std::uint8_t> extraData, bool forceUpdate,
                            std::int64_t nowMs) = 0;
    // A write's outcome: failure is empty when it went through, and then written says whether the entry
    // was stored.
    using WriteDone = std::function<void(std::exception_ptr failure, bool written)>;
    // writeEntry without holding the caller: returns at once and calls done exactly once, when the write
    // is durable or has failed, possibly on a thread of the store's (so done must not wait on the store).
    // This default waits in writeEntry on the calling thread.
    virtual void writeEntryAsync(std::string board, std::uint64_t userId, std::int64_t score,
                                 std::vector<std::uint8_t> extraData, bool forceUpdate, std::int64_t nowMs,
                                 WriteDone done);

    // Operator commands. Each returns whether there was something to change.
    virtual bool removeEntry(std::string_view board, std::uint64_t userId) = 0;
    virtual bool setBanned(std::uint64_t userId, bool banned) = 0;
    // Throws LeaderboardStoreError when the database cannot answer a trivial query.
    virtual void ping() = 0;

    // The first rank of a page, given the viewer's rank (if the query needs it and the viewer has an
    // entry) and the board's size. nullopt: the page is empty by definition (centred on a viewer who has
    // no entry). A centred page keeps the viewer in its middle but stays full near either end.
    static std::optional<std::int64_t> firstRank(const PageQuery& query,
                                                 std::optional<std::int64_t> viewerRank, std::int64_t total);
};

}  // namespace ringshot
