/*
 * Composes a track on a grid of sixteenth notes and mixes it from synthesised notes. compose()
 * calls plan() for the tempo, bar count and tail, which fix the clip's length, and gives the Plan
 * to a callback that runs render() later. render() walks the bars, picks a section and a chord for
 * each, adds the notes of the playing parts to the buffer and normalises the sum at the end. The
 * random choices come from generators seeded by the track's seed, so the number and order of draws
 * are part of the result: an added or moved draw changes the music of existing seeds.
 */
#include "content/audio/MusicComposer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/audio/Synth.h"

namespace ringshot {

namespace {

using Wave = Synth::Wave;

// What compose() must know before any sample exists. render() takes the tempo and the bar count
// from a copy of the same values, so its notes fit the length the clip was given.
struct Plan {
    std::uint64_t seed;
    float bpm;
    int bars;
    float tail;
};

// Semitones above the root for each of the seven scale degrees.
constexpr std::array<int, 7> majorScale{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> minorScale{0, 2, 3, 5, 7, 8, 10};
// Progressions as scale degrees (0 = tonic), four bars each.
constexpr std::array<std::array<int, 4>, 4> majorProgressions{
    {{0, 4, 5, 3}, {0, 5, 3, 4}, {5, 3, 0, 4}, {0, 3, 5, 4}}};
constexpr std::array<std::array<int, 4>, 4> minorProgressions{
    {{0, 5, 2, 6}, {0, 3, 6, 2}, {0, 6, 5, 6}, {5, 6, 0, 0}}};
// Sixteenth-note arpeggio shapes: indices into the chord's tones over two octaves, -1 rests.
constexpr std::array<std::array<int, 16>, 5> arpPatterns{{
    {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1},
    {0, 2, 4, 2, 5, 2, 4, 2, 0, 2, 4, 2, 5, 4, 2, 1},
    {0, -1, 2, 0, -1, 2, 4, -1, 3, -1, 2, 0, -1, 1, 2, -1},
    {4, 2, 0, 2, 4, 5, 4, 2, 3, 1, 0, 1, 3, 4, 3, 1},
    {0, 0, 3, 0, 2, 0, 4, 0, 0, 0, 3, 0, 5, 4, 2, 1},
}};

// Which parts play in each eight-bar section, cycled through the track.
struct Section {
    bool kick, snare, hat, bass, pad, arp;
};
// Six sections of eight bars make a cycle of 48 bars. A track of 116 bars plays it twice and ends
// 20 bars into the third pass, halfway through the first full section.
constexpr std::array<Section, 6> form{{
    {false, false, true, false, true, false},  // intro
    {true, false, true, true, true, false},    // groove
    {true, true, true, true, true, true},      // full
    {false, false, true, false, true, true},   // break
    {true, true, true, true, true, true},      // full
    {true, true, true, true, false, true},     // drive
}};

Plan plan(std::uint64_t seed, float targetSeconds) {
    SynthRandom rng(seed * 7919u + 17u);
    // The tempo is 112, 118, 124 or 130 beats per minute.
    Plan p{seed, 112.0f + 6.0f * static_cast<float>(rng.below(4)), 0, 2.0f};
    const float bar = 4.0f * 60.0f / p.bpm;
    // Rounds to whole four-bar progressions, at least one. At 112 bpm a bar lasts 2.143 s, so 250
    // s is 116.7 bars or 29.2 groups, which gives 29 * 4 = 116 bars.
    p.bars = std::max(4, static_cast<int>(std::lround(targetSeconds / bar / 4.0f)) * 4);
    return p;
}

void render(const Plan& p, std::span<float> out, int rate) {
    SynthRandom rng(p.seed * 104729u + 3u);
    const bool minor = rng.below(2) == 1;
    const int root = 45 + rng.below(8);  // A2 .. E3
    const auto& scale = minor ? minorScale : majorScale;
    // Only the chosen branch draws, so both modes use up one number and the later draws stay
    // aligned.
    const auto& progression = minor ? minorProgressions[rng.below(4)] : majorProgressions[rng.below(4)];
    const float beat = 60.0f / p.bpm;
    const float step = beat / 4.0f;
    const float bar = beat * 4.0f;
    // Odd sixteenths come late by 0, 8 or 16 percent of a step.
    const float swing = step * 0.08f * static_cast<float>(rng.below(3));

    // Degrees from 7 up wrap into the next octave. With root 45 in minor, the chord on degree 6
    // stacks degrees 6, 8 and 10 into notes 55, 59 and 62. A negative degree would index before
    // the scale.
    auto degreeToMidi = [&](int degree) {
        int octave = degree / 7;
        return root + 12 * octave + scale[static_cast<std::size_t>(degree % 7)];
    };
    // Counted up for each noise hit, so no two snares or hats of a track share a seed.
    std::uint64_t noteSeed = p.seed * 31u + 1u;

    int arp = rng.below(static_cast<int>(arpPatterns.size()));
    for (int b = 0; b < p.bars; ++b) {
        const Section& section = form[static_cast<std::size_t>((b / 8) % static_cast<int>(form.size()))];
        // Each later section draws a new arpeggio shape, even if it plays no arpeggio; the first
        // one was drawn before the loop.
        if (b % 8 == 0 && b > 0) arp = rng.below(static_cast<int>(arpPatterns.size()));
        const int degree = progression[static_cast<std::size_t>(b % 4)];
        const std::array<int, 3> chord{degreeToMidi(degree), degreeToMidi(degree + 2),
                                       degreeToMidi(degree + 4)};
        const float t0 = static_cast<float>(b) * bar;
        const bool lastBar = b == p.bars - 1;

        if (section.pad) {
            // The pad sounds an octave above the chord and runs 0.3 s into the next bar, so
            // neighbouring chords overlap. The last bar decays faster to fade within the tail.
            for (int n : chord) {
                Synth::add(out, rate,
                           {.wave = Wave::Triangle,
                            .start = t0,
                            .duration = bar + 0.3f,
                            .frequency = Synth::midiToFrequency(static_cast<float>(n + 12)),
                            .amplitude = 0.07f,
                            .attack = 0.25f,
                            .decay = lastBar ? 1.2f : 3.0f,
                            .lowpass = 1800.0f,
                            .vibratoRate = 5.0f,
                            .vibratoDepth = 0.002f});
            }
        }
        for (int s = 0; s < 16; ++s) {
            const float t = t0 + static_cast<float>(s) * step + ((s % 2) == 1 ? swing : 0.0f);
            // One kick on each beat, its pitch falling from 150 to 42 Hz.
            if (section.kick && s % 4 == 0) {
                Synth::add(out, rate,
                           {.wave = Wave::Sine,
                            .start = t,
                            .duration = 0.3f,
                            .frequency = 150.0f,
                            .frequencyEnd = 42.0f,
                            .amplitude = 0.55f,
                            .attack = 0.001f,
                            .decay = 0.11f});
            }
            // Steps 4 and 12 are the second and fourth beats. Filtered noise and a short falling
            // sine are layered into one snare.
            if (section.snare && (s == 4 || s == 12)) {
                Synth::add(out, rate,
                           {.wave = Wave::Noise,
                            .start = t,
                            .duration = 0.2f,
                            .amplitude = 0.22f,
                            .attack = 0.001f,
                            .decay = 0.06f,
                            .lowpass = 5000.0f,
                            .highpass = 400.0f,
                            .seed = ++noteSeed});
                Synth::add(out, rate,
                           {.wave = Wave::Sine,
                            .start = t,
                            .duration = 0.12f,
                            .frequency = 190.0f,
                            .frequencyEnd = 150.0f,
                            .amplitude = 0.18f,
                            .attack = 0.001f,
                            .decay = 0.04f});
            }
            // The added step puts the hats on the odd sixteenths, without the swing, because t
            // belongs to the even step. The louder ones fall on steps 3, 7, 11 and 15.
            if (section.hat && s % 2 == 0) {
                Synth::add(out, rate,
                           {.wave = Wave::Noise,
                            .start = t + step,
                            .duration = 0.06f,
                            .amplitude = s % 4 == 2 ? 0.09f : 0.05f,
                            .attack = 0.0005f,
                            .decay = 0.018f,
                            .highpass = 6000.0f,
                            .seed = ++noteSeed});
            }
            if (section.bass && s % 2 == 0) {
                // Eighth notes on the chord's root an octave down, jumping up an octave at steps 6
                // and 14.
                const int n = chord[0] - 12 + ((s == 6 || s == 14) ? 12 : 0);
                Synth::add(out, rate,
                           {.wave = Wave::Saw,
                            .start = t,
                            .duration = step * 1.8f,
                            .frequency = Synth::midiToFrequency(static_cast<float>(n)),
                            .amplitude = 0.26f,
                            .attack = 0.004f,
                            .decay = 0.16f,
                            .lowpass = 520.0f});
            }
            if (section.arp) {
                const int index = arpPatterns[static_cast<std::size_t>(arp)][static_cast<std::size_t>(s)];
                // A rest ends the whole step, which works because the arpeggio is the last part in
                // the loop; a part added below would be skipped with it.
                if (index < 0) continue;
                // The remainder picks the chord tone and the quotient the octave: index 5 is the
                // third tone, 12 + 24 semitones up.
                const int n = chord[static_cast<std::size_t>(index % 3)] + 12 * (index / 3) + 24;
                Synth::add(out, rate,
                           {.wave = Wave::Square,
                            .start = t,
                            .duration = step * 1.5f,
                            .frequency = Synth::midiToFrequency(static_cast<float>(n)),
                            .amplitude = 0.085f,
                            .attack = 0.002f,
                            .decay = 0.07f,
                            .lowpass = 2600.0f});
            }
        }
    }
    // Mixed below the effects, which peak near full scale.
    Synth::normalize(out, 0.55f);
}

}  // namespace

std::shared_ptr<const AudioClip> MusicComposer::compose(std::uint64_t seed, float targetSeconds,
                                                        int sampleRate) {
    const Plan p = plan(seed, targetSeconds);
    // The tail leaves room for the last notes to ring out: 116 bars at 112 bpm last 248.6 s, and
    // the clip 250.6 s.
    const float seconds = static_cast<float>(p.bars) * 4.0f * 60.0f / p.bpm + p.tail;
    const auto frames = static_cast<std::size_t>(seconds * static_cast<float>(sampleRate));
    // The plan is captured by value because the callback outlives this call.
    return std::make_shared<AudioClip>("music " + std::to_string(seed), sampleRate, frames,
                                       [p](std::span<float> out, int rate) { render(p, out, rate); });
}

}  // namespace ringshot
