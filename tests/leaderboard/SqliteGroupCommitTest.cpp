#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "leaderboard/service/SqliteLeaderboardStore.h"
#include "platform/store/StoreTestSupport.h"

namespace {

// Syncs of a write-ahead log ("...-wal") as this process makes them, slowed down on demand so a write
// answered before its sync, or a sync per write, shows.
std::atomic<int> logSyncsStarted{0};
std::atomic<int> logSyncDelayMs{0};

// Writes into a database file itself ("....sqlite", not its log): a checkpoint's copying, slowed down
// on demand so a commit that waits for the copying shows.
std::atomic<long> fileWrites{0};
std::atomic<int> fileWriteDelayUs{0};

bool pathEndsWith(int fd, std::string_view ending) {
    char target[4096];
    const ssize_t length =
        readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    return length > 0 && std::string_view(target, static_cast<std::size_t>(length)).ends_with(ending);
}

bool isLog(int fd) {
    return pathEndsWith(fd, "-wal");
}

int countedSync(int fd, const char* name) {
    using Sync = int (*)(int);
    static const Sync realFdatasync = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fdatasync"));
    static const Sync realFsync = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
    const Sync real = std::string_view(name) == "fsync" ? realFsync : realFdatasync;
    if (!isLog(fd)) return real(fd);
    ++logSyncsStarted;
    std::this_thread::sleep_for(std::chrono::milliseconds(logSyncDelayMs.load()));
    return real(fd);
}

}  // namespace

// Taking the place of the C library's for this test program (the store is linked into it).
extern "C" int fdatasync(int fd) {
    return countedSync(fd, "fdatasync");
}
extern "C" int fsync(int fd) {
    return countedSync(fd, "fsync");
}
extern "C" ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
    using Write = ssize_t (*)(int, const void*, size_t, off64_t);
    static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "pwrite64"));
    if (fileWriteDelayUs.load() > 0 && pathEndsWith(fd, ".sqlite")) {
        ++fileWrites;
        std::this_thread::sleep_for(std::chrono::microseconds(fileWriteDelayUs.load()));
    }
    return real(fd, data, size, offset);
}

namespace ringshot::test {
namespace {

// Many writes in flight at once on a disk whose every sync takes 20 ms: each is answered only after a
// sync of the log that began after the write was handed over (so never sooner than 20 ms), and one
// sync covers many writes.
TEST(SqliteGroupCommitTest, WritesAreAnsweredAfterTheirSyncAndShareIt) {
    ScratchFolder folder("group-commit");
    SqliteLeaderboardStore store(folder.path() / "board.sqlite");
    std::vector<std::uint64_t> users;
    for (int i = 0; i < 64; ++i) users.push_back(store.createUser("P" + std::to_string(i), "hash", 0));

    constexpr auto kSyncDelay = std::chrono::milliseconds(20);
    logSyncDelayMs = static_cast<int>(kSyncDelay.count());
    const int syncsBefore = logSyncsStarted;
    std::mutex mutex;
    std::condition_variable allDone;
    int answered = 0;
    int answeredEarly = 0;
    int failed = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < 4; ++round) {
        for (std::size_t i = 0; i < users.size(); ++i) {
            const auto handedOver = std::chrono::steady_clock::now();
            store.writeEntryAsync("MAINSCORE", users[i], round * 100 + static_cast<int>(i), {}, false, round,
                                  [&, handedOver](std::exception_ptr error, bool written) {
                                      // The sync that covers it begins after it was handed over.
                                      const bool early =
                                          std::chrono::steady_clock::now() - handedOver < kSyncDelay;
                                      std::lock_guard lock(mutex);
                                      if (error || !written) ++failed;
                                      if (early) ++answeredEarly;
                                      if (++answered == 4 * static_cast<int>(users.size()))
                                          allDone.notify_all();
                                  });
        }
    }
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(allDone.wait_for(lock, std::chrono::seconds(20), [&] { return answered == 256; }));
    }
    const auto took = std::chrono::steady_clock::now() - started;
    logSyncDelayMs = 0;

    EXPECT_EQ(failed, 0);
    EXPECT_EQ(answeredEarly, 0) << "writes answered sooner than a sync takes";
    const int syncs = logSyncsStarted - syncsBefore;
    EXPECT_GE(syncs, 1);
    EXPECT_LE(syncs, 32) << "256 writes took " << syncs << " syncs";
    EXPECT_LT(took, std::chrono::milliseconds(256 * kSyncDelay.count() / 4));
    EXPECT_EQ(store.readPage(PageQuery{"MAINSCORE"}).entries.at(0).score, 363);
}

