// The count-up's values: from zero, never past the score and never back, exactly the score at the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "results/ScoreCountUp.h"

namespace ringshot {
namespace {

TEST(ScoreCountUp, RisesFromZeroToExactlyTheScoreAndNeverPastIt) {
    for (const std::int32_t score : {1, 7, 450, 98765, std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(score);
        EXPECT_EQ(ScoreCountUp::shownAt(score, 0.0f), 0);
        std::int32_t last = 0;
        for (float at = 0.0f; at < ScoreCountUp::kDuration; at += 1.0f / 72.0f) {
            const std::int32_t shown = ScoreCountUp::shownAt(score, at);
            EXPECT_GE(shown, last);
            EXPECT_LE(shown, score);
            last = shown;
        }
        EXPECT_EQ(ScoreCountUp::shownAt(score, ScoreCountUp::kDuration), score);
        EXPECT_EQ(ScoreCountUp::shownAt(score, 100.0f), score);
    }
    const std::int32_t half = ScoreCountUp::shownAt(98765, ScoreCountUp::kDuration / 2.0f);
    EXPECT_GT(half, 0);
    EXPECT_LT(half, 98765);
    // Nothing to count: shown as it is.
    EXPECT_EQ(ScoreCountUp::shownAt(0, 0.0f), 0);
    EXPECT_EQ(ScoreCountUp::shownAt(-5, 0.0f), -5);
}

}  // namespace
}  // namespace ringshot
