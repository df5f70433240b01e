/*
 * Runs store requests on one worker thread and hands their results back to the main thread.
 * submit() queues a job in Shared, work() runs it against the backend it was queued with and
 * pushes a completion, and pump() takes the completions that are ready and runs their callbacks.
 * The queues, counters and backend pointers in Shared are guarded by its mutex, which is not held
 * while a request's backend call or a callback runs. The worker holds Shared and not the service,
 * so it can outlive the service at shutdown.
 */
#include "platform/store/StoreService.h"

#include <atomic>
#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

namespace ringshot {
StoreService::StoreService(std::unique_ptr<StoreBackend> backend, std::chrono::milliseconds shutdownWait)
    : shutdownWait_(shutdownWait) {
    // The backend is in place before the thread starts. The thread captures shared_ and not this,
    // so its state stays valid if the destructor has to leave it behind.
    shared_->backend = std::move(backend);
    worker_ = std::thread([shared = shared_] { work(shared); });
}

StoreService::~StoreService() {
    detach();
    WorldServices::forget(this);
    std::shared_ptr<StoreBackend> active;
    std::shared_ptr<StoreBackend> latest;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        shared_->jobs.clear();
        // Both are copied so that cancel() runs outside the lock. They differ when
        // replaceBackend() was called while a job of the older backend was still running.
        active = shared_->active;
        latest = shared_->backend;
    }
    shared_->jobsReady.notify_all();
    if (active) active->cancel();
    if (latest && latest != active) latest->cancel();
    bool finished = false;
    {
        std::unique_lock lock(shared_->mutex);
        finished = shared_->workerDone.wait_for(lock, shutdownWait_, [&] { return shared_->finished; });
    }
    if (finished) {
        worker_.join();
    } else {
        // The backend ignores the cancel (a disk that hangs, a backend without one): quitting must not
        // wait for it. The worker owns what it still needs and ends when the backend returns.
        Debug::Log("The store request in progress did not stop in time; it is left to finish on its own");
        // A std::thread destroyed while joinable ends the program, so it must be detached here.
        worker_.detach();
    }
}

StoreService* StoreService::current() {
    return WorldServices::active().store;
}
void StoreService::setCurrent(StoreService* service) {
    WorldServices::active().store = service;
}

template <class T>
std::shared_ptr<StoreRequest<T>> StoreService::submit(std::function<StoreMessage<T>(StoreBackend&)> call) {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->backend || shared_->stopping) return nullptr;
    auto request = std::make_shared<StoreRequest<T>>(shared_->nextRequestId++);
    ++shared_->pending;
    // The job sits in a queue inside Shared, so a strong pointer here would make Shared own
    // itself. The raw backend pointer stays valid because the Job's own shared_ptr is held until
    // run() has returned.
    std::weak_ptr<Shared> weak = shared_;
    shared_->jobs.push_back(
        {shared_->backend, [weak, backend = shared_->backend.get(), request, call = std::move(call)] {
             StoreMessage<T> message;
             try {
                 message = call(*backend);
             } catch (const std::exception& failure) {
                 // An exception leaving the thread would end the program; as a failed message it
                 // reaches the request's callback like any other result.
                 message = StoreMessage<T>::failure(std::string("store request failed: ") + failure.what());
             }
             auto shared = weak.lock();
             if (!shared) return;
             {
                 std::lock_guard done(shared->mutex);
                 if (shared->stopping) return;  // nobody will pump it
                 // Notes are collected on the worker but logged by pump(), just before the
                 // request's callback on the main thread.
                 shared->completions.push_back(
                     [request, message = std::move(message), notes = backend->takeNotes()]() mutable {
                         for (const std::string& line : notes) Debug::Log(line);
                         request->complete(std::move(message));
                     });
             }
             shared->completionsReady.notify_all();
         }});
    shared_->jobsReady.notify_one();
    return request;
}

void StoreService::work(const std::shared_ptr<Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->jobsReady.wait(lock, [&] { return shared->stopping || !shared->jobs.empty(); });
        if (shared->stopping) break;
        Shared::Job job = std::move(shared->jobs.front());
        shared->jobs.pop_front();
        // Set before unlocking, so the destructor can find and cancel a backend that is in the
        // middle of a job.
        shared->active = job.backend;
        lock.unlock();
        job.run();
        job = {};  // release the backend it holds outside the lock
        lock.lock();
        shared->active.reset();
    }
    shared->finished = true;
    shared->workerDone.notify_all();
}

