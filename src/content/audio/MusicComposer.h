#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace ringshot {

// Writes an upbeat electronic track from a seed: tempo, key, chord progression and patterns all
// follow from it, so a seed always gives the same track. compose() only plans the length; the
// samples are rendered when the clip is first played.
class MusicComposer {
public:
    static std::shared_ptr<const AudioClip> compose(std::uint64_t seed, float targetSeconds = 250.0f,
                                                    int sampleRate = 44100);
};

}  // namespace ringshot
