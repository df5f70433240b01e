/*
 * Synthesises the game's sound effects from a table of recipes and keeps the finished clip
 * objects, along with the music tracks, in a cache. make() looks a name up in the table and wraps
 * its render function in a new clip, while clip() and music() return one shared clip per name or
 * track. The cache belongs to the current world if there is one, and its mutex guards the maps and
 * the thread. prepareMusic() has that thread ask the tracks for their samples ahead of playback.
 */
#include "content/audio/SoundLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "content/audio/MusicComposer.h"
#include "content/audio/Synth.h"
#include "platform/engine/World.h"

namespace ringshot {

namespace {

using Wave = Synth::Wave;
using Note = Synth::Note;

// The loudest sample an effect may have before make() scales it down; quieter effects keep the
// level their amplitudes give them.
constexpr float headroomPeak = 0.9f;

// One effect: its lookup name, the clip's length in seconds and the function that mixes it into
// the buffer. Notes have to end within that length to be heard in full.
struct Recipe {
    std::string_view name;
    float seconds;
    void (*render)(std::span<float> out, int rate);
};

// Mixes several notes into the same buffer, so notes that overlap in time add up.
void add(std::span<float> out, int rate, std::initializer_list<Note> notes) {
    for (const Note& n : notes) Synth::add(out, rate, n);
}

// A struck bell: a fundamental with quickly fading upper partials.
void bell(std::span<float> out, int rate, float start, float midi, float amplitude, float decay) {
    // The partials lie at 1, 2 and 3.01 times the fundamental. The higher ones are weaker and
    // decay faster, and the slight detuning of the third keeps it from fusing with the others. The
    // fundamental lasts five decays, so a decay of 0.22 s needs 1.1 s of clip.
    const float f = Synth::midiToFrequency(midi);
    add(out, rate,
        {
            {.wave = Wave::Sine,
             .start = start,
             .duration = decay * 5.0f,
             .frequency = f,
             .amplitude = amplitude,
             .attack = 0.003f,
             .decay = decay},
            {.wave = Wave::Sine,
             .start = start,
             .duration = decay * 3.0f,
             .frequency = f * 2.0f,
             .amplitude = amplitude * 0.35f,
             .attack = 0.002f,
             .decay = decay * 0.45f},
            {.wave = Wave::Sine,
             .start = start,
             .duration = decay * 2.0f,
             .frequency = f * 3.01f,
             .amplitude = amplitude * 0.12f,
             .attack = 0.001f,
             .decay = decay * 0.2f},
        });
}

// A bell with a fainter, shorter one an octave above. The longer of the two ends after 1.1 s,
// inside the 1.2 s the mission recipes give it.
void mission(std::span<float> out, int rate, float midi) {
    bell(out, rate, 0.0f, midi, 0.5f, 0.22f);
    bell(out, rate, 0.0f, midi + 12.0f, 0.12f, 0.12f);
}

// The wind: noise through a low-pass whose cut-off and level swell with periods that divide the
// clip's length, and the tail cross-faded into the head, so the loop has no seam.
void wind(std::span<float> out, int rate) {
    // The cross-fade takes half a second of samples. A buffer of no more than twice that is left
    // as it came.
    const std::size_t fade = static_cast<std::size_t>(rate) / 2;
    if (out.size() <= fade * 2) return;
    const std::size_t loop = out.size();
    // Half a second more than the loop is generated, so that the noise runs on past the loop's end
    // and can be blended into its start.
    std::vector<float> raw(loop + fade);
    // The fixed seed makes the wind the same on each rendering.
    SynthRandom noise(0x57494E44u);
    const float twoPi = 2.0f * std::numbers::pi_v<float>;
    const auto period = static_cast<float>(loop);
    float a = 0.0f;
    float b = 0.0f;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Phase 1 is the end of the loop. The sines below make 1, 2 or 3 whole turns per loop, so
        // the extra half second has the same cut-off and level as the head it is blended with.
        const float phase = static_cast<float>(i) / period;
        // The two swings add up to at most 380, so the cut-off stays between 0 and 760 Hz and
        // never turns negative.
        const float cutoff =
            380.0f + 260.0f * std::sin(twoPi * phase) + 120.0f * std::sin(twoPi * 3.0f * phase + 0.7f);
        // The smoothing factor of a one-pole low-pass at this cut-off. It is 0 at 0 Hz and stays
        // below 1, which keeps the filter stable.
        const float k = 1.0f - std::exp(-twoPi * cutoff / static_cast<float>(rate));
        // Two such filters in a row, a feeding b, cut the high noise more steeply than one.
        a += k * (noise.uniform() * 2.0f - 1.0f - a);
        b += k * (a - b);
        // The level swells twice per loop, between 0.3 and 1.
        const float level = 0.65f + 0.35f * std::sin(twoPi * 2.0f * phase + 1.3f);
        raw[i] = b * level;
    }
    for (std::size_t i = 0; i < loop; ++i) out[i] = raw[i];
    // The first sample is raw[loop], which directly follows raw[loop - 1], the last sample of the
    // buffer, so the jump back is continuous. By the end of the fade the weight has moved over to
    // raw[i], and the copied samples carry on from there.
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        out[i] = raw[i] * w + raw[loop + i] * (1.0f - w);
    }
    // This peak lies below headroomPeak, so the check in make() leaves the wind as it is.
    Synth::normalize(out, 0.6f);
}

