/*
 * Mixes described notes into a caller's sample buffer. Each sample of a note passes through one
 * chain: swept and vibrated frequency, phase, waveform, low-pass, high-pass, envelope, then
 * addition to what the buffer already holds. Notes may therefore overlap, and their sum can exceed
 * 1 in magnitude, so normalize belongs after the last add. Noise comes from a generator seeded per
 * note, which keeps a rendering repeatable.
 */
#include "content/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ringshot {

std::uint64_t SynthRandom::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and rounding cannot
// reach 1.
float SynthRandom::uniform() {
    return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24);
}

int SynthRandom::below(int count) {
    if (count <= 0) return 0;
    return static_cast<int>(next() % static_cast<std::uint64_t>(count));
}

// Note 69 is 440 Hz and 12 steps double the frequency: 81 gives 880, 57 gives 220.
float Synth::midiToFrequency(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

namespace {

// The share of the gap to its input that the filter closes per sample; 1000 Hz at 44100 gives
// about 0.133.
float onePoleCoefficient(float cutoff, int sampleRate) {
    return 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / static_cast<float>(sampleRate));
}

}  // namespace

void Synth::add(std::span<float> out, int sampleRate, const Note& note) {
    if (sampleRate <= 0 || note.duration <= 0.0f) return;
    const auto rate = static_cast<float>(sampleRate);
    const auto first = static_cast<std::size_t>(std::max(0.0f, note.start) * rate);
    if (first >= out.size()) return;
    // A note running past the buffer is cut here, and its sweep and fade-out are fitted to the
    // shortened length.
    const auto length = std::min(static_cast<std::size_t>(note.duration * rate), out.size() - first);
    const float fadeOut = std::min(0.004f * rate, static_cast<float>(length) * 0.5f);
    // At least one sample, so the rise below does not divide by zero.
    const float attack = std::max(note.attack * rate, 1.0f);
    // The logarithm of the ratio, spread over the note: 440 to 880 Hz in 100 samples multiplies
    // the frequency by 2^(1/100) each sample.
    const float sweep = note.frequencyEnd > 0.0f && note.frequency > 0.0f
                            ? std::log(note.frequencyEnd / note.frequency) /
                                  static_cast<float>(std::max<std::size_t>(length, 1))
                            : 0.0f;
    // Once an exponential decay has fallen below this the rest of the note is inaudible; skip it.
    const float audibleFloor = 1e-4f;
    // After note.decay seconds the level is 1/e, about 0.37. It meets the floor after about 9.2
    // time constants, so a decay of 0.1 s ends the note some 0.92 s after the attack.
    const float decayPerSample = note.decay > 0.0f ? std::exp(-1.0f / (note.decay * rate)) : 1.0f;
    const float lowA = note.lowpass > 0.0f ? onePoleCoefficient(note.lowpass, sampleRate) : 1.0f;
    const float highA = note.highpass > 0.0f ? onePoleCoefficient(note.highpass, sampleRate) : 0.0f;
    const float twoPi = 2.0f * std::numbers::pi_v<float>;

    SynthRandom noise(note.seed);
    // Sweeps and vibrato advance by per-sample factors instead of calling exp/sin each sample:
    // music renders minutes of notes and this loop is where the time goes.
    const float sweepStep = std::exp(sweep);
    float sweepFactor = 1.0f;
    const float vibratoAngle = twoPi * note.vibratoRate / rate;
    const float vibratoCos = std::cos(vibratoAngle);
    const float vibratoSin = std::sin(vibratoAngle);
    float vibratoX = 1.0f;  // cos of the vibrato phase
    float vibratoY = 0.0f;  // sin of the vibrato phase
    double phase = 0.0;
    float decayLevel = 1.0f;
    float low = 0.0f;
    float highState = 0.0f;
    for (std::size_t i = 0; i < length; ++i) {
        const auto t = static_cast<float>(i);
        float frequency = note.frequency * sweepFactor;
        sweepFactor *= sweepStep;
        if (note.vibratoDepth > 0.0f) {
            frequency *= 1.0f + note.vibratoDepth * vibratoY;
            // Rotates the point (vibratoX, vibratoY) by one sample's angle. Both new values need
            // the old vibratoX, hence the temporary.
            const float x = vibratoX * vibratoCos - vibratoY * vibratoSin;
            vibratoY = vibratoX * vibratoSin + vibratoY * vibratoCos;
            vibratoX = x;
        }
        // Phase counts cycles, not radians, and accumulates so that a changing frequency bends the
        // wave without a jump.
        phase += frequency / rate;
        if (phase >= 1.0) phase -= std::floor(phase);
        const auto p = static_cast<float>(phase);
        float wave = 0.0f;
        switch (note.wave) {
            case Wave::Sine:
                wave = std::sin(twoPi * p);
                break;
            case Wave::Triangle:
                wave = 4.0f * std::abs(p - 0.5f) - 1.0f;
                break;
            case Wave::Square:
                wave = p < 0.5f ? 0.8f : -0.8f;
                break;
            case Wave::Saw:
                wave = 2.0f * p - 1.0f;
                break;
            case Wave::Noise:
                wave = noise.uniform() * 2.0f - 1.0f;
                break;
        }
        // With no low-pass lowA is 1, and low simply equals the wave.
        low += lowA * (wave - low);
        float filtered = low;
        if (highA > 0.0f) {
            // The high-pass subtracts a slow running average of the low-passed signal.
            highState += highA * (filtered - highState);
            filtered -= highState;
        }
        float envelope = 1.0f;
        if (t < attack) {
            envelope = t / attack;
        } else {
            decayLevel *= decayPerSample;
            envelope = decayLevel;
            if (decayLevel < audibleFloor) break;
        }
        // Counts down to 1, never 0, so the last sample is quiet but not silent.
        const float remaining = static_cast<float>(length - i);
        if (remaining < fadeOut) envelope *= remaining / fadeOut;
        out[first + i] += note.amplitude * envelope * filtered;
    }
}

void Synth::normalize(std::span<float> out, float peak) {
    float largest = 0.0f;
    for (float s : out) largest = std::max(largest, std::abs(s));
    if (largest <= 0.0f) return;
    const float scale = peak / largest;
    for (float& s : out) s *= scale;
}

}  // namespace ringshot
