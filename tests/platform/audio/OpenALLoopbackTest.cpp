/*
 * Renders short stretches of sound through the audio engine and measures the samples that come
 * out: level, peak, pitch and left-right balance. Nothing runs in real time: playback moves on
 * only by the frames that render() asks for, so times here are rendered seconds and the tests
 * never wait. The engine owns the backend, while the fixture keeps a plain pointer to it for
 * rendering. Many checks compare two renders with each other, which keeps them independent of
 * absolute loudness.
 */
#include <gtest/gtest.h>

#include "SignalMeasure.h"
#include "content/audio/MusicComposer.h"
#include "content/audio/SoundLibrary.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/OpenALAudioBackend.h"

namespace ringshot {
namespace {

// Listens to what OpenAL Soft really mixes, through its loopback device.
class OpenALLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = OpenALAudioBackend::openLoopback(rate);
        // A skip in SetUp also keeps the test body from running, so no test meets a null engine or
        // device.
        if (!backend) GTEST_SKIP() << "OpenAL Soft without ALC_SOFT_loopback";
        // Taken before the move below empties `backend`; the pointer is valid for as long as the
        // engine lives.
        device = backend.get();
        engine = std::make_unique<AudioEngine>(std::move(backend));
    }

    std::vector<float> render(float seconds) {
        // The count is in frames and the fraction is cut off: 0.3 s gives 13230 frames. Each frame
        // holds a left and a right sample, interleaved.
        return device->render(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    }

    // Plays `clip` once with `settings` and returns what came out over `seconds`.
    std::vector<float> playAndRender(const VoiceSettings& settings, std::shared_ptr<const AudioClip> clip,
                                     float seconds) {
        // Each call uses a voice of its own and destroys it afterwards, so one measurement cannot
        // leak into the next. The settings go in before play(), so they hold from the first
        // sample.
        VoiceId v = engine->createVoice();
        engine->configure(v, settings);
        engine->play(v, std::move(clip));
        std::vector<float> out = render(seconds);
        engine->destroyVoice(v);
        return out;
    }

    // A fully spatial voice. Six units is the minimum distance, so a sound placed there serves as
    // the reference level for those farther away.
    static VoiceSettings spatialAt(glm::vec3 position) {
        return VoiceSettings{
            .position = position, .spatialBlend = 1.0f, .minDistance = 6.0f, .maxDistance = 10.0f};
    }

    static constexpr int rate = 44100;
    OpenALAudioBackend* device = nullptr;
    std::unique_ptr<AudioEngine> engine;
};

TEST_F(OpenALLoopbackTest, AShotIsHeardAndEndsWithItsClip) {
    auto shot = SoundLibrary::clip("SHOT");
    VoiceId v = engine->createVoice();
    engine->configure(v, VoiceSettings{.group = engine->mixer().findGroup("SFX")});
    engine->play(v, shot);
    EXPECT_TRUE(engine->isPlaying(v));
    std::vector<float> out = render(shot->length() * 0.5f);
    EXPECT_GT(test::rms(out), 0.02f);
    EXPECT_TRUE(engine->isPlaying(v));
    // The second half of the clip plus 0.05 s of margin, so the end is surely passed.
    render(shot->length() * 0.5f + 0.05f);
    EXPECT_FALSE(engine->isPlaying(v));
    EXPECT_LT(test::peak(render(0.05f)), 1e-6f);
}

TEST_F(OpenALLoopbackTest, PitchTwoDoublesTheDominantFrequencyAndHalvesTheLength) {
    auto tone = SoundLibrary::clip("MISSION1");
    // At 44100 Hz this is about 0.19 s of output, for which pitch 2 uses up about 0.37 s of the
    // clip.
    const std::size_t frames = 8192;
    auto measure = [&](float pitch) {
        VoiceSettings s{.pitch = pitch};
        std::vector<float> left = test::channel(playAndRender(s, tone, float(frames) / rate), 0);
        return test::dominantFrequency(left, rate, 200.0f, 2500.0f, 1.0f);
    };
    const float normal = measure(1.0f);
    const float doubled = measure(2.0f);
    EXPECT_NEAR(normal, 523.25f, 3.0f);
    // A ratio, so the check on doubling does not depend on the exact frequency of the tone.
    EXPECT_NEAR(doubled / normal, 2.0f, 0.01f);

    VoiceId v = engine->createVoice();
    engine->configure(v, VoiceSettings{.pitch = 2.0f});
    engine->play(v, tone);
    // Stops 0.02 s before the expected end; the next 0.04 s reach 0.02 s beyond it. The end is
    // thus pinned to a window of 0.04 s.
    render(tone->length() * 0.5f - 0.02f);
    EXPECT_TRUE(engine->isPlaying(v));
    render(0.04f);
    EXPECT_FALSE(engine->isPlaying(v));
}

TEST_F(OpenALLoopbackTest, MixerLevelsScaleTheOutput) {
    auto tone = SoundLibrary::clip("MISSION3");
    AudioMixer& mixer = engine->mixer();
    // A bus between the master and a leaf, to check that a parent's level reaches its children.
    AudioMixerGroup& bus = mixer.addGroup("Bus", mixer.master(), "BusVol");
    AudioMixerGroup& leaf = mixer.addGroup("Leaf", bus, "LeafVol");
    // A voice without a group gives the reference level. The assertion stops the test if it is
    // near silence, as the ratios below divide by it.
    const float ungrouped = test::rms(playAndRender({}, tone, 0.3f));
    ASSERT_GT(ungrouped, 0.01f);

    struct Case {
        float busDb;
        float leafDb;
        float ratio;
    };
    // The ratio is 10^(dB / 20): -6.0206 dB gives 0.5 and -20 dB gives 0.1. By that formula -80 dB
    // would leave 0.0001, but the mixer is expected to give full silence there.
    for (const Case c : {Case{0.0f, 0.0f, 1.0f}, Case{0.0f, -6.0206f, 0.5f}, Case{-20.0f, 0.0f, 0.1f},
                         Case{0.0f, -144.0f, 0.0f}, Case{-144.0f, 0.0f, 0.0f}, Case{0.0f, -80.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "bus " << c.busDb << " dB, leaf " << c.leafDb << " dB");
        ASSERT_TRUE(mixer.setFloat("BusVol", c.busDb));
        ASSERT_TRUE(mixer.setFloat("LeafVol", c.leafDb));
        std::vector<float> out = playAndRender(VoiceSettings{.group = &leaf}, tone, 0.3f);
        if (c.ratio == 0.0f) {
            // Silence means that every sample is exactly zero; the peak shows even a single stray
            // sample, which an average could hide.
            EXPECT_EQ(test::peak(out), 0.0f);
        } else {
            EXPECT_NEAR(test::rms(out) / ungrouped, c.ratio, 0.01f * c.ratio);
        }
    }
}

TEST_F(OpenALLoopbackTest, SettingsLevelSilencesAPlayingSound) {
    auto wind = SoundLibrary::clip("WIND");
    VoiceId v = engine->createVoice();
    // Looping keeps the sound from ending by itself, so the silence below can only come from the
    // level.
    engine->configure(v, VoiceSettings{.group = engine->mixer().findGroup("Music"), .loop = true});
    engine->play(v, wind);
    EXPECT_GT(test::rms(render(0.2f)), 0.01f);
    ASSERT_TRUE(engine->mixer().setFloat("MusicVol", -144.0f));
    render(0.05f);  // OpenAL ramps gain changes over a few milliseconds
    EXPECT_EQ(test::peak(render(0.2f)), 0.0f);
    // A silenced voice is still playing: the level must not stop it.
    EXPECT_TRUE(engine->isPlaying(v));
}

TEST_F(OpenALLoopbackTest, FartherIsQuieterAndRightIsRight) {
    auto tone = SoundLibrary::clip("MISSION2");
    const float at6 = test::rms(playAndRender(spatialAt({0.0f, 0.0f, 6.0f}), tone, 0.3f));
    const float at10 = test::rms(playAndRender(spatialAt({0.0f, 0.0f, 10.0f}), tone, 0.3f));
    EXPECT_LT(at10, at6);
    // The level falls as minimum distance over distance: 6 / 10 = 0.6.
    EXPECT_NEAR(at10 / at6, 0.6f, 0.02f);

    // Returns the left and right levels of the tone played at `position`.
    auto balance = [&](glm::vec3 position) {
        std::vector<float> out = playAndRender(spatialAt(position), tone, 0.3f);
        return std::pair{test::rms(test::channel(out, 0)), test::rms(test::channel(out, 1))};
    };
    auto [rightL, rightR] = balance({6.0f, 0.0f, 0.0f});
    // Only a clear lead of the nearer ear is asked for, a factor of two, not an exact panning law.
    EXPECT_GT(rightR, 2.0f * rightL);
    auto [leftL, leftR] = balance({-6.0f, 0.0f, 0.0f});
    EXPECT_GT(leftL, 2.0f * leftR);
    auto [aheadL, aheadR] = balance({0.0f, 0.0f, 6.0f});
    EXPECT_NEAR(aheadL / aheadR, 1.0f, 0.02f);

    // Turned a quarter to the right, what was ahead is now on the left.
    engine->setListener(glm::vec3(0.0f), glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    auto [turnedL, turnedR] = balance({0.0f, 0.0f, 6.0f});
    EXPECT_GT(turnedL, 2.0f * turnedR);
}

// Mono output: a sound far to the right reaches both ears alike, and still as quiet as its distance
// makes it; switching back restores the stereo image of a sound already playing.
TEST_F(OpenALLoopbackTest, MonoHearsEverySoundInTheMiddleAtItsDistanceLevel) {
    auto tone = SoundLibrary::clip("MISSION2");
    // Measured in stereo before the switch to mono, so the ratio below also shows that mono leaves
    // the overall level alone.
    const float near = test::rms(playAndRender(spatialAt({0.0f, 0.0f, 6.0f}), tone, 0.3f));
    engine->setMono(true);
    std::vector<float> out = playAndRender(spatialAt({10.0f, 0.0f, 0.0f}), tone, 0.3f);
    const float left = test::rms(test::channel(out, 0));
    const float right = test::rms(test::channel(out, 1));
    EXPECT_NEAR(left / right, 1.0f, 0.02f);
    EXPECT_NEAR(test::rms(out) / near, 0.6f, 0.03f) << "ten units away is 0.6 of the level at six";

    VoiceId v = engine->createVoice();
    engine->configure(v, spatialAt({6.0f, 0.0f, 0.0f}));
    engine->play(v, tone);
    // The voice was started while mono was on, so the switch has to reach a voice that already
    // exists, not just later ones.
    engine->setMono(false);
    out = render(0.3f);
    engine->destroyVoice(v);
    EXPECT_GT(test::rms(test::channel(out, 1)), 2.0f * test::rms(test::channel(out, 0)));
}

TEST_F(OpenALLoopbackTest, TwoDimensionalSoundsIgnoreWhereTheyAre) {
    auto tone = SoundLibrary::clip("MISSION2");
    // The spatial blend is left at its default. If the position counted, 40 units to the right
    // would be both off centre and far quieter than the centred sound below.
    std::vector<float> out = playAndRender(VoiceSettings{.position = {40.0f, 0.0f, 0.0f}}, tone, 0.3f);
    const float left = test::rms(test::channel(out, 0));
    const float right = test::rms(test::channel(out, 1));
    EXPECT_NEAR(left / right, 1.0f, 0.02f);
    const float centred = test::rms(playAndRender({}, tone, 0.3f));
    EXPECT_NEAR(test::rms(out) / centred, 1.0f, 0.01f);
}

TEST_F(OpenALLoopbackTest, LongClipsPlayLikeShortOnes) {
    // Over ten seconds a clip is uploaded as 16-bit; it must sound and keep time the same.
    auto track = MusicComposer::compose(3, 12.0f);
    // Guards the premise: a shorter clip would not take the path under test.
    ASSERT_GT(track->length(), 10.0f);
    VoiceId v = engine->createVoice();
    engine->configure(v, VoiceSettings{.group = engine->mixer().findGroup("Music")});
    engine->play(v, track);
    std::vector<float> out = render(1.0f);
    EXPECT_GT(test::rms(out), 0.01f);
    EXPECT_TRUE(engine->isPlaying(v));
    EXPECT_NEAR(engine->time(v), 1.0f, 0.02f);
    // What comes out follows the clip: the left channel is the clip times one constant pan gain.
    std::span<const float> source = track->samples().subspan(0, 44100);
    std::vector<float> left = test::channel(out, 0);
    // Least-squares fit of the output to the clip: dot / norm is the gain that leaves the smallest
    // squared error. If the output were exactly half the clip, dot would be norm / 2, the gain 0.5
    // and the residual 0.
    double dot = 0.0, norm = 0.0;
    // Output frame i is compared with clip sample i, so the clip has to be mono at the fixture's
    // rate, and playback must start without delay. One rendered second gives 44100 frames, the
    // length of `source`.
    for (std::size_t i = 0; i < left.size(); ++i) {
        dot += double(left[i]) * source[i];
        norm += double(source[i]) * source[i];
    }
    const double gain = dot / norm;
    double residual = 0.0;
    for (std::size_t i = 0; i < left.size(); ++i) residual += std::pow(left[i] - gain * source[i], 2.0);
    EXPECT_GT(gain, 0.25);  // the master bus's 6 dB of headroom and the centre pan
    // The error is taken relative to the clip's own energy, so the limit is one percent of the
    // clip's level, however loud the track is.
    EXPECT_LT(std::sqrt(residual / norm), 0.01);
}

}  // namespace
}  // namespace ringshot
