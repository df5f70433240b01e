/*
 * Turns rendered samples into single numbers that a test can compare: the level, the highest
 * sample and the strongest frequency. The functions keep no state and take the samples as they
 * come, so an interleaved stereo buffer given to rms() or peak() is measured over both channels
 * together.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <vector>

namespace ringshot::test {

// Measurements on rendered audio. Interleaved stereo buffers are split with channel().

inline std::vector<float> channel(std::span<const float> interleaved, std::size_t which) {
    // `which` is 0 for left and 1 for right.
    std::vector<float> out;
    out.reserve(interleaved.size() / 2);
    for (std::size_t i = which; i < interleaved.size(); i += 2) out.push_back(interleaved[i]);
    return out;
}

inline float rms(std::span<const float> samples) {
    if (samples.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : samples) sum += double(s) * s;
    return static_cast<float>(std::sqrt(sum / double(samples.size())));
}

inline float peak(std::span<const float> samples) {
    float p = 0.0f;
    for (float s : samples) p = std::max(p, std::abs(s));
    return p;
}

// The strongest frequency between lo and hi Hz, found with a Goertzel scan at `step` Hz.
inline float dominantFrequency(std::span<const float> samples, int sampleRate, float lo, float hi,
                               float step = 1.0f) {
    float best = 0.0f;
    // Below any real power, so silence yields `lo`; 0 comes back only when `lo` is above `hi`.
    double bestPower = -1.0;
    for (float f = lo; f <= hi; f += step) {
        const double w = 2.0 * std::numbers::pi * f / sampleRate;
        const double coefficient = 2.0 * std::cos(w);
        double s1 = 0.0, s2 = 0.0;
        for (float x : samples) {
            const double s0 = x + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        // The squared magnitude at `f`, from the last two states alone.
        const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

}  // namespace ringshot::test
