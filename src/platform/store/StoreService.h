#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/store/LeaderboardEntryList.h"
#include "platform/store/LeaderboardStartAt.h"
#include "platform/store/StoreBackend.h"
#include "platform/store/StoreRequest.h"
#include "platform/store/StoreUser.h"

namespace ringshot {

class World;

// The store platform's user and leaderboard service, as the game calls it. Each request returns its
// handle at once (or none when it cannot be made) and is carried out on one worker thread in the
// order made; its completion waits in a queue until pump() runs it on the calling (main) thread. No
// request ever blocks a frame.
//
// attach() makes the world's frame begin pump the queue. Detach (or destroy the service) before the
// world goes. Destroying the service cancels the request in progress, if any, and waits for it at most
// shutdownWait: a backend that does not stop in time is left to finish on its own, so quitting never
// hangs on a server. Requests not yet started are dropped and never complete.
class StoreService {
public:
    static constexpr std::chrono::milliseconds kShutdownWait{500};

    explicit StoreService(std::unique_ptr<StoreBackend> backend,
                          std::chrono::milliseconds shutdownWait = kShutdownWait);
    ~StoreService();
    StoreService(const StoreService&) = delete;
    StoreService& operator=(const StoreService&) = delete;

    // The current world's service, which the game's screens use; null when none is installed, which
    // callers treat as "no request handle".
    static StoreService* current();
    static void setCurrent(StoreService* service);

    std::shared_ptr<StoreRequest<StoreUser>> getLoggedInUser();
    std::shared_ptr<StoreRequest<LeaderboardEntryList>> getEntries(const std::string& leaderboardName,
                                                                   int limit, LeaderboardFilterType filter,
                                                                   LeaderboardStartAt startAt);
    // The page after or before the given one. No handle for a list that names no leaderboard.
    std::shared_ptr<StoreRequest<LeaderboardEntryList>> getNextEntries(const LeaderboardEntryList& list);
    std::shared_ptr<StoreRequest<LeaderboardEntryList>> getPreviousEntries(const LeaderboardEntryList& list);
    // data of the completion: whether the entry was written. Without forceUpdate a score that does not
    // beat the stored one is left unwritten (data false, no error).
    std::shared_ptr<StoreRequest<bool>> writeEntry(const std::string& leaderboardName, std::int64_t score,
                                                   std::vector<std::uint8_t> extraData, bool forceUpdate);
    // The name the board shows for this device from now on; data: the user as the board now shows them.
    std::shared_ptr<StoreRequest<StoreUser>> updateDisplayName(std::string displayName);

    // Runs the completions that have arrived; returns how many. Main thread only.
    std::size_t pump();
    void attach(World& world);
    void detach();

    // Requests made and not yet delivered by pump().
    std::size_t pending() const;
    // Blocks until a completion is ready to pump or the time is up: for tests and tools, never a frame.
    bool waitForCompletion(std::chrono::milliseconds timeout);

    // Later requests go to the new backend; those already queued finish on the old one.
    void replaceBackend(std::unique_ptr<StoreBackend> backend);
    std::string backendKind() const;

private:
    // What the worker thread shares with the service. The worker holds it too, so a worker left behind
    // at shutdown finishes on state that is still there.
    struct Shared {
        struct Job {
            std::shared_ptr<StoreBackend> backend;
            std::function<void()> run;
        };
        mutable std::mutex mutex;
        std::condition_variable jobsReady;
        std::condition_variable completionsReady;
        std::condition_variable workerDone;
        std::shared_ptr<StoreBackend> backend;
        std::shared_ptr<StoreBackend> active;  // the backend of the job in progress
        std::deque<Job> jobs;
        std::vector<std::function<void()>> completions;
        std::size_t pending = 0;
        std::uint64_t nextRequestId = 1;
        bool stopping = false;
        bool finished = false;
    };

    template <class T>
    std::shared_ptr<StoreRequest<T>> submit(std::function<StoreMessage<T>(StoreBackend&)> call);
    static void work(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::chrono::milliseconds shutdownWait_;

    World* world_ = nullptr;
    Event<>::Handle frameHandle_ = 0;
    std::thread worker_;
};

}  // namespace ringshot
