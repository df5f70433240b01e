#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace ringshot {

// A mono PCM clip (float samples in [-1, 1]). Its length is known from the start; the samples of a
// synthesised clip are rendered on the first call to samples() and kept, so a clip that is never
// played never costs its rendering time.
class AudioClip {
public:
    using Generator = std::function<void(std::span<float> out, int sampleRate)>;

    AudioClip(std::string name, int sampleRate, std::size_t frames, Generator generate);
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return frames_; }
    // Seconds at pitch 1.
    float length() const;

    // Renders the clip on first use; safe to call from several threads.
    std::span<const float> samples() const;
    bool isGenerated() const;

private:
    std::string name_;
    int sampleRate_;
    std::size_t frames_;
    mutable Generator generate_;
    mutable std::once_flag once_;
    mutable std::vector<float> samples_;
    mutable bool generated_ = false;
    mutable std::mutex flagMutex_;
};

}  // namespace ringshot
