/*
 * Holds mono samples that are either handed over ready-made or rendered by a generator on first
 * use. One once flag guards the rendering, so concurrent callers of samples() wait for a single
 * run and then share the same buffer.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <utility>

namespace ringshot {

AudioClip::AudioClip(std::string name, int sampleRate, std::size_t frames, Generator generate)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      frames_(frames),
      generate_(std::move(generate)) {}

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      frames_(samples.size()),
      samples_(std::move(samples)),
      generated_(true) {
    // Using up the flag here keeps samples() from running its block, which would overwrite the
    // given samples with zeros.
    std::call_once(once_, [] {});
}

float AudioClip::length() const {
    return static_cast<float>(static_cast<double>(frames_) / sampleRate_);
}

std::span<const float> AudioClip::samples() const {
    std::call_once(once_, [this] {
        samples_.assign(frames_, 0.0f);
        if (generate_) {
            generate_(std::span<float>(samples_), sampleRate_);
            generate_ = nullptr;
        }
        // A generator that overshoots would clip harshly on every backend; keep the contract here.
        for (float& s : samples_) s = std::clamp(s, -1.0f, 1.0f);
        // isGenerated() does not go through the once flag, so this lock is what orders its read
        // against the write.
        std::lock_guard lock(flagMutex_);
        generated_ = true;
    });
    return samples_;
}

bool AudioClip::isGenerated() const {
    std::lock_guard lock(flagMutex_);
    return generated_;
}

}  // namespace ringshot