// Each entry mixes one effect into its buffer. The noise layers carry fixed seeds, so an effect
// sounds the same each time it is rendered. The last entry has no render function and is skipped
// by make(). A new effect also needs its name in recipeNames and a larger size for both arrays.
const std::array<Recipe, 20> recipes{{
    {"CATCH", 0.2f,
     [](std::span<float> o, int r) {
         // The triangle enters at 0.03 s at 1400 Hz, the pitch the sine is rising to, and carries
         // the sweep on to 2100 Hz. Both end at 0.18 s.
         add(o, r,
             {{.wave = Wave::Sine,
               .duration = 0.18f,
               .frequency = 700.0f,
               .frequencyEnd = 1400.0f,
               .amplitude = 0.55f,
               .attack = 0.003f,
               .decay = 0.06f},
              {.wave = Wave::Triangle,
               .start = 0.03f,
               .duration = 0.15f,
               .frequency = 1400.0f,
               .frequencyEnd = 2100.0f,
               .amplitude = 0.15f,
               .decay = 0.04f}});
     }},
    {"SHOT", 0.25f,
     [](std::span<float> o, int r) {
         // A burst of noise gives the attack, and two falling sweeps give the body. The amplitudes
         // add up to 1.4, so the peak check in make() matters here.
         add(o, r,
             {{.wave = Wave::Noise,
               .duration = 0.12f,
               .amplitude = 0.5f,
               .attack = 0.001f,
               .decay = 0.025f,
               .lowpass = 6000.0f,
               .highpass = 800.0f,
               .seed = 11},
              {.wave = Wave::Sine,
               .duration = 0.24f,
               .frequency = 1400.0f,
               .frequencyEnd = 250.0f,
               .amplitude = 0.6f,
               .attack = 0.001f,
               .decay = 0.06f},
              {.wave = Wave::Triangle,
               .duration = 0.24f,
               .frequency = 700.0f,
               .frequencyEnd = 180.0f,
               .amplitude = 0.3f,
               .attack = 0.001f,
               .decay = 0.08f}});
     }},
    {"MISS", 0.45f,
     [](std::span<float> o, int r) {
         // Low falling tones with muffled noise make a thud.
         add(o, r,
             {{.wave = Wave::Sine,
               .duration = 0.44f,
               .frequency = 140.0f,
               .frequencyEnd = 55.0f,
               .amplitude = 0.8f,
               .attack = 0.002f,
               .decay = 0.12f},
              {.wave = Wave::Noise,
               .duration = 0.2f,
               .amplitude = 0.3f,
               .attack = 0.001f,
               .decay = 0.04f,
               .lowpass = 400.0f,
               .seed = 12},
              {.wave = Wave::Triangle,
               .duration = 0.44f,
               .frequency = 90.0f,
               .frequencyEnd = 50.0f,
               .amplitude = 0.3f,
               .attack = 0.004f,
               .decay = 0.15f}});
     }},
    {"GOOD", 0.14f,
     [](std::span<float> o, int r) {
         // The second sine lies a fifth above the first, at 1.5 times its frequency, and fades
         // sooner.
         add(o, r,
             {{.wave = Wave::Sine,
               .duration = 0.13f,
               .frequency = 1320.0f,
               .amplitude = 0.45f,
               .attack = 0.001f,
               .decay = 0.025f},
              {.wave = Wave::Sine,
               .duration = 0.1f,
               .frequency = 1980.0f,
               .amplitude = 0.2f,
               .attack = 0.001f,
               .decay = 0.018f},
              {.wave = Wave::Noise,
               .duration = 0.02f,
               .amplitude = 0.1f,
               .attack = 0.0005f,
               .decay = 0.004f,
               .lowpass = 5000.0f,
               .highpass = 2000.0f,
               .seed = 13}});
     }},
    {"CRITICAL", 0.7f,
     [](std::span<float> o, int r) {
         // The second bell comes 0.07 s after the first and seven semitones higher, a fifth.
         bell(o, r, 0.0f, 88.0f, 0.45f, 0.14f);
         bell(o, r, 0.07f, 95.0f, 0.4f, 0.16f);
     }},
    {"BOMB", 0.45f,
     [](std::span<float> o, int r) {
         // One sine falls while a fainter one rises, over a noise burst that starts at the same
         // moment.
         add(o, r,
             {{.wave = Wave::Noise,
               .duration = 0.4f,
               .amplitude = 0.6f,
               .attack = 0.001f,
               .decay = 0.07f,
               .lowpass = 3000.0f,
               .seed = 14},
              {.wave = Wave::Sine,
               .duration = 0.4f,
               .frequency = 600.0f,
               .frequencyEnd = 120.0f,
               .amplitude = 0.5f,
               .attack = 0.001f,
               .decay = 0.09f},
              {.wave = Wave::Sine,
               .duration = 0.2f,
               .frequency = 1200.0f,
               .frequencyEnd = 2400.0f,
               .amplitude = 0.15f,
               .attack = 0.001f,
               .decay = 0.05f}});
     }},
    {"PAINT", 0.55f,
     [](std::span<float> o, int r) {
         // The slow attacks, 0.04 s for the noise, make this swell in rather than strike, and the
         // vibrato wobbles the rising tone.
         add(o, r,
             {{.wave = Wave::Noise,
               .duration = 0.5f,
               .amplitude = 0.5f,
               .attack = 0.04f,
               .decay = 0.12f,
               .lowpass = 1500.0f,
               .highpass = 300.0f,
               .seed = 15},
              {.wave = Wave::Sine,
               .duration = 0.5f,
               .frequency = 500.0f,
               .frequencyEnd = 900.0f,
               .amplitude = 0.25f,
               .attack = 0.02f,
               .decay = 0.15f,
               .vibratoRate = 12.0f,
               .vibratoDepth = 0.05f}});
     }},
    {"MISSION1", 1.2f, [](std::span<float> o, int r) { mission(o, r, 72.0f); }},
    {"MISSION2", 1.2f, [](std::span<float> o, int r) { mission(o, r, 76.0f); }},
    {"MISSION3", 1.2f, [](std::span<float> o, int r) { mission(o, r, 79.0f); }},
    {"MISSION4", 1.2f, [](std::span<float> o, int r) { mission(o, r, 84.0f); }},
    {"MISSION5", 1.2f, [](std::span<float> o, int r) { mission(o, r, 88.0f); }},
    {"WRONG_ACTION", 0.4f,
     [](std::span<float> o, int r) {
         // Two buzzes, the second lower and starting 0.03 s after the first ends. Each is a pair
         // of slightly detuned squares that beat against each other: 180 and 186 Hz beat six times
         // a second, 150 and 155 Hz five times.
         add(o, r,
             {{.wave = Wave::Square,
               .duration = 0.15f,
               .frequency = 180.0f,
               .amplitude = 0.3f,
               .attack = 0.01f,
               .decay = 0.2f,
               .lowpass = 900.0f},
              {.wave = Wave::Square,
               .duration = 0.15f,
               .frequency = 186.0f,
               .amplitude = 0.25f,
               .attack = 0.01f,
               .decay = 0.2f,
               .lowpass = 900.0f},
              {.wave = Wave::Square,
               .start = 0.18f,
               .duration = 0.2f,
               .frequency = 150.0f,
               .amplitude = 0.3f,
               .attack = 0.01f,
               .decay = 0.2f,
               .lowpass = 800.0f},
              {.wave = Wave::Square,
               .start = 0.18f,
               .duration = 0.2f,
               .frequency = 155.0f,
               .amplitude = 0.25f,
               .attack = 0.01f,
               .decay = 0.2f,
               .lowpass = 800.0f}});
     }},
    {"LOGO", 1.8f,
     [](std::span<float> o, int r) {
         // A C major chord swelling in over 0.15 s.
         for (float midi : {60.0f, 64.0f, 67.0f, 72.0f})
             Synth::add(o, r,
                        {.wave = Wave::Triangle,
                         .duration = 1.8f,
                         .frequency = Synth::midiToFrequency(midi),
                         .amplitude = 0.16f,
                         .attack = 0.15f,
                         .decay = 0.6f,
                         .lowpass = 2500.0f,
                         .vibratoRate = 4.5f,
                         .vibratoDepth = 0.003f});
         // The bell strikes as the chord reaches its full level and ends at 1.65 s, within the 1.8
         // s clip.
         bell(o, r, 0.15f, 84.0f, 0.15f, 0.3f);
     }},
    {"COMMON_BTN", 0.1f,
     [](std::span<float> o, int r) {
         // Both layers start together, but the fainter triangle is gone after 0.05 s and leaves
         // the rising sine.
         add(o, r,
             {{.wave = Wave::Sine,
               .duration = 0.09f,
               .frequency = 1000.0f,
               .frequencyEnd = 1250.0f,
               .amplitude = 0.4f,
               .attack = 0.001f,
               .decay = 0.02f},
              {.wave = Wave::Triangle,
               .duration = 0.05f,
               .frequency = 2000.0f,
               .amplitude = 0.1f,
               .attack = 0.0005f,
               .decay = 0.01f}});
     }},
    {"START_SOUND", 1.0f,
     [](std::span<float> o, int r) {
         // Four rising bells 0.08 s apart. The last starts at 0.24 s and lasts 0.75 s, so it just
         // fits into the 1 s clip.
         float t = 0.0f;
         for (float midi : {72.0f, 76.0f, 79.0f, 84.0f}) {
             bell(o, r, t, midi, 0.35f, 0.15f);
             t += 0.08f;
         }
     }},
    {"KEY_TYPE1", 0.2f,
     [](std::span<float> o, int r) {
         // The second tone, a fifth higher, starts 0.02 s before the first ends, so there is no
         // gap between them.
         add(o, r,
             {{.wave = Wave::Sine,
               .duration = 0.08f,
               .frequency = 880.0f,
               .amplitude = 0.35f,
               .attack = 0.001f,
               .decay = 0.03f},
              {.wave = Wave::Sine,
               .start = 0.06f,
               .duration = 0.13f,
               .frequency = 1320.0f,
               .amplitude = 0.35f,
               .attack = 0.001f,
               .decay = 0.04f}});
     }},
    {"KEY_TYPE2", 0.07f,
     [](std::span<float> o, int r) {
         // The noise lasts only 0.015 s and adds a click to the start of the falling tone.
         add(o, r,
             {{.wave = Wave::Triangle,
               .duration = 0.06f,
               .frequency = 1800.0f,
               .frequencyEnd = 1100.0f,
               .amplitude = 0.35f,
               .attack = 0.0005f,
               .decay = 0.012f},
              {.wave = Wave::Noise,
               .duration = 0.015f,
               .amplitude = 0.1f,
               .attack = 0.0005f,
               .decay = 0.003f,
               .highpass = 3000.0f,
               .seed = 16}});
     }},
    {"WIND", 8.0f, wind},
    {"", 0.0f, nullptr},
}};

