#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/store/StoreUser.h"

namespace ringshot {

// One row of a leaderboard page as the store platform reports it.
struct LeaderboardEntry {
    int rank = 0;  // 1-based position on the whole board
    std::int64_t score = 0;
    std::chrono::system_clock::time_point timestamp;  // when the stored score was written
    StoreUser user;
    std::vector<std::uint8_t> extraData;
};

}  // namespace ringshot
