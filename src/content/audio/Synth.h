#pragma once

#include <cstdint>
#include <span>

namespace ringshot {

// A small, fully specified generator (SplitMix64), so the same seed gives the same sound on every
// compiler and standard library; the standard distributions do not promise that.
class SynthRandom {
public:
    explicit SynthRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform in [0, 1).
    float uniform();
    // Uniform integer in [0, count); 0 when count <= 0.
    int below(int count);

private:
    std::uint64_t state_;
};

// The building blocks of every synthesised clip: one enveloped note added into a buffer.
class Synth {
public:
    enum class Wave { Sine, Triangle, Square, Saw, Noise };

    struct Note {
        Wave wave = Wave::Sine;
        float start = 0.0f;     // seconds into the buffer
        float duration = 0.1f;  // seconds; the note is faded out over its last few milliseconds
        float frequency = 440.0f;
        float frequencyEnd = 0.0f;  // exponential sweep toward this; 0 keeps the frequency
        float amplitude = 0.5f;
        float attack = 0.002f;      // seconds of linear rise
        float decay = 0.0f;         // time constant of the exponential fall after the attack; 0 holds
        float lowpass = 0.0f;       // one-pole cut-off in Hz; 0 leaves the wave alone
        float highpass = 0.0f;      // one-pole cut-off in Hz; 0 leaves the wave alone
        float vibratoRate = 0.0f;   // Hz
        float vibratoDepth = 0.0f;  // fraction of the frequency
        std::uint64_t seed = 1;     // noise only
    };

    static void add(std::span<float> out, int sampleRate, const Note& note);
    // Scales the buffer so its largest magnitude is `peak` (a silent buffer stays silent).
    static void normalize(std::span<float> out, float peak);
    static float midiToFrequency(float midi);
};

}  // namespace ringshot