// The names of the recipes that can be rendered, in table order. The list is kept by hand beside
// the table, so a name missing here still plays through clip() but does not appear in names().
constexpr std::array<std::string_view, 19> recipeNames{
    "CATCH",      "SHOT",        "MISS",      "GOOD",      "CRITICAL", "BOMB",         "PAINT",
    "MISSION1",   "MISSION2",    "MISSION3",  "MISSION4",  "MISSION5", "WRONG_ACTION", "LOGO",
    "COMMON_BTN", "START_SOUND", "KEY_TYPE1", "KEY_TYPE2", "WIND"};

// The clips handed out so far. The mutex guards the map, the track slots and the start of the
// thread; std::less<> lets the map be searched by string_view without building a string.
struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    std::array<std::shared_ptr<const AudioClip>, SoundLibrary::musicTrackCount> music;
    // Declared last so it is joined before the clips it renders are released at exit.
    std::jthread preparer;
};

// The world's own cache, so two worlds never hand each other's clips around and a world's clips go with
// it; tools that play sounds without a world share one more.
Cache& cache() {
    // The answer depends on the world that is current at the call, so the same name can give
    // different clips before and after a change of world.
    if (World::hasCurrent()) return World::current().state<Cache>();
    static Cache outside;
    return outside;
}

}  // namespace

