#include <gtest/gtest.h>

#include "leaderboard/service/RateLimiter.h"

namespace ringshot {
namespace {

using namespace std::chrono_literals;

TEST(RateLimiter, AllowsABurstThenRefillsAtTheRatePerKey) {
    RateLimiter limiter(2.0, 3.0);
    const auto t0 = RateLimiter::Clock::time_point{} + 1h;
    int retry = 0;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.allow("a", t0, retry)) << i;
    EXPECT_FALSE(limiter.allow("a", t0, retry));
    EXPECT_EQ(retry, 1);
    EXPECT_TRUE(limiter.allow("b", t0, retry)) << "keys have buckets of their own";

    EXPECT_FALSE(limiter.allow("a", t0 + 400ms, retry));
    EXPECT_TRUE(limiter.allow("a", t0 + 500ms, retry));
    EXPECT_FALSE(limiter.allow("a", t0 + 500ms, retry));
    // A long pause refills up to the burst, not beyond.
    const auto later = t0 + 1h;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.allow("a", later, retry)) << i;
    EXPECT_FALSE(limiter.allow("a", later, retry));
}

TEST(RateLimiter, ARefusalTellsWhenToComeBackAndARateOfZeroIsNoLimit) {
    RateLimiter slow(0.1, 1.0);
    const auto t0 = RateLimiter::Clock::time_point{} + 1h;
    int retry = 0;
    EXPECT_TRUE(slow.allow("a", t0, retry));
    EXPECT_FALSE(slow.allow("a", t0 + 1s, retry));
    EXPECT_EQ(retry, 9);

    RateLimiter off(0.0, 1.0);
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(off.allow("a", t0, retry));
}

TEST(RateLimiter, ASweepOfIdleKeysKeepsThoseStillInDebt) {
    RateLimiter limiter(0.01, 1.0);  // a spent bucket takes 100 s to refill
    const auto t0 = RateLimiter::Clock::time_point{} + 1h;
    int retry = 0;
    for (int i = 0; i < 3000; ++i) ASSERT_TRUE(limiter.allow("key" + std::to_string(i), t0, retry));
    // Past the sweep interval with a large table: the sweep runs, yet every key is still spent.
    EXPECT_FALSE(limiter.allow("key0", t0 + 50s, retry));
    EXPECT_FALSE(limiter.allow("key2999", t0 + 61s, retry));
    EXPECT_TRUE(limiter.allow("key1", t0 + 101s, retry));
}

}  // namespace
}  // namespace ringshot
