#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "leaderboard/wire/LeaderboardRecords.h"
#include "platform/store/LeaderboardEntry.h"

namespace ringshot {

// One page of entries, which also carries what the next and previous page requests start from.
class LeaderboardEntryList {
public:
    std::vector<LeaderboardEntry> entries;
    std::string leaderboardName;
    int limit = 10;
    std::int64_t totalCount = 0;  // entries on the whole board

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    const LeaderboardEntry& operator[](std::size_t i) const { return entries[i]; }

    bool hasNextPage() const { return !entries.empty() && entries.back().rank < totalCount; }
    bool hasPreviousPage() const { return !entries.empty() && entries.front().rank > 1; }
    // First ranks of the neighbouring pages; the previous page ends just before this one.
    std::int64_t nextPageRank() const;
    std::int64_t previousPageRank() const;

    static LeaderboardEntryList fromPage(const EntryPage& page, std::string leaderboardName, int limit);
};

}  // namespace ringshot
