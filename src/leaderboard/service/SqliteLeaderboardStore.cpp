#include "leaderboard/service/SqliteLeaderboardStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <string>

namespace ringshot {
namespace {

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
DROP INDEX IF EXISTS entries_order;
CREATE INDEX IF NOT EXISTS users_name ON users(display_name);
CREATE TABLE IF NOT EXISTS store_generation(
  id INTEGER PRIMARY KEY CHECK(id = 1),
  value INTEGER NOT NULL);
INSERT OR IGNORE INTO store_generation(id, value) VALUES(1, 0);
)sql";

// The order of a board lives in memory (RankIndex), built from a plain scan: an index on the order, as
// files from before it carry, would only cost every write a few more pages, so it is dropped.

// The log's size that starts a checkpoint: SQLite's own default.
constexpr int kCheckpointPages = 1000;

constexpr const char* kGeneration = "SELECT value FROM store_generation WHERE id = 1";
constexpr const char* kBumpGeneration = "UPDATE store_generation SET value = value + 1 WHERE id = 1";
constexpr const char* kAllEntries = "SELECT board, user_id, score, updated_ms FROM entries";
constexpr const char* kPageRow = R"sql(
SELECT e.score, e.updated_ms, e.extra, u.display_name FROM entries e JOIN users u ON u.id = e.user_id
WHERE e.board = ?1 AND e.user_id = ?2)sql";
constexpr const char* kFindUser = "SELECT display_name, token_hash, banned FROM users WHERE id = ?1";
constexpr const char* kCreateUser =
    "INSERT INTO users(display_name, token_hash, created_ms) VALUES(?1, ?2, ?3)";
constexpr const char* kRankedUserByName = R"sql(
SELECT e.user_id FROM users u JOIN entries e ON e.user_id = u.id AND e.board = ?1
WHERE u.display_name = ?2 ORDER BY e.score DESC, e.updated_ms, e.user_id LIMIT 1)sql";
constexpr const char* kRenameUser = "UPDATE users SET display_name = ?1 WHERE id = ?2";
constexpr const char* kUpsert = R"sql(
INSERT INTO entries(board, user_id, score, extra, updated_ms) VALUES(?1, ?2, ?3, ?4, ?5)
ON CONFLICT(board, user_id) DO UPDATE SET score = excluded.score, extra = excluded.extra,
  updated_ms = excluded.updated_ms
WHERE ?6 OR excluded.score > entries.score)sql";
constexpr const char* kRemoveEntry = "DELETE FROM entries WHERE board = ?1 AND user_id = ?2";
constexpr const char* kSetBanned = "UPDATE users SET banned = ?1 WHERE id = ?2";
constexpr const char* kSavepoint = "SAVEPOINT job";
constexpr const char* kRelease = "RELEASE job";
constexpr const char* kPing = "SELECT COUNT(*) FROM users WHERE id = 0";

// A file that is there but is no SQLite database (cut to a few bytes, written over, another program's)
// is refused: SQLite would take one too short for its header for a new database and write over it, and
// the board would be served empty without a word. An empty file is a new board, as SQLite makes one.
void refuseWhatIsNoDatabase(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return;  // not there (a new board), or unreadable: the open says so
    char header[16] = {};
    in.read(header, sizeof header);
    const std::streamsize length = in.gcount();
    if (length == 0) return;
    if (length < static_cast<std::streamsize>(sizeof header) ||
        std::memcmp(header, "SQLite format 3", sizeof header) != 0) {
        throw LeaderboardStoreError(file.string() +
                                    " is not a leaderboard database (not an SQLite file); move it away or "
                                    "name another file");
    }
}

std::int64_t generationOf(SqliteConnection& connection) {
    auto select = connection.prepare(kGeneration);
    return select->step() ? select->integer(0) : 0;
}

}  // namespace

