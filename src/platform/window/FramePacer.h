#pragma once

#include <chrono>
#include <vector>

namespace ringshot {

// Decides when the next frame may start. With vertical sync the swap itself waits for the display, so
// the pacer only watches: when swaps come back much faster than the display refreshes (a virtual X
// server, a driver that ignores the swap interval, a window the compositor does not show) the sync is
// not honoured, and from then on frames are held to the refresh rate by waiting. Without vertical sync
// the cap holds from the first frame unless it is turned off too.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    struct Options {
        bool vsync = true;   // the swap interval was set (and may or may not be honoured)
        bool capped = true;  // hold frames to the refresh rate when the swap does not
        double refreshHz = 60.0;
    };

    explicit FramePacer(const Options& options);

    // Called when a swap has returned at `now`; the time the next frame should start at (`now` when it
    // need not wait).
    Clock::time_point afterSwap(Clock::time_point now);
    // Called at `now` for a frame that swapped nothing (its picture was already shown); the time the
    // next frame should start at. No swap waited for the display, so this waits a period from the last
    // frame's start whatever the vertical sync does; such a frame is left out of judging the sync.
    Clock::time_point afterSkippedFrame(Clock::time_point now);

    // True once the pacer holds frames to the refresh rate itself.
    bool capping() const { return capping_; }
    Clock::duration period() const { return period_; }

    // Swaps watched before judging the vertical sync; the first few are left out, as a driver may queue
    // a frame or two before it starts to wait.
    static constexpr int kSettleSwaps = 4;
    static constexpr int kJudgedSwaps = 16;

private:
    Clock::duration period_;
    bool watching_;
    bool capping_;
    int swaps_ = 0;
    Clock::time_point lastSwap_{};
    bool skippedSinceSwap_ = false;
    Clock::time_point deadline_{};
    Clock::time_point lastStart_{};
    std::vector<Clock::duration> intervals_;
};

}  // namespace ringshot