std::shared_ptr<StoreRequest<StoreUser>> StoreService::getLoggedInUser() {
    return submit<StoreUser>([](StoreBackend& backend) { return backend.loggedInUser(); });
}

std::shared_ptr<StoreRequest<LeaderboardEntryList>> StoreService::getEntries(
    const std::string& leaderboardName, int limit, LeaderboardFilterType, LeaderboardStartAt startAt) {
    LeaderboardPageRequest page{leaderboardName, limit, startAt, std::nullopt};
    return submit<LeaderboardEntryList>([page](StoreBackend& backend) { return backend.entries(page); });
}

std::shared_ptr<StoreRequest<LeaderboardEntryList>> StoreService::getNextEntries(
    const LeaderboardEntryList& list) {
    if (list.leaderboardName.empty()) return nullptr;
    // The page is copied into the job, since the caller's list may be gone by the time the worker
    // runs it.
    LeaderboardPageRequest page{list.leaderboardName, list.limit, LeaderboardStartAt::top,
                                list.nextPageRank()};
    return submit<LeaderboardEntryList>([page](StoreBackend& backend) { return backend.entries(page); });
}

std::shared_ptr<StoreRequest<LeaderboardEntryList>> StoreService::getPreviousEntries(
    const LeaderboardEntryList& list) {
    if (list.leaderboardName.empty()) return nullptr;
    LeaderboardPageRequest page{list.leaderboardName, list.limit, LeaderboardStartAt::top,
                                list.previousPageRank()};
    return submit<LeaderboardEntryList>([page](StoreBackend& backend) { return backend.entries(page); });
}

std::shared_ptr<StoreRequest<StoreUser>> StoreService::updateDisplayName(std::string displayName) {
    return submit<StoreUser>([displayName = std::move(displayName)](StoreBackend& backend) {
        return backend.updateDisplayName(displayName);
    });
}

std::shared_ptr<StoreRequest<bool>> StoreService::writeEntry(const std::string& leaderboardName,
                                                             std::int64_t score,
                                                             std::vector<std::uint8_t> extraData,
                                                             bool forceUpdate) {
    return submit<bool>(
        [leaderboardName, score, extraData = std::move(extraData), forceUpdate](StoreBackend& backend) {
            return backend.writeEntry(leaderboardName, score, extraData, forceUpdate);
        });
}

std::size_t StoreService::pump() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(shared_->mutex);
        // The swap takes the whole batch; completions that arrive during the callbacks wait for
        // the next pump(). With five pending and three ready, pending drops to two before the
        // first callback runs, and three is returned.
        ready.swap(shared_->completions);
        shared_->pending -= ready.size();
    }
    // Outside the lock: a callback may make the next request.
    for (auto& completion : ready) completion();
    return ready.size();
}

void StoreService::attach(World& world) {
    // Attaching again must not leave the earlier handler behind: it captures this, and would pump
    // twice or outlive the service.
    detach();
    world_ = &world;
    frameHandle_ = world.onFrameBegin().add([this] { pump(); });
}

void StoreService::detach() {
    if (world_) world_->onFrameBegin().remove(frameHandle_);
    world_ = nullptr;
    frameHandle_ = 0;
}

std::size_t StoreService::pending() const {
    std::lock_guard lock(shared_->mutex);
    // Counts requests that are queued, running, or finished but not yet pumped.
    return shared_->pending;
}

// Runs no callback itself: after true, pump() must still be called. With nothing submitted it
// waits out the whole timeout.
bool StoreService::waitForCompletion(std::chrono::milliseconds timeout) {
    std::unique_lock lock(shared_->mutex);
    return shared_->completionsReady.wait_for(lock, timeout, [&] { return !shared_->completions.empty(); });
}

void StoreService::replaceBackend(std::unique_ptr<StoreBackend> backend) {
    std::shared_ptr<StoreBackend> old;
    {
        std::lock_guard lock(shared_->mutex);
        // old is declared outside the lock's block, so if this was the last owner the backend is
        // destroyed after the mutex is released.
        old = std::exchange(shared_->backend, std::move(backend));
    }
    // `old` may still be held by queued jobs; the last of them releases it on the worker.
}

std::string StoreService::backendKind() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->backend ? std::string(shared_->backend->kind()) : std::string();
}

}  // namespace ringshot
