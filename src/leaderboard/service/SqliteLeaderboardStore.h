#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "leaderboard/service/LeaderboardStore.h"
#include "leaderboard/service/RankIndex.h"
#include "leaderboard/service/SqliteConnection.h"
#include "leaderboard/service/SqliteLogCheckpointer.h"

namespace ringshot {

// The leaderboard in one SQLite file: the server's default store and the game's local leaderboard.
//
// Ranks come from an order-statistic index in memory, built from the file when the store opens and
// updated by every write after it commits: a rank, a total or a page position costs O(log n), never a
// count over the board. Every commit bumps the file's generation counter; a page is answered only when
// the index shows the generation of the page's snapshot. A change made by another process or store on
// the same file (an operator command beside the server) is so found by the next page or write, which
// rebuilds the index from the file: cheap for the rare operator command, not meant for several writers.
//
// Reads run on their own WAL connections, so they never wait for a writer. Writes queue up for the
// store's committer thread, which commits everything queued in one transaction; a syncer thread then
// puts the write-ahead log on disk (one fdatasync for every batch committed meanwhile) while the
// committer goes on with the next batch. Only then does the index take the batch's changes and are its
// writes acknowledged: every acknowledged write survives a power cut, and since a page is answered only
// from an index that shows its snapshot, no page shows a write before it is durable either. A caller
// of writeEntryAsync holds no thread while it waits. The file is made readable by its owner only.
class SqliteLeaderboardStore : public LeaderboardStore {
public:
    // Opens or creates the file and its tables; throws LeaderboardStoreError when it cannot.
    explicit SqliteLeaderboardStore(const std::filesystem::path& file);
    ~SqliteLeaderboardStore() override;
    SqliteLeaderboardStore(const SqliteLeaderboardStore&) = delete;
    SqliteLeaderboardStore& operator=(const SqliteLeaderboardStore&) = delete;

    std::uint64_t createUser(std::string_view displayName, std::string_view tokenHash,
                             std::int64_t nowMs) override;
    std::optional<UserRecord> findUser(std::uint64_t id) override;
    bool renameUser(std::uint64_t id, std::string_view displayName) override;
    std::optional<std::uint64_t> findRankedUserByName(std::string_view board,
                                                      std::string_view displayName) override;
    EntryPage readPage(const PageQuery& query) override;
    bool writeEntry(std::string_view board, std::uint64_t userId, std::int64_t score,
                    std::span<const std::uint8_t> extraData, bool forceUpdate, std::int64_t nowMs) override;
    void writeEntryAsync(std::string board, std::uint64_t userId, std::int64_t score,
                         std::vector<std::uint8_t> extraData, bool forceUpdate, std::int64_t nowMs,
                         WriteDone done) override;
    bool removeEntry(std::string_view board, std::uint64_t userId) override;
    bool setBanned(std::uint64_t userId, bool banned) override;
    void ping() override;

private:
    // What a committed write does to the index: a new place for the user's entry, or none.
    struct IndexChange {
        std::string board;
        std::uint64_t userId = 0;
        bool erased = false;
        std::int64_t score = 0;
        std::int64_t updatedMs = 0;
    };
    using WriteWork = std::function<void(SqliteConnection&, std::vector<IndexChange>&)>;
    struct WriteJob {
        WriteWork run;
        std::function<void(std::exception_ptr)> done;  // on the committer thread, after the commit
        std::vector<IndexChange> changes;
        std::exception_ptr error;
    };
    class ReaderLease;

    // Sets the file up for the store (log, syncing, tables) and reads the index from it.
    void prepareFile();
    // Queues the job for the next group commit; done follows once it is durable or has failed.
    void submit(WriteWork run, std::function<void(std::exception_ptr)> done);
    // Runs the job in the next group commit and returns once it is durable (or rethrows its failure).
    void write(WriteWork run);
    void commitLoop();
    void syncLoop();
    // Puts everything committed so far on disk; throws LeaderboardStoreError when it cannot.
    void syncLog();
    // Between two commits: copies into the file what the checkpointer left of the log, or, when it has
    // fallen far behind, waits for it and copies the log itself.
    void copyLogIfDue();
    // syncLog's failure, if any, for the writes that waited on it.
    std::exception_ptr syncFailure();
    // Returns once every batch handed to the syncer has been synced and answered.
    void waitForSyncer();
    static void finish(std::vector<std::unique_ptr<WriteJob>>& jobs, const std::exception_ptr& failure);
    // The conditional upsert itself, inside a batch: whether the entry was written.
    static bool upsertEntry(SqliteConnection& db, std::string_view board, std::uint64_t userId,
                            std::int64_t score, std::span<const std::uint8_t> extraData, bool forceUpdate,
                            std::int64_t nowMs, std::vector<IndexChange>& changes);
    enum class Committed { none, changes, foreignChanges };
    // Runs the batch in one transaction; the jobs' own failures are in them. none: nothing was committed.
    // foreignChanges: the file had changed under the index, which must be rebuilt.
    Committed commitBatch(std::vector<std::unique_ptr<WriteJob>>& batch);
    void applyToIndex(const std::vector<std::unique_ptr<WriteJob>>& batch);
    // Reads the whole index and the generation from the file; the caller holds indexMutex_ exclusively.
    void rebuildIndex(SqliteConnection& connection);
    std::unique_ptr<SqliteConnection> takeReader();
    void returnReader(std::unique_ptr<SqliteConnection> reader);

    std::filesystem::path file_;
    std::unique_ptr<SqliteConnection> writer_;  // used only by the committer once it runs
    std::filesystem::path log_;                 // the write-ahead log the syncer syncs
    bool ownSync_ = false;                      // commits leave syncing to the syncer (WAL mode)
    bool logDirectorySynced_ = false;           // the syncer's: the log's directory entry is on disk
    std::unique_ptr<SqliteLogCheckpointer> checkpointer_;  // WAL mode only
    std::int64_t writtenGeneration_ = 0;  // the committer's: the file's generation after its last commit

    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::vector<std::unique_ptr<WriteJob>> queue_;
    bool stopping_ = false;

    struct CommittedBatch {
        std::vector<std::unique_ptr<WriteJob>> jobs;
        std::int64_t generation = 0;  // the file's after the batch
    };
    std::mutex syncMutex_;
    std::condition_variable syncQueued_;
    std::condition_variable syncProgress_;  // the syncer took the batches, or finished them
    std::vector<CommittedBatch> unsynced_;
    bool syncing_ = false;
    bool syncStopping_ = false;

    std::shared_mutex indexMutex_;
    RankIndex index_;
    std::int64_t indexGeneration_ = 0;  // the file's generation the index shows; -1: stale until rebuilt
    std::condition_variable_any indexAdvanced_;

    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqliteConnection>> idleReaders_;

    // Last: started when everything they use is ready.
    std::thread syncer_;
    std::thread committer_;
};

}  // namespace ringshot
