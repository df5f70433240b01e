/*
 * Builds the list a caller gets from a page of wire records, and works out from its ranks where
 * the neighbouring pages start.
 */
#include "platform/store/LeaderboardEntryList.h"

#include <algorithm>

namespace ringshot {

std::int64_t LeaderboardEntryList::nextPageRank() const {
    return entries.empty() ? totalCount + 1 : entries.back().rank + 1;
}

std::int64_t LeaderboardEntryList::previousPageRank() const {
    // An empty page counts as lying just past the last entry: with 30 entries and limit 10, first
    // is 31 and the result 21.
    const std::int64_t first = entries.empty() ? totalCount + 1 : entries.front().rank;
    // Rank 25 gives 15; rank 4 is clamped to 1, so that page overlaps this one.
    return std::max<std::int64_t>(1, first - limit);
}

LeaderboardEntryList LeaderboardEntryList::fromPage(const EntryPage& page, std::string leaderboardName,
                                                    int limit) {
    LeaderboardEntryList list;
    list.leaderboardName = std::move(leaderboardName);
    list.limit = limit;
    list.totalCount = page.total;
    for (const EntryRecord& record : page.entries) {
        list.entries.push_back(LeaderboardEntry{
            static_cast<int>(record.rank), record.score,
            std::chrono::system_clock::time_point(std::chrono::milliseconds(record.timestampMs)),
            StoreUser{record.userId, record.displayName}, record.extraData});
    }
    return list;
}

}  // namespace ringshot
