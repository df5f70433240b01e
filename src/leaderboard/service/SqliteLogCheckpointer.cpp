#include "leaderboard/service/SqliteLogCheckpointer.h"

#include <sqlite3.h>

namespace ringshot {

SqliteLogCheckpointer::SqliteLogCheckpointer(const std::filesystem::path& file, int pagesBetween)
    : pagesBetween_(pagesBetween), connection_(std::make_unique<SqliteConnection>(file)) {
    // A checkpoint syncs the log before it copies and the file after: a page reaches the file only once
    // its log entry is on disk, and the log starts over only once the file holds everything in it.
    connection_->execute("PRAGMA synchronous=NORMAL");
    // A connection finds out that the file uses a log at its first read; until then it cannot checkpoint.
    connection_->execute("SELECT COUNT(*) FROM sqlite_master");
    thread_ = std::thread([this] { run(); });
}

SqliteLogCheckpointer::~SqliteLogCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SqliteLogCheckpointer::logGrew(int pages) {
    logPages_ = pages;
    {
        std::lock_guard lock(mutex_);
        // A log smaller than at the last request has started over.
        if (pages < pagesAtLastRequest_) pagesAtLastRequest_ = 0;
        if (pages - pagesAtLastRequest_ < pagesBetween_) return;
        pagesAtLastRequest_ = pages;
        requested_ = true;
    }
    wake_.notify_one();
}

void SqliteLogCheckpointer::run() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || requested_; });
            if (stopping_) return;
            requested_ = false;
        }
        // Passive: copies what no reader still needs and never waits for the writer or a reader. A
        // failure leaves the pages in the log, where readers find them; the next request tries again.
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            int logPages = 0;
            int copiedPages = 0;
            const int result = sqlite3_wal_checkpoint_v2(connection_->handle(), nullptr,
                                                         SQLITE_CHECKPOINT_PASSIVE, &logPages, &copiedPages);
            if (result != SQLITE_OK) break;
            // What the writer committed during the pass is still to copy; the log's pages are counted
            // from its start, so one that started over meanwhile has nothing much left.
            const int left = logPages_.load() - copiedPages;
            if (left <= kTailPages || pass + 1 == kMaxPasses) {
                tailDue_ = true;
                break;
            }
        }
    }
}

}  // namespace ringshot
