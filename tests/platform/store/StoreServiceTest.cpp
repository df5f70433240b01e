#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/engine/World.h"
#include "platform/store/OfflineStoreBackend.h"
#include "platform/store/StoreService.h"
#include "platform/store/StoreTestSupport.h"
#include "support/TestWorld.h"

namespace ringshot::test {
namespace {

// A backend that answers from a script and can be held at a gate, to see what waits for what.
class GatedBackend : public StoreBackend {
public:
    std::string_view kind() const override { return "gated"; }
    StoreMessage<StoreUser> loggedInUser() override {
        pass();
        callerThread = std::this_thread::get_id();
        if (throwOnUser) throw std::runtime_error("disk on fire");
        return StoreMessage<StoreUser>::success(StoreUser{42, "Ann"});
    }
    StoreMessage<LeaderboardEntryList> entries(const LeaderboardPageRequest& request) override {
        pass();
        std::lock_guard lock(mutex);
        pages.push_back(request);
        LeaderboardEntryList list;
        list.leaderboardName = request.leaderboardName;
        return StoreMessage<LeaderboardEntryList>::success(list);
    }
    StoreMessage<bool> writeEntry(const std::string&, std::int64_t score, const std::vector<std::uint8_t>&,
                                  bool) override {
        pass();
        std::lock_guard lock(mutex);
        writes.push_back(score);
        return StoreMessage<bool>::success(true);
    }
    StoreMessage<StoreUser> updateDisplayName(const std::string& name) override {
        pass();
        return StoreMessage<StoreUser>::success(StoreUser{42, name});
    }

