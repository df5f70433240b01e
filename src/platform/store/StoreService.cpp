#include "platform/store/StoreService.h"

#include <atomic>
#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

namespace ringshot {
namespace {

std::atomic<StoreService*> currentService{nullptr};

}  // namespace

StoreService::StoreService(std::unique_ptr<StoreBackend> backend)
    : backend_(std::move(backend)), worker_([this] { work(); }) {}

StoreService::~StoreService() {
    detach();
    StoreService* self = this;
    currentService.compare_exchange_strong(self, nullptr);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    jobsReady_.notify_all();
    worker_.join();
}

StoreService* StoreService::current() { return currentService.load(); }
void StoreService::setCurrent(StoreService* service) { currentService.store(service); }

template <class T>
std::shared_ptr<StoreRequest<T>> StoreService::submit(std::function<StoreMessage<T>(StoreBackend&)> call) {
    std::lock_guard lock(mutex_);
    if (!backend_ || stopping_) return nullptr;
    auto request = std::make_shared<StoreRequest<T>>(nextRequestId_++);
    ++pending_;
    jobs_.push_back([this, backend = backend_, request, call = std::move(call)] {
        StoreMessage<T> message;
        try {
            message = call(*backend);
        } catch (const std::exception& failure) {
            message = StoreMessage<T>::failure(std::string("store request failed: ") + failure.what());
        }
        {
            std::lock_guard done(mutex_);
            completions_.push_back([request, message = std::move(message), notes = backend->takeNotes()]() mutable {
                for (const std::string& line : notes) Debug::Log(line);
                request->complete(std::move(message));
            });
        }
        completionsReady_.notify_all();
    });
    jobsReady_.notify_one();
    return request;
}

void StoreService::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        jobsReady_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        job = nullptr;  // release the backend it holds outside the lock
        lock.lock();
    }
}

std::shared_ptr<StoreRequest<StoreUser>> StoreService::getLoggedInUser() {
    return submit<StoreUser>([](StoreBackend& backend) { return backend.loggedInUser(); });
}

std::shared_ptr<StoreRequest<LeaderboardEntryList>> StoreService::getEntries(const std::string& leaderboardName,
                                                                             int limit, LeaderboardFilterType,
                                                                             LeaderboardStartAt startAt) {
    LeaderboardPageRequest page{leaderboardName, limit, startAt, std::nullopt};
    return submit<LeaderboardEntryList>([page](StoreBackend& backend) { return backend.entries(page); });
}

std::shared_ptr<StoreRequest<LeaderboardEntryList>> StoreService::getNextEntries(const LeaderboardEntryList& list) {
    if (list.leaderboardName.empty()) return nullptr;
    LeaderboardPageRequest page{list.leaderboardName, list.limit, LeaderboardStartAt::top, list.nextPageRank()};
    return submit<LeaderboardEntryList>([page](StoreBackend& backend) { return backend.entries(page); });
}

std::shared_ptr<StoreRequest<LeaderboardEntryList>> StoreService::getPreviousEntries(
    const LeaderboardEntryList& list) {
    if (list.leaderboardName.empty()) return nullptr;
    LeaderboardPageRequest page{list.leaderboardName, list.limit, LeaderboardStartAt::top, list.previousPageRank()};
    return submit<LeaderboardEntryList>([page](StoreBackend& backend) { return backend.entries(page); });
}

std::shared_ptr<StoreRequest<bool>> StoreService::writeEntry(const std::string& leaderboardName, std::int64_t score,
                                                             std::vector<std::uint8_t> extraData, bool forceUpdate) {
    return submit<bool>([leaderboardName, score, extraData = std::move(extraData), forceUpdate](StoreBackend& backend) {
        return backend.writeEntry(leaderboardName, score, extraData, forceUpdate);
    });
}

std::size_t StoreService::pump() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(completions_);
        pending_ -= ready.size();
    }
    // Outside the lock: a callback may make the next request.
    for (auto& completion : ready) completion();
    return ready.size();
}

void StoreService::attach(World& world) {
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
    std::lock_guard lock(mutex_);
    return pending_;
}

bool StoreService::waitForCompletion(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return completionsReady_.wait_for(lock, timeout, [&] { return !completions_.empty(); });
}

void StoreService::replaceBackend(std::unique_ptr<StoreBackend> backend) {
    std::shared_ptr<StoreBackend> old;
    {
        std::lock_guard lock(mutex_);
        old = std::exchange(backend_, std::move(backend));
    }
    // `old` may still be held by queued jobs; the last of them releases it on the worker.
}

std::string StoreService::backendKind() const {
    std::lock_guard lock(mutex_);
    return backend_ ? std::string(backend_->kind()) : std::string();
}

}  // namespace ringshot
