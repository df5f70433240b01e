/*
 * Times the costs of sound and of particles: composing music, rendering effects, mixing voices,
 * and simulating a burst among colliders. The first two call the content code directly and need no
 * engine or world. The mix plays its voices through an AudioEngine and pulls the sound straight
 * from the backend that the engine owns. The particle benchmark builds a World and keeps its burst
 * full, with the refills left out of the timing.
 */
#include <benchmark/benchmark.h>

#include "content/audio/MusicComposer.h"
#include "content/audio/SoundLibrary.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"

namespace ringshot {
namespace {

// Rendering one full music track: what the first StartMusic of a run costs.
void BM_ComposeTrack(benchmark::State& state) {
    std::uint64_t seed = 1;
    for (auto _ : state) {
        // The argument cycles through 2, 3, 1, so the time is an average over three tracks.
        auto clip = MusicComposer::compose(seed++ % 3 + 1);
        benchmark::DoNotOptimize(clip->samples().data());
    }
    state.SetLabel("150 s track at 44.1 kHz");
}
BENCHMARK(BM_ComposeTrack)->Unit(benchmark::kMillisecond);

// Rendering every effect and menu sound once: what a scene pays the first time each sound plays.
void BM_RenderAllEffects(benchmark::State& state) {
    // One iteration is the whole set of sounds, not one sound.
    for (auto _ : state) {
        for (std::string_view name : SoundLibrary::names()) {
            auto clip = SoundLibrary::make(name);
            benchmark::DoNotOptimize(clip->samples().data());
        }
    }
}
BENCHMARK(BM_RenderAllEffects)->Unit(benchmark::kMillisecond);

// OpenAL Soft mixing N placed voices into one second of stereo through the loopback device.
void BM_LoopbackMix(benchmark::State& state) {
    auto backend = OpenALAudioBackend::openLoopback(44100);
    if (!backend) {
        state.SkipWithError("no loopback device");
        return;
    }
    // Taken before the move, which leaves `backend` empty; it stays valid only while `engine`
    // holds the backend.
    OpenALAudioBackend* device = backend.get();
    AudioEngine engine(std::move(backend));
    auto wind = SoundLibrary::clip("WIND");
    for (int i = 0; i < state.range(0); ++i) {
        VoiceId v = engine.createVoice();
        // Steps of 0.7 rad on a circle of radius 6 go round once in about nine voices, so 128
        // voices make some 14 turns at differing angles. Looping keeps them all sounding however
        // many seconds are rendered.
        const float a = static_cast<float>(i) * 0.7f;
        engine.configure(v, VoiceSettings{.position = {6.0f * std::sin(a), 0.0f, 6.0f * std::cos(a)},
                                          .spatialBlend = 1.0f,
                                          .minDistance = 6.0f,
                                          .maxDistance = 10.0f,
                                          .loop = true});
        engine.play(v, wind);
    }
    // 44100 frames at 44100 Hz are one second, so 20 ms per iteration would mean 50 times real
    // time.
    for (auto _ : state) benchmark::DoNotOptimize(device->render(44100).data());
    state.SetLabel("seconds of audio per iteration: 1");
}
BENCHMARK(BM_LoopbackMix)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);

// One frame of particle simulation with collisions against a ring of 40 box colliders.
void BM_ParticleFrame(benchmark::State& state) {
    Debug::setEcho(false);
    World world;
    for (int i = 0; i < 40; ++i) {
        GameObject* block = GameObject::Create("block");
        // 40 steps of 9 degrees close the circle.
        const float a = static_cast<float>(i) * 9.0f * math::kDeg2Rad;
        block->transform()->setPosition({6.0f * std::sin(a), 0.0f, 6.0f * std::cos(a)});
        block->AddComponent<BoxCollider>();
    }
    auto* ps = GameObject::Create("burst")->AddComponent<ParticleSystem>();
    ps->collision = state.range(1) != 0;
    // Particles outlive their hits, so the collision run keeps as many to simulate as the run
    // without.
    ps->killOnCollision = false;
    ps->startLifetime = 1.5f;
    ps->startSpeed = 4.0f;
    const auto count = static_cast<std::size_t>(state.range(0));
    ps->maxParticles = count;
    for (auto _ : state) {
        // A lifetime of 1.5 s lasts about 108 steps of 1/72 s. Once any particle has expired the
        // burst is renewed off the clock, so each timed step starts with the full count.
        if (ps->particleCount() < count) {
            state.PauseTiming();
            ps->Clear();
            ps->Emit(static_cast<int>(count));
            state.ResumeTiming();
        }
        ps->Simulate(1.0f / 72.0f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticleFrame)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ringshot
