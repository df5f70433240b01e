/*
 * Refills buckets lazily: a bucket's tokens are brought up to date only when its key asks again,
 * from the time elapsed since. One mutex covers the table, and pruning runs inside the same call.
 */
#include "leaderboard/service/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace ringshot {

// A burst below 1 could never hold the whole token a request costs.
RateLimiter::RateLimiter(double perSecond, double burst)
    : perSecond_(std::max(0.0, perSecond)), burst_(std::max(1.0, burst)) {}

bool RateLimiter::allow(const std::string& key, Clock::time_point now, int& retryAfterSeconds) {
    retryAfterSeconds = 0;
    if (!enabled()) return true;
    std::lock_guard lock(mutex_);
    prune(now);
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& bucket = it->second;
    // Threads read the clock before taking the lock, so now may lie behind the bucket's time; such
    // a call refills nothing.
    if (!fresh && now > bucket.updated) {
        const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
        bucket.tokens = std::min(burst_, bucket.tokens + elapsed * perSecond_);
        bucket.updated = now;
    }
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return true;
    }
    // At 0.2 per second with 0.5 tokens left, 0.5 / 0.2 = 2.5 seconds, reported as 3.
    retryAfterSeconds = std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / perSecond_)));
    return false;
}

void RateLimiter::prune(Clock::time_point now) {
    const auto refillTime = std::chrono::duration<double>(burst_ / perSecond_);
    if (now - lastPrune_ < std::chrono::seconds(10) || buckets_.size() < 1024) return;
    lastPrune_ = now;
    // A bucket idle this long would be full again, just like the new one its key would get, so
    // dropping it changes no answer.
    std::erase_if(buckets_, [&](const auto& item) { return now - item.second.updated > refillTime; });
}

}  // namespace ringshot
