#include "platform/window/FramePacer.h"

#include <algorithm>
#include <utility>

namespace ringshot {

namespace {

FramePacer::Clock::duration periodOf(double hz) {
    // An unknown or absurd rate is taken as the common 60 Hz.
    if (!(hz >= 20.0 && hz <= 1000.0)) hz = 60.0;
    return std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}

}  // namespace

FramePacer::FramePacer(const Options& options)
    : period_(periodOf(options.refreshHz)),
      watching_(options.vsync && options.capped),
      capping_(!options.vsync && options.capped) {}

FramePacer::Clock::time_point FramePacer::afterSwap(Clock::time_point now) {
    ++swaps_;
    if (watching_) {
        if (swaps_ > kSettleSwaps + 1 && !skippedSinceSwap_) intervals_.push_back(now - lastSwap_);
        lastSwap_ = now;
        if (static_cast<int>(intervals_.size()) >= kJudgedSwaps) {
            std::nth_element(intervals_.begin(), intervals_.begin() + kJudgedSwaps / 2, intervals_.end());
            // A swap that waits for the display takes close to a whole period; half of one is far
            // from that even on a display whose rate was reported a little off.
            if (intervals_[kJudgedSwaps / 2] < period_ / 2) {
                capping_ = true;
                deadline_ = now;
            }
            watching_ = false;
            intervals_.clear();
        }
    }
    const bool afterSkip = std::exchange(skippedSinceSwap_, false);
    if (!capping_) {
        // After a frame that swapped nothing the swap may return at once even when it waits for the
        // display (nothing was queued), so the pace is kept from the start of that frame.
        if (afterSkip && now < lastStart_ + period_) return lastStart_ = lastStart_ + period_;
        return lastStart_ = now;
    }
    deadline_ += period_;
    // A frame that ran long starts the count again: the next ones are not rushed to catch up.
    if (deadline_ < now) deadline_ = now;
    return lastStart_ = deadline_;
}

FramePacer::Clock::time_point FramePacer::afterSkippedFrame(Clock::time_point now) {
    skippedSinceSwap_ = true;
    Clock::time_point start = lastStart_ + period_;
    if (start < now) start = now;
    deadline_ = start;
    return lastStart_ = start;
}

}  // namespace ringshot
