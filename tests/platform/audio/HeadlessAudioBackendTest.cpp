/*
 * Drives the headless backend with a clock set by hand and checks what it reports about its
 * voices: whether they play and how far into the clip they are. The fixture's `now` is the
 * backend's clock, so letting time pass is a plain assignment between two calls. The last test
 * gives the backend no clock and lets a World supply the time.
 */
#include <gtest/gtest.h>

#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

namespace ringshot {
namespace {

class HeadlessAudioBackendTest : public ::testing::Test {
protected:
    // Declared before the backend, so it already has its value if the clock is read during
    // construction.
    double now = 0.0;
    HeadlessAudioBackend backend{[this] { return now; }};
    // One second of silence is enough: the headless backend only keeps time.
    std::shared_ptr<const AudioClip> second =
        std::make_shared<AudioClip>("second", 1000, std::vector<float>(1000));
};

TEST_F(HeadlessAudioBackendTest, PlaysForTheClipLengthDividedByPitch) {
    struct Case {
        float pitch;
        double stillPlaying;
        double stopped;
    };
    // At pitch 2 the one-second clip lasts 1 / 2 = 0.5 s: at 0.49 it still plays, 0.49 * 2 = 0.98
    // s into the clip, and at 0.51 it is over.
    for (const Case c : {Case{1.0f, 0.99, 1.01}, Case{2.0f, 0.49, 0.51}, Case{0.5f, 1.99, 2.01}}) {
        SCOPED_TRACE(c.pitch);
        VoiceId v = backend.createVoice();
        backend.setMix(v, VoiceMix{.pitch = c.pitch});
        // `now` carries on from the previous case, so each case measures from its own start.
        const double start = now;
        backend.play(v, second);
        now = start + c.stillPlaying;
        EXPECT_TRUE(backend.isPlaying(v));
        EXPECT_NEAR(backend.time(v), c.stillPlaying * c.pitch, 1e-4);
        now = start + c.stopped;
        EXPECT_FALSE(backend.isPlaying(v));
        EXPECT_EQ(backend.time(v), 0.0f);
        backend.destroyVoice(v);
    }
}

TEST_F(HeadlessAudioBackendTest, PitchChangeAppliesFromThatMomentOn) {
    VoiceId v = backend.createVoice();
    backend.play(v, second);
    // Half the clip is used up at pitch 1; the other half takes 0.25 s at pitch 2, which puts the
    // end at 0.75. At 0.74 the position is 0.5 + 0.24 * 2 = 0.98.
    now = 0.5;
    backend.setMix(v, VoiceMix{.pitch = 2.0f});
    now = 0.74;
    EXPECT_TRUE(backend.isPlaying(v));
    EXPECT_NEAR(backend.time(v), 0.98, 1e-4);
    now = 0.76;
    EXPECT_FALSE(backend.isPlaying(v));
}

TEST_F(HeadlessAudioBackendTest, LoopStopAndRestart) {
    VoiceId v = backend.createVoice();
    backend.setMix(v, VoiceMix{.loop = true});
    backend.play(v, second);
    // Two full rounds of the one-second clip and a quarter of the third.
    now = 2.25;
    EXPECT_TRUE(backend.isPlaying(v));
    EXPECT_NEAR(backend.time(v), 0.25, 1e-4);
    backend.stop(v);
    EXPECT_FALSE(backend.isPlaying(v));
    backend.play(v, second);
    EXPECT_TRUE(backend.isPlaying(v));
    EXPECT_EQ(backend.time(v), 0.0f);
}

TEST_F(HeadlessAudioBackendTest, EmptyClipsAndUnknownVoicesNeverPlay) {
    VoiceId v = backend.createVoice();
    backend.play(v, nullptr);
    EXPECT_FALSE(backend.isPlaying(v));
    backend.play(v, std::make_shared<AudioClip>("empty", 1000, std::vector<float>{}));
    EXPECT_FALSE(backend.isPlaying(v));
    backend.destroyVoice(v);
    // A destroyed id must not come back to life when it is played.
    backend.play(v, second);
    EXPECT_FALSE(backend.isPlaying(v));
    EXPECT_EQ(backend.voiceCount(), 0u);
}

TEST(HeadlessAudioBackendClock, FollowsTheWorldsUnscaledTimeByDefault) {
    Debug::setEcho(false);
    World world;
    world.setTimeScale(0.0f);  // a paused game does not pause its sounds
    HeadlessAudioBackend backend;
    auto clip = std::make_shared<AudioClip>("half", 1000, std::vector<float>(500));
    VoiceId v = backend.createVoice();
    backend.play(v, clip);
    // 30 frames are 30 / 72 = 0.417 s, inside the half-second clip. The ten frames at the end make
    // it 40 / 72 = 0.556 s, past its end.
    world.runFrames(30);
    EXPECT_TRUE(backend.isPlaying(v));
    {
        World newer;  // its clock starts again at 0: no time has passed for the voice
        newer.runFrames(3);
        EXPECT_TRUE(backend.isPlaying(v));
        EXPECT_NEAR(backend.time(v), 30.0 / 72.0, 1e-5);
    }
    world.runFrames(10);
    EXPECT_FALSE(backend.isPlaying(v));
    Debug::setEcho(true);
}

}  // namespace
}  // namespace ringshot