// Builds a new clip on each call and does not touch the cache; an unknown name gives nullptr.
std::shared_ptr<const AudioClip> SoundLibrary::make(std::string_view name) {
    for (const Recipe& recipe : recipes) {
        // An entry without a render function never matches, so no clip can be made that would call
        // a null pointer.
        if (recipe.render == nullptr || recipe.name != name) continue;
        const auto frames = static_cast<std::size_t>(recipe.seconds * sampleRate);
        // The callback keeps its own copy of the function pointer, as it runs after the loop has
        // ended.
        auto render = recipe.render;
        return std::make_shared<AudioClip>(std::string(name), sampleRate, frames,
                                           [render](std::span<float> out, int rate) {
                                               render(out, rate);
                                               // Layered notes can add up past full scale; bring such a sound
                                               // down rather than clip it.
                                               float largest = 0.0f;
                                               // Measures the absolute peak, since a negative swing
                                               // can clip as well.
                                               for (float s : out) largest = std::max(largest, std::abs(s));
                                               // Only loud sounds are scaled. A peak of 1.2 comes
                                               // down to 0.9, while a peak of 0.5 stays, so soft
                                               // effects remain soft beside the others.
                                               if (largest > headroomPeak)
                                                   Synth::normalize(out, headroomPeak);
                                           });
    }
    return nullptr;
}

