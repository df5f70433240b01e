#pragma once

#include "results/PuzzleResultData.h"

namespace ringshot {

// The online result screen of the main flow. The game hands it the finished game's result before the
// result scene loads; the result and the screen's mode live in class-wide fields so they survive the
// scene change.
class PlatformResult {
public:
    static void SetResult(const PuzzleResultData& data) {
        m_ResultData = data;
        mode = 1;
    }

    static inline PuzzleResultData m_ResultData{};
    static inline int mode = 0;
};

}  // namespace ringshot
