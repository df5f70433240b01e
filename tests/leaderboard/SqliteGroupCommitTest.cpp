#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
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

bool isLog(int fd) {
    char target[4096];
    const ssize_t length =
        readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    return length > 4 && std::string_view(target, static_cast<std::size_t>(length)).ends_with("-wal");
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

}  // namespace
}  // namespace ringshot::test