// Returns the same shared clip for each request of a name from one cache. The lock spans both the
// search and the insertion, so two threads cannot make the same clip twice.
std::shared_ptr<const AudioClip> SoundLibrary::clip(std::string_view name) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    if (auto it = c.clips.find(name); it != c.clips.end()) return it->second;
    auto made = make(name);
    // Unknown names are not stored, so the map holds no null clips.
    if (made) c.clips.emplace(std::string(name), made);
    return made;
}

// Gives nullptr for a track out of range; otherwise the slot is filled at the first request and
// reused.
std::shared_ptr<const AudioClip> SoundLibrary::music(int track) {
    if (track < 0 || track >= musicTrackCount) return nullptr;
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    auto& slot = c.music[static_cast<std::size_t>(track)];
    // Track 0 gets seed 1, track 1 seed 2 and so on. Composing only plans the length, so the lock
    // is not held for the rendering.
    if (!slot) slot = MusicComposer::compose(static_cast<std::uint64_t>(track) + 1u);
    return slot;
}

// The span points into a constant array that lives as long as the program, so callers may keep it.
std::span<const std::string_view> SoundLibrary::names() {
    return recipeNames;
}

// Fetches the tracks before taking the lock: music() locks the same mutex, which is not recursive,
// so calling it with the lock held would deadlock.
void SoundLibrary::prepareMusic() {
    std::vector<std::shared_ptr<const AudioClip>> tracks;
    for (int track = 0; track < musicTrackCount; ++track) tracks.push_back(music(track));
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    // A thread that has finished stays joinable until it is joined, so later calls on the same
    // cache return here and the tracks are prepared once.
    if (c.preparer.joinable()) return;
    // The thread owns its list of clips and uses neither the cache nor the current world, so
    // clip() and music() are not blocked while it works. It takes no stop token, so joining it
    // waits until the whole list is done.
    c.preparer = std::jthread([tracks = std::move(tracks)] {
        for (const auto& track : tracks) track->samples();
    });
}

}  // namespace ringshot
