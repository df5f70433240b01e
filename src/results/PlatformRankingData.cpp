/*
 * Wraps the store's leaderboard calls for one board and reports results through callbacks. The
 * list methods record the mode flag, then pass their request to completeInto, which routes the
 * reply or a missing request to OnCompleted. Writes report to their own callback instead. Both
 * kinds share one count of pending requests, which waiting() reads.
 */
#include "results/PlatformRankingData.h"

#include <utility>

#include "platform/engine/Debug.h"
#include "platform/store/StoreService.h"
#include "storage/RecordCodec.h"

namespace ringshot {

namespace {

constexpr int kPageSize = 10;

}  // namespace

void PlatformRankingData::writeData(const RankingData& data, std::function<void(bool)> callback) {
    std::vector<std::uint8_t> stream = writeRecordStream(data, StreamForm::wholeBuffer);
    StoreService* store = StoreService::current();
    auto request =
        store ? store->writeEntry(LBID, static_cast<std::int64_t>(data.score), std::move(stream), true)
              : nullptr;
    if (!request) {
        // Runs before writeData returns, and the request is never counted as pending.
        if (callback) callback(false);
        return;
    }
    std::weak_ptr<PlatformRankingData*> alive = self_;
    ++*outstanding_;
    request->onComplete(
        [alive, outstanding = outstanding_, callback = std::move(callback)](const StoreMessage<bool>& msg) {
            // Counted off before the callback, which may start a new request, as the result screen
            // does with UpdateList. The counter is shared, so this works even after the object is
            // gone.
            --*outstanding;
            // The caller's callback is the screen's; it guards itself, but nothing is reported for an
            // object that is gone.
            if (alive.expired()) return;
            // A reply without an error but with false data also counts as a failure.
            if (!msg.isError && msg.data) {
                Debug::Log("Completed");
                if (callback) callback(true);
                return;
            }
            if (msg.isError) Debug::Log(msg.error.message);
            if (callback) callback(false);
        });
}

template <class Request>
void PlatformRankingData::completeInto(const std::shared_ptr<Request>& request) {
    if (!request) {
        // With no request the failure callback runs inside the list call itself, so listUpdateFail
        // must be set beforehand to be told.
        OnCompleted(nullptr);
        return;
    }
    std::weak_ptr<PlatformRankingData*> alive = self_;
    ++*outstanding_;
    request->onComplete([alive, outstanding = outstanding_](const StoreMessage<LeaderboardEntryList>& msg) {
        --*outstanding;
        if (auto self = alive.lock()) (*self)->OnCompleted(&msg);
    });
}

void PlatformRankingData::UpdateList(bool modeChange) {
    _modeChange = modeChange;
    StoreService* store = StoreService::current();
    completeInto(store ? store->getEntries(LBID, kPageSize, LeaderboardFilterType::none,
                                           LeaderboardStartAt::centeredOnViewerOrTop)
                       : nullptr);
}

void PlatformRankingData::TopList() {
    _modeChange = true;
    StoreService* store = StoreService::current();
    completeInto(
        store ? store->getEntries(LBID, kPageSize, LeaderboardFilterType::none, LeaderboardStartAt::top)
              : nullptr);
}

void PlatformRankingData::NextList() {
    if (!_Datas) return;
    _modeChange = true;
    StoreService* store = StoreService::current();
    completeInto(store ? store->getNextEntries(*_Datas) : nullptr);
}

void PlatformRankingData::PrevList() {
    if (!_Datas) return;
    _modeChange = true;
    StoreService* store = StoreService::current();
    completeInto(store ? store->getPreviousEntries(*_Datas) : nullptr);
}

void PlatformRankingData::OnCompleted(const StoreMessage<LeaderboardEntryList>* msg) {
    if (msg && !msg->isError) {
        // Stored first, because listUpdate receives a pointer to this copy, which the next page
        // overwrites. A failure leaves it alone, so paging can continue from the last good page.
        _Datas = msg->data;
        if (listUpdate) listUpdate(&*_Datas, _modeChange);
        return;
    }
    if (msg) Debug::Log(msg->error.message);
    // Passes true whatever _modeChange holds, so even a failed UpdateList(false) puts the result
    // screen in mode 2.
    if (listUpdateFail) listUpdateFail(nullptr, true);
}

}  // namespace ringshot