// A reader connection for the length of one call, back to the pool afterwards.
class SqliteLeaderboardStore::ReaderLease {
public:
    explicit ReaderLease(SqliteLeaderboardStore& store) : store_(store), connection_(store.takeReader()) {}
    ~ReaderLease() { store_.returnReader(std::move(connection_)); }
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;
    SqliteConnection& operator*() const { return *connection_; }
    SqliteConnection* operator->() const { return connection_.get(); }

private:
    SqliteLeaderboardStore& store_;
    std::unique_ptr<SqliteConnection> connection_;
};

SqliteLeaderboardStore::SqliteLeaderboardStore(const std::filesystem::path& file) : file_(file) {
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    refuseWhatIsNoDatabase(file);
    writer_ = std::make_unique<SqliteConnection>(file);
    ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
    try {
        prepareFile();
    } catch (const LeaderboardStoreError& error) {
        // The file's name with what went wrong (a damaged file shows only here, as it is read).
        throw LeaderboardStoreError("leaderboard database " + file.string() + ": " + error.what());
    }
    if (ownSync_) {
        // Checkpoints leave the commit path: the writer only reports the log's size.
        checkpointer_ = std::make_unique<SqliteLogCheckpointer>(file, kCheckpointPages);
        sqlite3_wal_hook(
            writer_->handle(),
            [](void* checkpointer, sqlite3*, const char*, int pages) {
                static_cast<SqliteLogCheckpointer*>(checkpointer)->logGrew(pages);
                return SQLITE_OK;
            },
            checkpointer_.get());
    }
    syncer_ = std::thread([this] { syncLoop(); });
    committer_ = std::thread([this] { commitLoop(); });
}

