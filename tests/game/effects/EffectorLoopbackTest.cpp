#include <gtest/gtest.h>

#include "game/effects/EffectSounds.h"
#include "game/effects/Effector.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/audio/SignalMeasure.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

using EVT = Effector::EFFECT_EVENT;

// The whole path a game sound takes: Effector, one-shot object, audio source, listener on the
// camera, mixer group, OpenAL Soft, heard through the loopback device.
struct EffectorLoopbackTest : ::testing::Test {
    void SetUp() override {
        Debug::setEcho(false);
        auto backend = OpenALAudioBackend::openLoopback(44100);
        if (!backend) GTEST_SKIP() << "OpenAL Soft without ALC_SOFT_loopback";
        device = backend.get();
        engine = std::make_unique<AudioEngine>(std::move(backend));
        TestWorld::install(world, engine.get());
        camera->setTag("MainCamera");
        camera->AddComponent<Camera>();
        camera->AddComponent<AudioListener>();
        camera->transform()->setPosition({0.0f, 1.6f, 0.0f});
        effector->mEffect = EffectSounds::effector();
        effector->group = engine->mixer().findGroup("SFX");
        world.runFrame();
    }
    void TearDown() override {
        TestWorld::install(world, static_cast<AudioEngine*>(nullptr));
        Debug::setEcho(true);
    }

    // One frame of the world, then as much audio as the frame lasted.
    std::vector<float> step(int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            world.runFrame();
            std::vector<float> slice = device->render(44100 / 72);
            out.insert(out.end(), slice.begin(), slice.end());
        }
        return out;
    }

    World world;
    GameObject* camera = GameObject::Create("camera");
    Effector* effector = GameObject::Create("effector")->AddComponent<Effector>();
    OpenALAudioBackend* device = nullptr;
    std::unique_ptr<AudioEngine> engine;
};

TEST_F(EffectorLoopbackTest, AShotAtTheCameraIsHeardInTheMiddle) {
    effector->Play(EVT::SHOT);
    std::vector<float> out = step(18);  // a quarter of a second, the clip's length
    const float left = test::rms(test::channel(out, 0));
    const float right = test::rms(test::channel(out, 1));
    EXPECT_GT(left, 0.01f);
    EXPECT_NEAR(left / right, 1.0f, 0.02f);
    EXPECT_LT(test::peak(step(4)), 1e-6f);  // over, and its object gone
}

TEST_F(EffectorLoopbackTest, ABlockToTheRightOfTheCameraIsHeardOnTheRight) {
    // The ring's column at 90 degrees lies to the right of a camera facing +Z.
    effector->Play(EVT::GOOD, vec3(6.0f, 1.6f, 0.0f));
    std::vector<float> out = step(10);
    EXPECT_GT(test::rms(test::channel(out, 1)), 2.0f * test::rms(test::channel(out, 0)));

    camera->transform()->setEulerAngles({0.0f, 180.0f, 0.0f});  // turned round: now it is on the left
    effector->Play(EVT::GOOD, vec3(6.0f, 1.6f, 0.0f));
    out = step(10);
    EXPECT_GT(test::rms(test::channel(out, 0)), 2.0f * test::rms(test::channel(out, 1)));
}

TEST_F(EffectorLoopbackTest, TheEffectsSettingSilencesEffects) {
    ASSERT_TRUE(engine->mixer().setFloat("SFXVol", -144.0f));
    effector->Play(EVT::BOMB, vec3(0.0f, 1.6f, 6.0f));
    effector->PlayUp(EVT::MISSION1);
    EXPECT_EQ(test::peak(step(20)), 0.0f);
    ASSERT_TRUE(engine->mixer().setFloat("SFXVol", 0.0f));
    effector->Play(EVT::BOMB, vec3(0.0f, 1.6f, 6.0f));
    EXPECT_GT(test::rms(step(20)), 0.01f);
}

}  // namespace
}  // namespace ringshot
