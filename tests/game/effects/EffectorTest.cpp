/*
 * Tests Effector and CommonEffector on a headless audio engine. A Play call that finds a clip
 * creates a separate object with its own AudioSource, which the tests look up by name, inspect,
 * and expect to vanish once its clip has run out. The clips are silent and differ in length, so
 * the time run decides which players are still alive. Delayed sounds, the removal of finished
 * players and CommonEffector's instance all depend on frames being run.
 */
#include <gtest/gtest.h>

#include "game/effects/CommonEffector.h"
#include "game/effects/Effector.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioWorld.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace ringshot {
namespace {

using EVT = Effector::EFFECT_EVENT;

struct EffectorTest : ::testing::Test {
    EffectorTest() {
        camera->setTag("MainCamera");
        camera->AddComponent<Camera>();
        camera->transform()->setPosition({0.0f, 1.6f, 0.0f});
        effector->group = audio.engine->mixer().findGroup("SFX");
        // Every event gets a clip of its own length, so the tests can tell them apart.
        for (int i = 0; i < static_cast<int>(EVT::END); ++i) {
            // At 1000 samples a second, index 0 lasts 0.1 s, index 3 lasts 0.4 s and index 5 lasts
            // 0.6 s. The timings in the tests below build on these lengths.
            const auto frames = static_cast<std::size_t>(100 * (i + 1));
            effector->mEffect.push_back(
                std::make_shared<AudioClip>("clip " + std::to_string(i), 1000, std::vector<float>(frames)));
        }
    }

    // Filters by object name, so that other audio sources are not counted. Tests with two sounds
    // read the result as being in creation order.
    std::vector<AudioSource*> players() const {
        std::vector<AudioSource*> found;
        for (AudioSource* s : audio.world.findObjectsOfType<AudioSource>())
            if (s->gameObject()->name() == "one shot audio") found.push_back(s);
        return found;
    }

    // Has to precede the objects below, whose initialisers create them in its world.
    test::AudioWorld audio;
    GameObject* camera = GameObject::Create("camera");
    Effector* effector = GameObject::Create("effector")->AddComponent<Effector>();
};

TEST_F(EffectorTest, OneShotPlayerIsPlacedSpatialAndGoesAfterItsClip) {
    const vec3 at(6.0f, 0.5f, 1.0f);
    effector->Play(EVT::GOOD, at);  // clip of 0.4 s
    auto made = players();
    ASSERT_EQ(made.size(), 1u);
    AudioSource* s = made[0];
    EXPECT_EQ(s->transform()->position(), at);
    EXPECT_EQ(s->clip(), effector->mEffect[3]);
    EXPECT_EQ(s->outputAudioMixerGroup(), effector->group);
    EXPECT_FLOAT_EQ(s->minDistance(), 6.0f);
    EXPECT_FLOAT_EQ(s->maxDistance(), 10.0f);
    EXPECT_FLOAT_EQ(s->spatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(s->pitch(), 1.0f);
    EXPECT_TRUE(s->isPlaying());

    // The 0.4 s clip ends between the two checks, which fall at about 0.38 s and 0.42 s.
    audio.world.runFor(0.38);
    EXPECT_EQ(players().size(), 1u);
    audio.world.runFor(0.04);
    EXPECT_TRUE(players().empty());
    // The backend's voice has to be released too, not just the object.
    EXPECT_EQ(audio.headless->voiceCount(), 0u);
}

TEST_F(EffectorTest, WherePlayPutsTheSound) {
    effector->Play(EVT::SHOT);
    effector->PlayUp(EVT::MISSION1);
    auto made = players();
    ASSERT_EQ(made.size(), 2u);
    // With no position given, Play uses the camera's place, whereas PlayUp uses the origin and
    // doubles the pitch.
    EXPECT_EQ(made[0]->transform()->position(), vec3(0.0f, 1.6f, 0.0f));
    EXPECT_EQ(made[0]->clip(), effector->mEffect[1]);
    EXPECT_EQ(made[1]->transform()->position(), vec3(0.0f));
    EXPECT_FLOAT_EQ(made[1]->pitch(), 2.0f);
    EXPECT_EQ(made[1]->clip(), effector->mEffect[7]);

    // Overlapping calls overlap: no pooling, no limit.
    for (int i = 0; i < 5; ++i) effector->Play(EVT::BOMB, vec3(static_cast<float>(i)));
    // No frame has run since the first two calls, so those players are still there: 2 + 5 = 7.
    EXPECT_EQ(players().size(), 7u);
}

TEST_F(EffectorTest, EventsWithoutASoundPlayNothing) {
    // END is one past the last event, so its index equals the size of the list.
    effector->Play(EVT::END, vec3(0.0f));
    // Covers both ways a clip can be lacking: an entry that is null and an index beyond the
    // shortened list.
    effector->mEffect.resize(4);
    effector->mEffect[2] = nullptr;
    effector->Play(EVT::MISS, vec3(0.0f));
    effector->Play(EVT::WRONG_ACTION, vec3(0.0f));
    EXPECT_TRUE(players().empty());

    // Without a main camera the camera-relative form has nowhere to play.
    camera->GetComponent<Camera>()->setEnabled(false);
    // SHOT's clip at index 1 survived the resize, so only the missing camera can keep this silent.
    effector->Play(EVT::SHOT);
    EXPECT_TRUE(players().empty());
}

TEST_F(EffectorTest, DelayedSoundsWaitAndAreLostWithTheirPlayer) {
    effector->Play(EVT::BOMB, vec3(1.0f, 2.0f, 3.0f), 0.5f);
    // Checks either side of the 0.5 s delay, at about 0.48 s and 0.52 s.
    audio.world.runFor(0.48);
    EXPECT_TRUE(players().empty());
    audio.world.runFor(0.04);
    auto made = players();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->transform()->position(), vec3(1.0f, 2.0f, 3.0f));

    effector->Play(EVT::BOMB, vec3(0.0f), 0.2f);
    effector->gameObject()->SetActive(false);
    effector->gameObject()->SetActive(true);
    // Had the second sound survived, it would start after 0.2 s and still be playing its 0.6 s
    // clip here, making two players.
    audio.world.runFor(0.5);
    EXPECT_EQ(players().size(), 1u);  // only the first, still playing its 0.6 s clip
}

TEST(CommonEffector, InstanceIsTheStartedOneUntilItIsDestroyed) {
    test::AudioWorld audio;
    auto* menu = GameObject::Create("menu sounds")->AddComponent<CommonEffector>();
    EXPECT_EQ(CommonEffector::Instance(), nullptr);  // taken when it starts, not when it wakes
    audio.world.runFrame();
    EXPECT_EQ(CommonEffector::Instance(), menu);

    // Only index 1 has a clip, so COMMON_BTN creates a source and LOGO must not add a second.
    menu->mEffect = {nullptr, std::make_shared<AudioClip>("button", 1000, std::vector<float>(50))};
    CommonEffector::Instance()->Play(CommonEffector::EFFECT_EVENT::COMMON_BTN, vec3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(audio.world.findObjectsOfType<AudioSource>().size(), 1u);
    CommonEffector::Instance()->Play(CommonEffector::EFFECT_EVENT::LOGO, vec3(0.0f));
    EXPECT_EQ(audio.world.findObjectsOfType<AudioSource>().size(), 1u);

    Destroy(menu->gameObject());
    // Destruction takes effect during a frame, so the instance is checked only after one has run.
    audio.world.runFrame();
    EXPECT_EQ(CommonEffector::Instance(), nullptr);
}

}  // namespace
}  // namespace ringshot
