#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "leaderboard/service/SqliteConnection.h"

namespace ringshot {

// Copies a busy file's write-ahead log back into the file on its own thread and connection.
//
// SQLite's own checkpoint runs inside the commit that grows the log past its limit: on a board of a
// million entries that commit copies about a thousand scattered pages and syncs the file, several
// milliseconds every few dozen commits, and every write queued behind it waits that long. Here the
// writer only reports the log's size after each commit (logGrew); past the limit this thread does the
// copying and the file's sync while commits go on. Commits made meanwhile stay in the log, and the log
// can start over from its beginning only once everything in it is copied at a moment no commit is under
// way: this thread copies again what came in during its last pass, while that is more than a few pages,
// and then leaves the rest to the writer's own connection between two commits (tailDue), a pass of a
// few pages. Should this thread fall far behind (a disk slower than the writes), the writer copies
// the log itself before it commits again (mustCatchUp): the log stays bounded and writes slow down.
class SqliteLogCheckpointer {
public:
    // pagesBetween: the log's size in pages that starts a checkpoint. Throws LeaderboardStoreError when
    // the file cannot be opened.
    SqliteLogCheckpointer(const std::filesystem::path& file, int pagesBetween);
    // Finishes the checkpoint under way, if any.
    ~SqliteLogCheckpointer();
    SqliteLogCheckpointer(const SqliteLogCheckpointer&) = delete;
    SqliteLogCheckpointer& operator=(const SqliteLogCheckpointer&) = delete;

    // The writer's connection committed and its log now holds this many pages. Cheap; any thread.
    void logGrew(int pages);
    // Whether this thread has copied all but a few pages since the last call: the writer should copy the
    // rest before its next commit, so that commit can start the log over.
    bool tailDue() { return tailDue_.exchange(false); }
    // Whether the log has grown so far past its limit that the writer must copy it before it commits
    // again.
    bool mustCatchUp() const { return logPages_.load() >= pagesBetween_ * kCatchUpFactor; }

private:
    static constexpr int kCatchUpFactor = 16;  // log pages, in limits, at which the writer copies itself
    static constexpr int kTailPages = 64;      // what is left for the writer's own pass at most
    static constexpr int kMaxPasses = 8;       // passes in a row before the writer takes what is left

    void run();

    const int pagesBetween_;
    std::unique_ptr<SqliteConnection> connection_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    int pagesAtLastRequest_ = 0;    // the log's size when the last checkpoint was asked for
    std::atomic<int> logPages_{0};  // the log's size after the writer's last commit
    std::atomic<bool> tailDue_{false};
    std::thread thread_;  // last: started when everything it uses is ready
};

}  // namespace ringshot
