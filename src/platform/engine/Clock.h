#pragma once

#include <chrono>
#include <memory>

namespace ringshot {

// Where a frame's unscaled duration comes from.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the previous frame (the first call: since the clock was made).
    virtual double nextFrame() = 0;
};

// Every frame lasts exactly the same time: tests, the headless demo and the autoplay bots.
class FixedClock final : public Clock {
public:
    explicit FixedClock(double secondsPerFrame = 1.0 / 72.0) : step_(secondsPerFrame) {}
    double nextFrame() override { return step_; }
    double step() const { return step_; }

private:
    double step_;
};

// Wall-clock frames for the app. A frame that took longer than maxFrame counts as maxFrame, so a stall
// (a debugger, a slow disk) does not make the game jump ahead.
class RealClock final : public Clock {
public:
    explicit RealClock(double maxFrame = 0.1)
        : maxFrame_(maxFrame), last_(std::chrono::steady_clock::now()) {}
    double nextFrame() override {
        auto now = std::chrono::steady_clock::now();
        double elapsed = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return elapsed < maxFrame_ ? elapsed : maxFrame_;
    }

private:
    double maxFrame_;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace ringshot
