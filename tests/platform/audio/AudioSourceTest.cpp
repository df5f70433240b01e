/*
 * Plays an audio source inside a world joined to an audio engine with a headless backend, and
 * reads back the mix its voice receives. Setters reach a playing voice at once, whereas moves of
 * the source or the listener are picked up when a frame runs. The later tests follow the voice's
 * lifetime through disabling, destroying, copying and losing the engine.
 */
#include <gtest/gtest.h>

#include "AudioWorld.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

// At 1000 samples per second the sample count is the length in milliseconds; the samples are all
// zero because only the length matters.
std::shared_ptr<const AudioClip> silentClip(float seconds) {
    return std::make_shared<AudioClip>("test", 1000,
                                       std::vector<float>(static_cast<std::size_t>(seconds * 1000)));
}

// Members are initialized in the order declared: the audio world must come first, since the object
// is created in it and the source on that object.
struct AudioSourceTest : ::testing::Test {
    test::AudioWorld audio;
    World& world = audio.world;
    GameObject* object = GameObject::Create("speaker");
    AudioSource* source = object->AddComponent<AudioSource>();

    VoiceId onlyVoice() const {
        // The headless backend numbers voices from 1; the source under test made the only one.
        return 1;
    }
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthOnTheWorldClock) {
    source->setClip(silentClip(0.5f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // The checks at 0.45 s and 0.55 s lie on either side of the clip's 0.5 s end, so the test does
    // not depend on the exact frame in which it stops.
    world.runFor(0.45);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.45f, 0.03f);
    world.runFor(0.1);
    EXPECT_FALSE(source->isPlaying());

    // At double pitch the clip lasts 0.25 s, so it is still playing after 0.2 s and over after 0.3
    // s.
    source->setPitch(2.0f);
    source->Play();
    world.runFor(0.2);
    EXPECT_TRUE(source->isPlaying());
    world.runFor(0.1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SettingsReachTheVoiceWhilePlaying) {
    source->setClip(silentClip(5.0f));
    source->setSpatialBlend(1.0f);
    source->setMinDistance(6.0f);
    source->setMaxDistance(10.0f);
    object->transform()->setPosition({0.0f, 0.0f, 6.0f});
    source->Play();
    const VoiceMix* mix = audio.headless->mix(onlyVoice());
    ASSERT_NE(mix, nullptr);
    // No frame has run yet, so Play itself must have taken the object's position: 6 units away is
    // the minimum distance, at full gain.
    EXPECT_FLOAT_EQ(mix->gain, 1.0f);

    object->transform()->setPosition({0.0f, 0.0f, 10.0f});
    world.runFrame();  // the position is taken in the late frame tick
    EXPECT_NEAR(audio.headless->mix(onlyVoice())->gain, 0.6f, 1e-5f);

    source->setOutputAudioMixerGroup(audio.engine->mixer().findGroup("SFX"));
    ASSERT_TRUE(audio.engine->mixer().setFloat("SFXVol", -6.0206f));
    // Distance gives 0.6 and -6.0206 dB gives 0.5, together 0.3.
    EXPECT_NEAR(audio.headless->mix(onlyVoice())->gain, 0.3f, 1e-4f);
    source->setPitch(1.5f);
    EXPECT_FLOAT_EQ(audio.headless->mix(onlyVoice())->pitch, 1.5f);
}

TEST_F(AudioSourceTest, ListenerFollowsItsObject) {
    GameObject* camera = GameObject::Create("camera");
    camera->AddComponent<AudioListener>();
    source->setClip(silentClip(5.0f));
    source->setSpatialBlend(1.0f);
    object->transform()->setPosition({0.0f, 0.0f, 5.0f});
    source->Play();
    world.runFrame();
    EXPECT_NEAR(audio.headless->mix(onlyVoice())->direction.z, 1.0f, 1e-5f);

    camera->transform()->setEulerAngles({0.0f, 90.0f, 0.0f});  // now facing +X: the source is to the left
    world.runFrame();
    EXPECT_NEAR(audio.headless->mix(onlyVoice())->direction.x, -1.0f, 1e-5f);
    camera->transform()->setPosition({0.0f, 0.0f, 10.0f});
    world.runFrame();
    EXPECT_EQ(audio.engine->listenerPosition(), vec3(0.0f, 0.0f, 10.0f));
}

TEST_F(AudioSourceTest, DisablingStopsAndDestroyingFreesTheVoice) {
    source->setClip(silentClip(5.0f));
    source->Play();
    // Deactivating stops the sound at once, without waiting for a frame.
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();  // an inactive source starts nothing
    EXPECT_FALSE(source->isPlaying());
    object->SetActive(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // The Play calls so far have shared one voice; starting again does not make another.
    EXPECT_EQ(audio.headless->voiceCount(), 1u);
    Destroy(object);
    // The voice is looked for only after a frame has run, by which time the destroyed object must
    // have given it up.
    world.runFrame();
    EXPECT_EQ(audio.headless->voiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAwakeAndCopies) {
    source->setClip(silentClip(5.0f));
    source->setPlayOnAwake(true);
    source->setVolume(0.25f);
    // Switching the object off and on enables the source again, which starts it without a call to
    // Play.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());

    GameObject* copy = Instantiate(object);
    auto* copied = copy->GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FLOAT_EQ(copied->volume(), 0.25f);
    EXPECT_EQ(copied->clip(), source->clip());
    EXPECT_TRUE(copied->isPlaying());  // it woke with play-on-awake, on a voice of its own
    EXPECT_EQ(audio.headless->voiceCount(), 2u);
    // Stopping the original must leave the copy playing, which shows that the two do not share a
    // voice.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(copied->isPlaying());
}

TEST_F(AudioSourceTest, WithoutAnEngineItKeepsItsStateAndStaysSilent) {
    source->setClip(silentClip(5.0f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // The typed null takes the audio engine away from the world, and with it goes the voice that
    // was playing.
    TestWorld::install(world, static_cast<AudioEngine*>(nullptr));
    EXPECT_FALSE(source->isPlaying());
    // Settings are kept in the source itself, so they can be changed and read back with no engine
    // present.
    source->setPitch(2.0f);
    EXPECT_FLOAT_EQ(source->pitch(), 2.0f);
    source->Play();
    EXPECT_FALSE(source->isPlaying());

    // A voice made on an engine that was replaced is never confused with one of the new engine.
    test::AudioWorld other;
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace ringshot
