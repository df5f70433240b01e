/*
 * The first tests call resolve directly, which turns a voice's settings and the listener's pose
 * into a gain, a direction and a spatial flag. The others run a whole engine, mostly over a
 * headless backend that keeps the mix of each voice for inspection. That backend takes its time
 * from a function handed to it, so a test can move the clock by hand.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

// The quaternion's constructor takes w first, so this is no rotation: the listener faces +Z.
const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);

VoiceSettings spatialAt(glm::vec3 position) {
    return VoiceSettings{
        .position = position, .spatialBlend = 1.0f, .minDistance = 6.0f, .maxDistance = 10.0f};
}

TEST(AudioEngineResolve, InverseClampedRolloffBetweenSixAndTen) {
    struct Case {
        float distance;
        float gain;
    };
    // Gain is the minimum distance divided by the distance, with the distance clamped to 6..10. So
    // 7.5 gives 6 / 7.5 = 0.8, and 40 counts as 10 and gives 0.6.
    for (const Case c : {Case{0.0f, 1.0f}, Case{3.0f, 1.0f}, Case{6.0f, 1.0f}, Case{7.5f, 0.8f},
                         Case{10.0f, 0.6f}, Case{40.0f, 0.6f}}) {
        SCOPED_TRACE(c.distance);
        VoiceMix mix = AudioEngine::resolve(spatialAt({0.0f, 0.0f, c.distance}), glm::vec3(0.0f), identity);
        EXPECT_NEAR(mix.gain, c.gain, 1e-5f);
        EXPECT_TRUE(mix.spatial);
    }
}

TEST(AudioEngineResolve, SpatialBlendZeroIsTwoDimensional) {
    VoiceSettings s = spatialAt({10.0f, 0.0f, 0.0f});
    // With no spatial blend the distance of 10 is ignored and only the volume is left.
    s.spatialBlend = 0.0f;
    s.volume = 0.7f;
    VoiceMix mix = AudioEngine::resolve(s, glm::vec3(0.0f), identity);
    EXPECT_FALSE(mix.spatial);
    EXPECT_FLOAT_EQ(mix.gain, 0.7f);

    s.spatialBlend = 0.5f;  // half way: half the attenuation, direction pulled toward the middle
    mix = AudioEngine::resolve(s, glm::vec3(0.0f), identity);
    // Full attenuation at distance 10 is 0.6; halfway between that and 1 is 0.8, which then scales
    // the volume of 0.7.
    EXPECT_NEAR(mix.gain, 0.7f * 0.8f, 1e-5f);
    EXPECT_GT(mix.direction.x, 0.0f);
    EXPECT_LT(mix.direction.x, 1.0f);
}

TEST(AudioEngineResolve, DirectionIsInTheListenersFrame) {
    // Facing +X (a quarter turn to the right): what lies at world +Z is now on the listener's left.
    const glm::quat facingRight = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    struct Case {
        glm::vec3 world;
        glm::vec3 heard;
    };
    // The sources are 8 units away but the expected directions have length 1: distance affects the
    // gain alone.
    const Case cases[] = {
        {{0.0f, 0.0f, 8.0f}, {-1.0f, 0.0f, 0.0f}},
        {{8.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, 8.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {{-8.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        VoiceMix mix = AudioEngine::resolve(spatialAt(c.world), glm::vec3(0.0f), facingRight);
        EXPECT_NEAR(mix.direction.x, c.heard.x, 1e-5f);
        EXPECT_NEAR(mix.direction.y, c.heard.y, 1e-5f);
        EXPECT_NEAR(mix.direction.z, c.heard.z, 1e-5f);
    }
    // A sound at the listener's own position is heard in front, not in a random direction.
    VoiceMix here = AudioEngine::resolve(spatialAt({1.0f, 2.0f, 3.0f}), {1.0f, 2.0f, 3.0f}, facingRight);
    // The offset is zero here and has no direction to normalize, so straight ahead is the defined
    // answer.
    EXPECT_EQ(here.direction, glm::vec3(0.0f, 0.0f, 1.0f));
}

TEST(AudioEngine, MixerAndListenerChangesReachPlayingVoices) {
    auto backend = std::make_unique<HeadlessAudioBackend>([] { return 0.0; });
    // Taken before the backend is moved into the engine, which owns it from then on; the pointer
    // is good only while the engine lives.
    HeadlessAudioBackend* headless = backend.get();
    AudioEngine engine(std::move(backend));
    VoiceId v = engine.createVoice();
    VoiceSettings s = spatialAt({0.0f, 0.0f, 6.0f});
    s.group = engine.mixer().findGroup("SFX");
    engine.configure(v, s);
    EXPECT_FLOAT_EQ(headless->mix(v)->gain, 1.0f);

    // -20 dB is a factor of 0.1. The voice is not configured again, so the engine itself has to
    // pass the mixer's change on.
    ASSERT_TRUE(engine.mixer().setFloat("SFXVol", -20.0f));
    EXPECT_NEAR(headless->mix(v)->gain, 0.1f, 1e-5f);
    ASSERT_TRUE(engine.mixer().setFloat("MusicVol", -144.0f));  // another group: no effect
    EXPECT_NEAR(headless->mix(v)->gain, 0.1f, 1e-5f);

    engine.setListener({0.0f, 0.0f, -4.0f}, identity);  // now 10 units away
    // The source at z = 6 is now 10 away, so the distance gain of 0.6 is multiplied by the group's
    // 0.1.
    EXPECT_NEAR(headless->mix(v)->gain, 0.06f, 1e-5f);
    engine.destroyVoice(v);
    EXPECT_EQ(headless->voiceCount(), 0u);
}

TEST(AudioEngine, CurrentIsClearedWhenTheEngineGoes) {
    TestWorld world;
    {
        // Given no backend, the engine still has one to return, and it reports that it is not
        // audible.
        AudioEngine engine(nullptr);
        world.use(&engine);
        EXPECT_EQ(AudioEngine::current(), &engine);
        EXPECT_FALSE(engine.backend().audible());
    }
    EXPECT_EQ(AudioEngine::current(), nullptr);
}

TEST(AudioEngine, AClipStartedTwiceAtOnceIsHeardOnce) {
    double now = 0.0;
    auto backend = std::make_unique<HeadlessAudioBackend>([&now] { return now; });
    HeadlessAudioBackend* headless = backend.get();
    AudioEngine engine(std::move(backend));
    // 44100 samples at 44100 per second last one second, so the first voice is still playing at
    // the later times tested.
    auto clip = std::make_shared<AudioClip>("click", 44100, std::vector<float>(44100, 0.5f));
    auto other = std::make_shared<AudioClip>("clack", 44100, std::vector<float>(44100, 0.5f));
    VoiceId first = engine.createVoice(), same = engine.createVoice(), later = engine.createVoice(),
            higher = engine.createVoice(), different = engine.createVoice();
    VoiceSettings up;
    up.pitch = 1.5f;
    engine.configure(higher, up);
    for (VoiceId v : {first, same, higher, different}) engine.play(v, v == different ? other : clip);
    // Ten blocks breaking in one frame would add up sample for sample; a copy at another pitch or
    // another clip does not, and neither does the same clip once the first has moved on.
    EXPECT_FLOAT_EQ(headless->mix(first)->gain, 1.0f);
    EXPECT_FLOAT_EQ(headless->mix(same)->gain, 0.0f);
    EXPECT_TRUE(engine.isPlaying(same)) << "the silent copy still plays, so its owner sees it playing";
    EXPECT_FLOAT_EQ(headless->mix(higher)->gain, 1.0f);
    EXPECT_FLOAT_EQ(headless->mix(different)->gain, 1.0f);
    // The first voice is now 0.2 s into the clip, so a new start no longer lines up with it sample
    // for sample.
    now = 0.2;
    engine.play(later, clip);
    EXPECT_FLOAT_EQ(headless->mix(later)->gain, 1.0f);
    now = 0.5;
    // This voice was silenced at its first start; playing it again must decide afresh and not keep
    // the gain of 0.
    engine.play(same, clip);  // played again, alone now: heard
    EXPECT_FLOAT_EQ(headless->mix(same)->gain, 1.0f);
}

}  // namespace
}  // namespace ringshot
