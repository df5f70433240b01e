#pragma once

#include <cstdint>
#include <string>

namespace ringshot {

// One ranking row (Part 3.2): a row of the local table, the best score under "BEST_SCORE" and the extra
// data of an online leaderboard entry. `date` is "{0}/{1}/{2}" (year/month/day).
class RankingData {
public:
    std::string name;
    std::int32_t score = 0;
    float playtime = 0.0f;
    std::string date;

    friend bool operator==(const RankingData&, const RankingData&) = default;
};

}  // namespace ringshot
