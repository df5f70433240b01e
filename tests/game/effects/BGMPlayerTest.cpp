/*
 * Checks that the player keeps a single music track going and picks it at random from its list.
 * StartMusic replaces whatever was there with a new AudioSource on the player's own object,
 * SetPitch and pitch work on that source, and StopMusic removes it. The random picks are predicted
 * with a second generator given the same seed, which also shows how many numbers were drawn.
 */
#include <gtest/gtest.h>

#include "game/effects/BGMPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioWorld.h"
#include "platform/engine/Random.h"

namespace ringshot {
namespace {

struct BGMPlayerTest : ::testing::Test {
    BGMPlayerTest() {
        player->group = audio.engine->mixer().findGroup("Music");
        // 2000 samples at 1000 Hz make a two-second track.
        for (int i = 0; i < 5; ++i)
            player->m_BGMLists.push_back(
                std::make_shared<AudioClip>("track " + std::to_string(i), 1000, std::vector<float>(2000)));
    }
    std::size_t sources() const { return player->gameObject()->GetComponents<AudioSource>().size(); }

    // Declared before player, whose initializer creates an object and needs the world to exist.
    test::AudioWorld audio;
    BGMPlayer* player = GameObject::Create("music")->AddComponent<BGMPlayer>();
};

TEST_F(BGMPlayerTest, SetPitchBeforeStartMusicDoesNothing) {
    player->SetPitch(1.5f);
    // Without a source the pitch reads 0, and the 1.5 is not kept for the track started later.
    EXPECT_EQ(player->pitch(), 0.0f);
    EXPECT_EQ(sources(), 0u);
    player->StartMusic();
    EXPECT_FLOAT_EQ(player->pitch(), 1.0f);
}

TEST_F(BGMPlayerTest, StartMusicPlaysARandomTrackTwoDimensionalAndDry) {
    Random::shared().InitState(77);
    Random expected(77);
    player->StartMusic();
    AudioSource* source = player->m_BGMComponent.get();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->gameObject(), player->gameObject());
    EXPECT_EQ(source->clip(), player->m_BGMLists[static_cast<std::size_t>(expected.Range(0, 5))]);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->outputAudioMixerGroup(), player->group);
    EXPECT_FLOAT_EQ(source->spatialBlend(), 0.0f);
    EXPECT_FALSE(source->loop());
    EXPECT_TRUE(source->bypassEffects());
    EXPECT_TRUE(source->bypassListenerEffects());
    EXPECT_TRUE(source->bypassReverbZones());
    EXPECT_EQ(Random::shared().next(), expected.next());  // exactly one draw
}

TEST_F(BGMPlayerTest, StartMusicTwiceReplacesTheTrack) {
    Random::shared().InitState(5);
    Random expected(5);
    player->StartMusic();
    AudioSource* first = player->m_BGMComponent.get();
    player->SetPitch(1.3f);
    player->StartMusic();
    AudioSource* second = player->m_BGMComponent.get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The first source can still be read here because its removal takes effect with the next
    // frame; after runFrame this pointer must not be used.
    EXPECT_FALSE(first->isPlaying());
    // Skips the number drawn for the first track.
    expected.Range(0, 5);
    EXPECT_EQ(second->clip(), player->m_BGMLists[static_cast<std::size_t>(expected.Range(0, 5))]);
    EXPECT_FLOAT_EQ(player->pitch(), 1.0f);  // the new track starts at its own pitch
    audio.world.runFrame();
    EXPECT_EQ(sources(), 1u);
    EXPECT_EQ(audio.headless->voiceCount(), 1u);
}

TEST_F(BGMPlayerTest, PitchFollowsTheSourceUntilTheMusicStops) {
    player->StartMusic();
    player->SetPitch(1.25f);
    EXPECT_FLOAT_EQ(player->pitch(), 1.25f);
    EXPECT_FLOAT_EQ(player->m_BGMComponent->pitch(), 1.25f);
    player->StopMusic();
    EXPECT_EQ(player->pitch(), 0.0f);
    EXPECT_EQ(player->m_BGMComponent.get(), nullptr);
    player->StopMusic();  // nothing to stop
    audio.world.runFrame();
    EXPECT_EQ(sources(), 0u);
}

TEST_F(BGMPlayerTest, AFinishedTrackIsReplacedNotStacked) {
    player->StartMusic();
    audio.world.runFor(2.1);  // the two-second track has ended
    // A track that has ended keeps its source until the next start, which must then remove it.
    EXPECT_FALSE(player->m_BGMComponent->isPlaying());
    player->StartMusic();
    audio.world.runFrame();
    EXPECT_EQ(sources(), 1u);
    EXPECT_TRUE(player->m_BGMComponent->isPlaying());
}

TEST_F(BGMPlayerTest, AnEmptyListPlaysNothingAndDrawsNothing) {
    player->m_BGMLists.clear();
    Random::shared().InitState(9);
    Random expected(9);
    player->StartMusic();
    EXPECT_EQ(player->m_BGMComponent.get(), nullptr);
    // Equal next numbers show that no draw was made for the empty list.
    EXPECT_EQ(Random::shared().next(), expected.next());
}

}  // namespace
}  // namespace ringshot
