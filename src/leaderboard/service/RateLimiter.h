#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ringshot {

// A token bucket per key: `burst` requests at once, refilled at `perSecond`. A rate of 0 turns the
// limit off. Safe to share between request threads. Buckets that have refilled completely are dropped
// now and then, so the table stays as small as the set of recently active keys.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst);

    // Takes one request from the key's bucket. When the bucket is empty returns false and the whole
    // seconds until the next request would pass.
    bool allow(const std::string& key, Clock::time_point now, int& retryAfterSeconds);
    bool enabled() const { return perSecond_ > 0; }

private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };
    void prune(Clock::time_point now);

    double perSecond_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    Clock::time_point lastPrune_{};
};

}  // namespace ringshot
