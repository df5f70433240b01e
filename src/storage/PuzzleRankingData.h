#pragma once

#include "storage/ManagedList.h"
#include "storage/RankingData.h"

namespace ringshot {

// The local top-ten table (Part 3.2), stored under "RANKING_DATA". `Datas` keeps its list state
// (capacity, change counter) so that the table's operations write what the runtime would.
class PuzzleRankingData {
public:
    ManagedList<RankingData> Datas;

    friend bool operator==(const PuzzleRankingData&, const PuzzleRankingData&) = default;
};

}  // namespace ringshot
