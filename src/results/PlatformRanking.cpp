/*
 * Requests one page of ten leaderboard entries on start and counts what arrives, logging the
 * message if the request fails.
 */
#include "results/PlatformRanking.h"

#include "platform/engine/Debug.h"
#include "platform/store/StoreService.h"
#include "results/PlatformRankingData.h"

namespace ringshot {

void PlatformRanking::Start() {
    StoreService* store = StoreService::current();
    auto request = store ? store->getEntries(PlatformRankingData::LBID, 10, LeaderboardFilterType::none,
                                             LeaderboardStartAt::centeredOnViewerOrTop)
                         : nullptr;
    if (!request) return;
    // The reply may come after this component is gone, so it holds the counter weakly; lock() then
    // gives null and the count is dropped.
    std::weak_ptr<int> seen = entriesSeen_;
    request->onComplete([seen](const StoreMessage<LeaderboardEntryList>& msg) {
        if (msg.isError) {
            Debug::Log(msg.error.message);
            return;
        }
        int count = 0;
        for ([[maybe_unused]] const LeaderboardEntry& entry : msg.data.entries) ++count;
        if (auto target = seen.lock()) *target = count;
    });
}

}  // namespace ringshot