    void close() {
        std::lock_guard lock(mutex);
        open = false;
    }
    // Notifies under the lock: the service may destroy this backend as soon as the worker passes.
    void release() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    void awaitArrivals(int count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return arrived >= count; });
    }
    std::size_t writeCount() {
        std::lock_guard lock(mutex);
        return writes.size();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool open = true;
    bool throwOnUser = false;
    int arrived = 0;  // calls that reached the backend
    std::thread::id callerThread;
    std::vector<std::int64_t> writes;
    std::vector<LeaderboardPageRequest> pages;

private:
    void pass() {
        std::unique_lock lock(mutex);
        ++arrived;
        changed.notify_all();
        changed.wait(lock, [&] { return open; });
    }
};

struct Rig {
    Rig() {
        auto owned = std::make_unique<GatedBackend>();
        backend = owned.get();
        service = std::make_unique<StoreService>(std::move(owned));
    }
    GatedBackend* backend;
    std::unique_ptr<StoreService> service;
};

TEST(StoreService, CompletesOnlyInPumpOnTheMainThreadInRequestOrder) {
    Rig rig;
    std::vector<std::int64_t> order;
    std::vector<std::thread::id> threads;
    // Set only around pump(): a completion that runs anywhere else (on the worker, or on this thread in a
    // wait) sees it false, whenever it happens to run.
    std::atomic<bool> pumping{false};
    std::atomic<int> outsidePump{0};
    const auto pump = [&] {
        pumping = true;
        rig.service->pump();
        pumping = false;
    };
    for (int score : {3, 1, 2}) {
        auto request = rig.service->writeEntry("MAINSCORE", score, {}, true);
        ASSERT_TRUE(request);
        request->onComplete([&, score](const StoreMessage<bool>& message) {
            EXPECT_TRUE(message.data);
            if (!pumping) ++outsidePump;
            order.push_back(score);
            threads.push_back(std::this_thread::get_id());
        });
    }
    // Completions wait for the pump however long the worker has been done.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (rig.backend->writeCount() < 3 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(rig.service->waitForCompletion(std::chrono::seconds(5)));
    const auto pumpDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (order.size() < 3 && std::chrono::steady_clock::now() < pumpDeadline) {
        rig.service->waitForCompletion(std::chrono::milliseconds(50));
        pump();
    }
    EXPECT_EQ(outsidePump.load(), 0) << "a completion ran outside pump()";
    EXPECT_EQ(order, (std::vector<std::int64_t>{3, 1, 2}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(rig.service->pending(), 0u);
}

TEST(StoreService, ASlowBackendNeverHoldsUpAFrame) {
    World world;
    Rig rig;
    rig.service->attach(world);
    rig.backend->close();

    bool completed = false;
    const auto start = std::chrono::steady_clock::now();
    auto request = rig.service->getLoggedInUser();
    request->onComplete([&](const StoreMessage<StoreUser>& message) {
        completed = true;
        EXPECT_EQ(message.data.id, 42u);
    });
    world.runFrames(10);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_FALSE(completed);

    rig.backend->release();
    for (int frame = 0; frame < 2000 && !completed; ++frame) {
        rig.service->waitForCompletion(std::chrono::milliseconds(5));
        world.runFrame();  // the frame begin delivers it
    }
    EXPECT_TRUE(completed);
    EXPECT_NE(rig.backend->callerThread, std::this_thread::get_id()) << "the backend ran on the main thread";

    rig.service->detach();
    auto later = rig.service->getLoggedInUser();
    bool laterCompleted = false;
    later->onComplete([&](const StoreMessage<StoreUser>&) { laterCompleted = true; });
    rig.service->waitForCompletion(std::chrono::seconds(5));
    world.runFrames(3);
    EXPECT_FALSE(laterCompleted) << "a detached service must not be pumped by the world";
    rig.service->pump();
    EXPECT_TRUE(laterCompleted);
}

TEST(StoreService, ACallbackSetAfterCompletionRunsAtOnceAndABackendFailureIsAnError) {
    Rig rig;
    rig.backend->throwOnUser = true;
    auto request = rig.service->getLoggedInUser();
    while (!request->isCompleted()) {
        rig.service->waitForCompletion(std::chrono::milliseconds(50));
        rig.service->pump();
    }
    bool ran = false;
    request->onComplete([&](const StoreMessage<StoreUser>& message) {
        ran = true;
        EXPECT_TRUE(message.isError);
        EXPECT_NE(message.error.message.find("disk on fire"), std::string::npos);
    });
    EXPECT_TRUE(ran);
}

TEST(StoreService, PagingRequestsStartAfterAndBeforeTheGivenPage) {
    Rig rig;
    LeaderboardEntryList list;
    list.leaderboardName = "MAINSCORE";
    list.limit = 10;
    list.totalCount = 40;
    for (int rank = 11; rank <= 20; ++rank) list.entries.push_back(LeaderboardEntry{rank});
    auto next = rig.service->getNextEntries(list);
    auto previous = rig.service->getPreviousEntries(list);
    await(*rig.service, next);
    await(*rig.service, previous);
    ASSERT_EQ(rig.backend->pages.size(), 2u);
    EXPECT_EQ(rig.backend->pages[0].fromRank, 21);
    EXPECT_EQ(rig.backend->pages[1].fromRank, 1);
    EXPECT_EQ(rig.backend->pages[1].leaderboardName, "MAINSCORE");

    EXPECT_FALSE(rig.service->getNextEntries(LeaderboardEntryList{})) << "a list of no board cannot be paged";
}

TEST(StoreService, LaterRequestsGoToAReplacedBackend) {
    Rig rig;
    rig.service->replaceBackend(std::make_unique<OfflineStoreBackend>());
    EXPECT_EQ(rig.service->backendKind(), "offline");
    auto message = await(*rig.service, rig.service->writeEntry("MAINSCORE", 1, {}, true));
    EXPECT_TRUE(message.isError);
    EXPECT_EQ(message.error.message, OfflineStoreBackend::kMessage);
}

TEST(StoreService, DestroyingItWithRequestsQueuedDropsThemAndClearsTheCurrentService) {
    bool ran = false;
    TestWorld world;
    {
        Rig rig;
        world.use(rig.service.get());
        rig.backend->close();
        for (int i = 0; i < 5; ++i) {
            rig.service->writeEntry("MAINSCORE", i, {}, true)->onComplete([&](const StoreMessage<bool>&) {
                ran = true;
            });
        }
        // The first request is in the backend and the other four wait behind it when the service goes.
        rig.backend->awaitArrivals(1);
        std::thread opener([backend = rig.backend] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            backend->release();
        });
        rig.service.reset();
        opener.join();
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(StoreService::current(), nullptr);
}

TEST(StoreService, ShuttingDownWaitsBrieflyForABackendThatIgnoresTheCancel) {
    // The gate never opens by itself, as a disk that hangs would not; the backend is told to stop and
    // does not.
    std::atomic<bool> gone{false};
    struct Stubborn : GatedBackend {
        explicit Stubborn(std::atomic<bool>& gone) : gone(gone) {}
        ~Stubborn() override { gone = true; }
        std::atomic<bool>& gone;
    };
    auto owned = std::make_unique<Stubborn>(gone);
    Stubborn* backend = owned.get();
    backend->close();
    bool ran = false;
    auto service = std::make_unique<StoreService>(std::move(owned), std::chrono::milliseconds(200));
    service->getLoggedInUser()->onComplete([&](const StoreMessage<StoreUser>&) { ran = true; });
    backend->awaitArrivals(1);
    const auto start = std::chrono::steady_clock::now();
    service.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_FALSE(gone) << "the backend went while its call was still running";
    backend->release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!gone && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(gone) << "the worker left behind did not finish once its backend returned";
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace ringshot::test