// The log's size on disk, or 0 before it exists.
std::uintmax_t logSize(const std::filesystem::path& file) {
    std::error_code ignored;
    const auto size = std::filesystem::file_size(file.string() + "-wal", ignored);
    return ignored ? 0 : size;
}

// Each write in these tests goes to a board of its own with 4 KB of extra data: a new row and a new
// overflow page, so the log grows by pages that are all different and a checkpoint has them all to copy.
std::string boardFor(int n) {
    return "B" + std::to_string(n);
}

// Writes back to back, 32 always in flight, on an ordinary disk: the log is copied back into the file
// and starts over again and again, instead of growing with every write (it would reach about 50 MB).
TEST(SqliteGroupCommitTest, UnderSteadyWritesTheLogStartsOverInsteadOfGrowing) {
    ScratchFolder folder("log-bound");
    const auto file = folder.path() / "board.sqlite";
    SqliteLeaderboardStore store(file);
    const std::uint64_t user = store.createUser("P", "hash", 0);
    const std::vector<std::uint8_t> extra(4000, 7);

    constexpr int kWrites = 12000;
    std::mutex mutex;
    std::condition_variable progress;
    int inFlight = 0;
    int answered = 0;
    int failed = 0;
    std::uintmax_t largestLog = 0;
    std::unique_lock lock(mutex);
    for (int next = 0; next < kWrites;) {
        while (inFlight < 32 && next < kWrites) {
            ++inFlight;
            lock.unlock();
            store.writeEntryAsync(boardFor(next), user, next, extra, true, next,
                                  [&](std::exception_ptr error, bool written) {
                                      std::lock_guard answeredLock(mutex);
                                      if (error || !written) ++failed;
                                      ++answered;
                                      --inFlight;
                                      progress.notify_all();
                                  });
            ++next;
            lock.lock();
        }
        progress.wait_for(lock, std::chrono::milliseconds(2));
        largestLog = std::max(largestLog, logSize(file));
    }
    ASSERT_TRUE(progress.wait_for(lock, std::chrono::seconds(30), [&] { return inFlight == 0; }));
    largestLog = std::max(largestLog, logSize(file));

    EXPECT_EQ(failed, 0);
    EXPECT_EQ(answered, kWrites);
    EXPECT_LT(largestLog, std::uintmax_t{16} << 20);
}

// One write after another while the file's disk copies a page in a millisecond, so that copying a log
// of a thousand pages (here about 570 different ones) takes over half a second: the copying happens
// beside the commits, and no write waits for it.
TEST(SqliteGroupCommitTest, CopyingTheLogBackHoldsUpNoWrite) {
    ScratchFolder folder("checkpoint");
    SqliteLeaderboardStore store(folder.path() / "board.sqlite");
    const std::uint64_t user = store.createUser("P", "hash", 0);
    const std::vector<std::uint8_t> extra(16000, 7);  // four pages of their own per write

    fileWriteDelayUs = 1000;
    const long copiedBefore = fileWrites;
    const auto copied = [&] { return fileWrites - copiedBefore; };
    auto slowest = std::chrono::steady_clock::duration::zero();
    int writes = 0;
    const auto started = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> enoughCopied;
    // Until half a second after more than a log's pages were copied (or at most 30 s).
    while (std::chrono::steady_clock::now() - started < std::chrono::seconds(30)) {
        if (!enoughCopied && copied() >= 1000) enoughCopied = std::chrono::steady_clock::now();
        if (enoughCopied && std::chrono::steady_clock::now() - *enoughCopied > std::chrono::milliseconds(500))
            break;
        const auto handedOver = std::chrono::steady_clock::now();
        ASSERT_TRUE(store.writeEntry(boardFor(writes), user, writes, extra, true, writes));
        slowest = std::max(slowest, std::chrono::steady_clock::now() - handedOver);
        ++writes;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    fileWriteDelayUs = 0;

    ASSERT_TRUE(enoughCopied) << "the log was not copied back; " << writes << " writes, " << copied()
                              << " pages copied";
    EXPECT_LT(slowest, std::chrono::milliseconds(300))
        << "a write waited for the log's copying; " << writes << " writes, " << copied() << " pages copied";
}

}  // namespace
}  // namespace ringshot::test
