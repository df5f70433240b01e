#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/store/LeaderboardStartAt.h"

namespace ringshot {

// A page as a backend is asked for it: by its start, or (for next and previous pages) by its first rank.
struct LeaderboardPageRequest {
    std::string leaderboardName;
    int limit = 10;
    LeaderboardStartAt startAt = LeaderboardStartAt::top;
    std::optional<std::int64_t> fromRank;
};

}  // namespace ringshot