void SqliteLeaderboardStore::prepareFile() {
    std::string journal;
    {
        auto mode = writer_->prepare("PRAGMA journal_mode=WAL");
        if (mode->step()) journal = mode->text(0);
    }
    // Acknowledged writes survive a power cut. In WAL mode a commit only writes the log and the syncer
    // syncs it for every batch committed meanwhile (checkpoints sync on their own, as always); a file
    // that cannot use WAL syncs at each commit.
    ownSync_ = journal == "wal";
    log_ = file_.string() + "-wal";
    writer_->execute(ownSync_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
    writer_->execute("PRAGMA foreign_keys=ON");
    writer_->execute(kSchema);
    // Files made before devices could be banned lack the column.
    bool hasBanned = false;
    {
        auto columns = writer_->prepare("PRAGMA table_info(users)");
        while (columns->step()) hasBanned = hasBanned || columns->text(1) == "banned";
    }
    if (!hasBanned) writer_->execute("ALTER TABLE users ADD COLUMN banned INTEGER NOT NULL DEFAULT 0");
    {
        std::unique_lock lock(indexMutex_);
        rebuildIndex(*writer_);
        writtenGeneration_ = indexGeneration_;
    }
    syncLog();  // the schema, and the log's directory entry
}

SqliteLeaderboardStore::~SqliteLeaderboardStore() {
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queued_.notify_one();
    committer_.join();  // after committing what is queued
    {
        std::lock_guard lock(syncMutex_);
        syncStopping_ = true;
    }
    syncQueued_.notify_one();
    syncer_.join();  // after syncing and answering what is committed
    if (checkpointer_) {
        sqlite3_wal_hook(writer_->handle(), nullptr, nullptr);
        checkpointer_.reset();
    }
}

void SqliteLeaderboardStore::syncLog() {
    if (!ownSync_) return;
    const int fd = ::open(log_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw LeaderboardStoreError("cannot open the leaderboard's write-ahead log to sync it");
    const int synced = ::fdatasync(fd);
    ::close(fd);
    if (synced != 0) throw LeaderboardStoreError("cannot sync the leaderboard's write-ahead log");
    if (logDirectorySynced_) return;
    // The log is new to the folder once: its entry there must be on disk too.
    const std::filesystem::path folder = log_.has_parent_path() ? log_.parent_path() : ".";
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0 || ::fsync(directory) != 0) {
        if (directory >= 0) ::close(directory);
        throw LeaderboardStoreError("cannot sync the leaderboard's folder");
    }
    ::close(directory);
    logDirectorySynced_ = true;
}

void SqliteLeaderboardStore::rebuildIndex(SqliteConnection& connection) {
    connection.execute("BEGIN");
    try {
        index_.clear();
        indexGeneration_ = generationOf(connection);
        auto rows = connection.prepare(kAllEntries);
        while (rows->step()) {
            index_.set(rows->text(0), static_cast<std::uint64_t>(rows->integer(1)), rows->integer(2),
                       rows->integer(3));
        }
    } catch (...) {
        sqlite3_exec(connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    connection.execute("COMMIT");
}

std::unique_ptr<SqliteConnection> SqliteLeaderboardStore::takeReader() {
    {
        std::lock_guard lock(readersMutex_);
        if (!idleReaders_.empty()) {
            auto reader = std::move(idleReaders_.back());
            idleReaders_.pop_back();
            return reader;
        }
    }
    // Readers use ordinary reads, not a mapped file: with a mapping, a disk read error would kill the
    // server (SIGBUS) instead of failing one request, and mapping showed no clear gain under load.
    return std::make_unique<SqliteConnection>(file_);
}

void SqliteLeaderboardStore::returnReader(std::unique_ptr<SqliteConnection> reader) {
    if (!reader) return;
    if (sqlite3_get_autocommit(reader->handle()) == 0) {
        sqlite3_exec(reader->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    std::lock_guard lock(readersMutex_);
    idleReaders_.push_back(std::move(reader));
}

void SqliteLeaderboardStore::submit(WriteWork run, std::function<void(std::exception_ptr)> done) {
    auto job = std::make_unique<WriteJob>();
    job->run = std::move(run);
    job->done = std::move(done);
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(job));
    }
    queued_.notify_one();
}

void SqliteLeaderboardStore::write(WriteWork run) {
    std::promise<void> committed;
    submit(std::move(run), [&committed](std::exception_ptr error) {
        if (error) {
            committed.set_exception(error);
        } else {
            committed.set_value();
        }
    });
    committed.get_future().get();
}

void SqliteLeaderboardStore::finish(std::vector<std::unique_ptr<WriteJob>>& jobs,
                                    const std::exception_ptr& failure) {
    for (auto& job : jobs) {
        try {
            job->done(job->error ? job->error : failure);
        } catch (...) {
            // A caller's completion has nothing to report to here; the other jobs still get theirs.
        }
    }
    jobs.clear();
}

void SqliteLeaderboardStore::commitLoop() {
    std::vector<std::unique_ptr<WriteJob>> batch;
    for (;;) {
        {
            // At most one batch waits for the sync under way: what arrives meanwhile goes into the next
            // one, so a busy store commits a few large transactions rather than many small ones.
            std::unique_lock lock(syncMutex_);
            syncProgress_.wait(lock, [this] { return unsynced_.empty(); });
        }
        {
            std::unique_lock lock(queueMutex_);
            queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing is left
            // Everything queued while the last batch committed goes into this one.
            batch.swap(queue_);
        }
        // Between two commits: what was committed while the checkpointer copied the log is copied now,
        // a few pages, so that the next commit can start the log over instead of growing it.
        if (checkpointer_) copyLogIfDue();
        const Committed committed = commitBatch(batch);
        if (committed == Committed::none) {
            finish(batch, nullptr);  // every job failed, and nothing needs syncing
            continue;
        }
        if (committed == Committed::changes) {
            {
                std::lock_guard lock(syncMutex_);
                unsynced_.push_back(CommittedBatch{std::move(batch), writtenGeneration_});
            }
            syncQueued_.notify_one();
            batch.clear();
            continue;
        }
        // Another process changed the file: once the batches before this one are in the index, it is
        // read again whole, this batch included.
        waitForSyncer();
        const std::exception_ptr failure = syncFailure();
        {
            std::unique_lock lock(indexMutex_);
            try {
                rebuildIndex(*writer_);
            } catch (...) {
                // The writes are committed; the index catches up at the next batch.
                indexGeneration_ = -1;
            }
        }
        indexAdvanced_.notify_all();
        finish(batch, failure);
    }
}

void SqliteLeaderboardStore::copyLogIfDue() {
    const bool catchUp = checkpointer_->mustCatchUp();
    if (!checkpointer_->tailDue() && !catchUp) return;
    // While the checkpointer copies, a second checkpoint is refused at once. Far behind, the writer waits
    // for it (so writes slow down to what the disk takes) and copies the rest; otherwise it leaves it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sqlite3_wal_checkpoint_v2(writer_->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                     nullptr) == SQLITE_BUSY &&
           catchUp && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::exception_ptr SqliteLeaderboardStore::syncFailure() {
    try {
        syncLog();
        return nullptr;
    } catch (...) {
        return std::current_exception();
    }
}

void SqliteLeaderboardStore::waitForSyncer() {
    std::unique_lock lock(syncMutex_);
    syncProgress_.wait(lock, [this] { return unsynced_.empty() && !syncing_; });
}

void SqliteLeaderboardStore::syncLoop() {
    std::vector<CommittedBatch> batches;
    for (;;) {
        {
            std::unique_lock lock(syncMutex_);
            syncQueued_.wait(lock, [this] { return syncStopping_ || !unsynced_.empty(); });
            if (unsynced_.empty()) return;  // stopping, and nothing is left
            batches.swap(unsynced_);
            syncing_ = true;
        }
        syncProgress_.notify_all();
        // One sync for every batch committed before it began.
        const std::exception_ptr failure = syncFailure();
        {
            std::unique_lock lock(indexMutex_);
            for (const CommittedBatch& committed : batches) {
                // A stale index stays stale (a rebuild reads the writes from the file), and so does one
                // whose writes are in the file but may not be on disk.
                if (failure) indexGeneration_ = -1;
                if (indexGeneration_ < 0) continue;
                try {
                    applyToIndex(committed.jobs);
                    indexGeneration_ = committed.generation;
                } catch (...) {
                    indexGeneration_ = -1;  // out of memory: the next batch rebuilds the index
                }
            }
        }
        indexAdvanced_.notify_all();
        for (CommittedBatch& committed : batches) finish(committed.jobs, failure);
        batches.clear();
        {
            std::lock_guard lock(syncMutex_);
            syncing_ = false;
        }
        syncProgress_.notify_all();
    }
}

SqliteLeaderboardStore::Committed SqliteLeaderboardStore::commitBatch(
    std::vector<std::unique_ptr<WriteJob>>& batch) {
    SqliteConnection& db = *writer_;
    bool foreignChange = false;
    bool changed = false;
    try {
        db.execute("BEGIN IMMEDIATE");
        const std::int64_t generation = generationOf(db);
        {
            std::shared_lock lock(indexMutex_);
            foreignChange = generation != writtenGeneration_ || indexGeneration_ < 0;
        }
        const auto before = sqlite3_total_changes64(db.handle());
        for (auto& job : batch) {
            // Each job in its own savepoint, so one refused write does not undo the others.
            db.prepare(kSavepoint)->step();
            try {
                job->run(db, job->changes);
                db.prepare(kRelease)->step();
            } catch (...) {
                job->error = std::current_exception();
                job->changes.clear();
                sqlite3_exec(db.handle(), "ROLLBACK TO job; RELEASE job", nullptr, nullptr, nullptr);
            }
        }
        changed = sqlite3_total_changes64(db.handle()) != before;
        if (changed) {
            auto bump = db.prepare(kBumpGeneration);
            bump->step();
        }
        db.execute("COMMIT");
        writtenGeneration_ = generation + (changed ? 1 : 0);
    } catch (...) {
        sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        for (auto& job : batch) {
            if (!job->error) job->error = std::current_exception();
        }
        return Committed::none;
    }
    return foreignChange ? Committed::foreignChanges : Committed::changes;
}

void SqliteLeaderboardStore::applyToIndex(const std::vector<std::unique_ptr<WriteJob>>& batch) {
    for (const auto& job : batch) {
        for (const IndexChange& change : job->changes) {
            if (change.erased) {
                index_.erase(change.board, change.userId);
            } else {
                index_.set(change.board, change.userId, change.score, change.updatedMs);
            }
        }
    }
}

std::uint64_t SqliteLeaderboardStore::createUser(std::string_view displayName, std::string_view tokenHash,
                                                 std::int64_t nowMs) {
    std::uint64_t id = 0;
    write([&](SqliteConnection& db, std::vector<IndexChange>&) {
        auto insert = db.prepare(kCreateUser);
        insert->bind(1, displayName).bind(2, tokenHash).bind(3, nowMs).step();
        id = static_cast<std::uint64_t>(db.lastInsertId());
    });
    return id;
}

std::optional<UserRecord> SqliteLeaderboardStore::findUser(std::uint64_t id) {
    ReaderLease reader(*this);
    auto select = reader->prepare(kFindUser);
    select->bind(1, static_cast<std::int64_t>(id));
    if (!select->step()) return std::nullopt;
    return UserRecord{id, select->text(0), select->text(1), select->integer(2) != 0};
}

bool SqliteLeaderboardStore::renameUser(std::uint64_t id, std::string_view displayName) {
    bool renamed = false;
    write([&](SqliteConnection& db, std::vector<IndexChange>&) {
        auto update = db.prepare(kRenameUser);
        update->bind(1, displayName).bind(2, static_cast<std::int64_t>(id)).step();
        renamed = db.changes() == 1;
    });
    return renamed;
}

std::optional<std::uint64_t> SqliteLeaderboardStore::findRankedUserByName(std::string_view board,
                                                                          std::string_view displayName) {
    ReaderLease reader(*this);
    auto select = reader->prepare(kRankedUserByName);
    select->bind(1, board).bind(2, displayName);
    if (!select->step()) return std::nullopt;
    return static_cast<std::uint64_t>(select->integer(0));
}

EntryPage SqliteLeaderboardStore::readPage(const PageQuery& query) {
    ReaderLease reader(*this);
    // The ranks come from the index, the rows from one snapshot of the file, taken only once the index
    // shows that snapshot or a later state: a batch this store committed shows in the file before its
    // sync and in the index after it, so a page waits for the sync rather than show a write that is not
    // on disk yet. Each row must still hold the score and time the index has for it (a row that changed
    // since the snapshot sends the page round again). An index that stays behind means another process
    // or store wrote the file: rebuild it.
    for (int attempt = 0;; ++attempt) {
        if (attempt >= 16) throw LeaderboardStoreError("leaderboard index does not settle");
        reader->execute("BEGIN");
        EntryPage page;
        bool behind = false;
        bool current = true;
        try {
            const std::int64_t snapshot = generationOf(*reader);
            std::vector<RankIndex::Key> keys;
            std::optional<std::int64_t> first;
            {
                std::shared_lock lock(indexMutex_);
                behind = !indexAdvanced_.wait_for(lock, std::chrono::milliseconds(100),
                                                  [&] { return indexGeneration_ >= snapshot; });
                if (!behind) {
                    page.total = index_.size(query.board);
                    std::optional<std::int64_t> viewerRank;
                    if (query.start == PageStart::centeredOnViewer ||
                        query.start == PageStart::centeredOnViewerOrTop) {
                        viewerRank = index_.rankOf(query.board, query.viewer);
                    }
                    first = firstRank(query, viewerRank, page.total);
                    if (first) keys = index_.range(query.board, *first, query.count);
                }
            }
            for (std::size_t i = 0; i < keys.size() && current; ++i) {
                auto row = reader->prepare(kPageRow);
                row->bind(1, query.board).bind(2, static_cast<std::int64_t>(keys[i].userId));
                current =
                    row->step() && row->integer(0) == keys[i].score && row->integer(1) == keys[i].updatedMs;
                if (current) {
                    page.entries.push_back(EntryRecord{*first + static_cast<std::int64_t>(i), keys[i].userId,
                                                       row->text(3), keys[i].score, keys[i].updatedMs,
                                                       row->blob(2)});
                }
            }
            reader->execute("COMMIT");
            if (!behind && current) return page;
        } catch (...) {
            sqlite3_exec(reader->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        // Nothing here moves it: another process or store wrote the file. An empty write rebuilds the index.
        if (behind) write([](SqliteConnection&, std::vector<IndexChange>&) {});
    }
}

bool SqliteLeaderboardStore::upsertEntry(SqliteConnection& db, std::string_view board, std::uint64_t userId,
                                         std::int64_t score, std::span<const std::uint8_t> extraData,
                                         bool forceUpdate, std::int64_t nowMs,
                                         std::vector<IndexChange>& changes) {
    auto upsert = db.prepare(kUpsert);
    upsert->bind(1, board)
        .bind(2, static_cast<std::int64_t>(userId))
        .bind(3, score)
        .bind(4, extraData)
        .bind(5, nowMs)
        .bind(6, std::int64_t{forceUpdate ? 1 : 0});
    upsert->step();
    const bool written = db.changes() > 0;
    if (written) changes.push_back(IndexChange{std::string(board), userId, false, score, nowMs});
    return written;
}

bool SqliteLeaderboardStore::writeEntry(std::string_view board, std::uint64_t userId, std::int64_t score,
                                        std::span<const std::uint8_t> extraData, bool forceUpdate,
                                        std::int64_t nowMs) {
    bool written = false;
    write([&](SqliteConnection& db, std::vector<IndexChange>& changes) {
        written = upsertEntry(db, board, userId, score, extraData, forceUpdate, nowMs, changes);
    });
    return written;
}

void SqliteLeaderboardStore::writeEntryAsync(std::string board, std::uint64_t userId, std::int64_t score,
                                             std::vector<std::uint8_t> extraData, bool forceUpdate,
                                             std::int64_t nowMs, WriteDone done) {
    // The job outlives this call: it owns its inputs and its result.
    auto written = std::make_shared<bool>(false);
    submit(
        [board = std::move(board), userId, score, extraData = std::move(extraData), forceUpdate, nowMs,
         written](SqliteConnection& db, std::vector<IndexChange>& changes) {
            *written = upsertEntry(db, board, userId, score, extraData, forceUpdate, nowMs, changes);
        },
        [written, done = std::move(done)](std::exception_ptr error) { done(error, !error && *written); });
}

bool SqliteLeaderboardStore::removeEntry(std::string_view board, std::uint64_t userId) {
    bool removed = false;
    write([&](SqliteConnection& db, std::vector<IndexChange>& changes) {
        auto remove = db.prepare(kRemoveEntry);
        remove->bind(1, board).bind(2, static_cast<std::int64_t>(userId)).step();
        removed = db.changes() > 0;
        if (removed) changes.push_back(IndexChange{std::string(board), userId, true, 0, 0});
    });
    return removed;
}

bool SqliteLeaderboardStore::setBanned(std::uint64_t userId, bool banned) {
    bool changed = false;
    write([&](SqliteConnection& db, std::vector<IndexChange>&) {
        auto update = db.prepare(kSetBanned);
        update->bind(1, std::int64_t{banned ? 1 : 0}).bind(2, static_cast<std::int64_t>(userId)).step();
        changed = db.changes() > 0;
    });
    return changed;
}

void SqliteLeaderboardStore::ping() {
    ReaderLease reader(*this);
    auto select = reader->prepare(kPing);
    select->step();
}

}  // namespace ringshot
