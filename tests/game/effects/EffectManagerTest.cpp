/*
 * Tests how EffectManager fires the systems in its ps list: placing them in the board's frame,
 * turning them to the camera, recolouring them and delaying them. The board is lifted and turned,
 * so local and world positions differ and a mix-up of the two shows. Immediate effects happen
 * inside the call, while delayed ones need frames to be run, and those falling due together start
 * one per frame. The fixture runs one frame first, because the manager finds its camera in Start.
 */
#include <gtest/gtest.h>

#include "game/effects/EffectManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"

namespace ringshot {
namespace {

using EVT = EffectManager::EFFECT_EVENT;

// A turned and lifted board with one particle system per event below it, as the main mode has.
struct EffectManagerTest : ::testing::Test {
    EffectManagerTest() {
        Debug::setEcho(false);
        camera->setTag("MainCamera");
        camera->AddComponent<Camera>();
        camera->transform()->setPosition({0.0f, 1.6f, 0.0f});
        board->setPosition({0.0f, 1.0f, 0.0f});
        board->setEulerAngles({0.0f, 30.0f, 0.0f});
        // Pushed in enum order, because an event's value is its index in ps.
        for (int i = 0; i <= static_cast<int>(EVT::BOMB_BONUS); ++i) {
            GameObject* node = GameObject::Create("effect " + std::to_string(i), board);
            auto* ps = node->AddComponent<ParticleSystem>();
            // A known burst size lets the particle count tell how often a system fired: 4 after
            // one call, 8 after two.
            ps->burstCount = 4;
            manager->ps.push_back(ps);
        }
        world.runFrame();  // Start: the manager takes the camera
    }
    ~EffectManagerTest() override { Debug::setEcho(true); }

    ParticleSystem* system(EVT evt) { return manager->ps[static_cast<std::size_t>(evt)].get(); }

    // Declared first because the objects below are created by member initialisers, which run in
    // declaration order and need a world to exist. It is also destroyed last.
    World world;
    GameObject* camera = GameObject::Create("camera");
    Transform* board = GameObject::Create("board")->transform();
    EffectManager* manager = GameObject::Create("effects")->AddComponent<EffectManager>();
};

TEST_F(EffectManagerTest, FiresAtALocalPositionFacingTheCamera) {
    EXPECT_EQ(manager->CameraTransform.get(), camera->transform());
    const vec3 cell(0.0f, 0.475f, 6.0f);
    manager->fireEffect(EVT::COIN_GAIN, cell);
    ParticleSystem* ps = system(EVT::COIN_GAIN);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 4u);
    EXPECT_EQ(ps->transform()->localPosition(), cell);
    // Hides the fixture's World of the same name for the rest of this test, so frames cannot be
    // run through that name below.
    const vec3 world = ps->transform()->position();
    // The board's 30 degree turn takes local z = 6 to x = 6 * 0.5 = 3, and its height of 1 lifts
    // 0.475 to 1.475.
    EXPECT_NEAR(world.x, 6.0f * std::sin(30.0f * math::kDeg2Rad), 1e-4f);
    EXPECT_NEAR(world.y, 1.475f, 1e-4f);
    const vec3 toCamera = math::normalize(camera->transform()->position() - world);
    EXPECT_NEAR(math::dot(ps->transform()->forward(), toCamera), 1.0f, 1e-4f);
    EXPECT_FALSE(manager->fireFlag);  // immediate effects are not limited

    // Firing the same event again moves and restarts its one system.
    manager->fireEffect(EVT::COIN_GAIN, vec3(0.0f, 0.0f, -6.0f));
    EXPECT_EQ(ps->transform()->localPosition(), vec3(0.0f, 0.0f, -6.0f));
    // The first four particles are still alive, so a restart adds its burst to them and does not
    // clear them.
    EXPECT_EQ(ps->particleCount(), 8u);
}

TEST_F(EffectManagerTest, OverColourRecoloursTheSystemAndItsChildren) {
    ParticleSystem* ps = system(EVT::PAINT_BIG);
    auto* drops = GameObject::Create("drops", ps->transform())->AddComponent<ParticleSystem>();
    drops->burstCount = 2;
    const Color red(1.0f, 0.0f, 0.0f, 1.0f);
    manager->fireEffect(EVT::PAINT_BIG, vec3(0.0f, 0.0f, 6.0f), red);
    EXPECT_EQ(ps->startColor, red);
    EXPECT_EQ(drops->startColor, red);
    ASSERT_EQ(drops->particleCount(), 2u);
    // A particle already emitted carries the new colour, so the recolouring has to come before the
    // burst.
    EXPECT_EQ(drops->particles()[0].color, red);
    EXPECT_EQ(system(EVT::PAINT_SMALL)->startColor, Color(1.0f));
}

TEST_F(EffectManagerTest, TwelveDelayedEffectsStartOnTwelveConsecutiveFrames) {
    ParticleSystem* ps = system(EVT::BOMB_SMALL);
    // Each request has its own z, from 1 to 12, which identifies it later. Starting at 1 keeps the
    // first one different from the initial value of last.
    for (int i = 0; i < 12; ++i)
        manager->fireEffectDelayed(EVT::BOMB_SMALL, vec3(0.0f, 0.0f, float(i + 1)), 0.25f);
    // Immediate effects in between neither wait nor hold the delayed ones back.
    manager->fireEffect(EVT::HEART_LOST, vec3(0.0f, 0.0f, 6.0f));
    std::vector<std::int64_t> frames;
    std::vector<float> order;
    float last = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        world.runFrame();
        const float z = ps->transform()->localPosition().z;
        // One system serves all twelve, so a start is seen only as a changed position. Two starts
        // in one frame would show as one, and the count of 12 below would fail.
        if (z != last) {
            frames.push_back(world.time().frameCount);
            order.push_back(z);
            last = z;
        }
    }
    ASSERT_EQ(frames.size(), 12u);
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i], frames[0] + std::int64_t(i));
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], float(i + 1));  // in request order
    // Counts at 72 frames a second with one frame of slack: 0.25 s is 18 frames, and a start after
    // 17 still passes.
    EXPECT_GE(double(frames[0] - 1) / 72.0, 0.25 - 1.0 / 72.0);
}

TEST_F(EffectManagerTest, DifferentDelaysInDifferentFramesAreNotHeldBack) {
    for (int i = 0; i < 6; ++i)
        manager->fireEffectDelayed(EVT(10 + i), vec3(0.0f, float(i), 6.0f), 0.1f * float(i));
    // The last delay is 0.5 s, which leaves only 0.05 s, under four frames, for any queueing.
    world.runFor(0.55);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(system(EVT(10 + i))->isPlaying()) << i;
}

TEST_F(EffectManagerTest, PendingDelayedEffectsAreLostWhenTheManagerIsDisabled) {
    manager->fireEffectDelayed(EVT::HEART_GAIN, vec3(0.0f, 0.0f, 6.0f), 0.1f);
    // Switching the object off drops the waiting effect, and switching it on again does not bring
    // it back. The 0.5 s run goes well past the 0.1 s delay.
    manager->gameObject()->SetActive(false);
    manager->gameObject()->SetActive(true);
    world.runFor(0.5);
    EXPECT_FALSE(system(EVT::HEART_GAIN)->isPlaying());
}

TEST_F(EffectManagerTest, MissingSystemsAndCameraAreSkipped) {
    // Leaves indices 0 to 2, so BOMB_BONUS now lies past the end while SPARK_BLOCK still has its
    // system.
    manager->ps.resize(3);
    manager->fireEffect(EVT::BOMB_BONUS, vec3(0.0f));
    manager->fireEffectDelayed(EVT::BOMB_BONUS, vec3(0.0f), 0.0f);
    world.runFrames(2);
    EXPECT_FALSE(system(EVT::SPARK_BLOCK)->isPlaying());

    // Without a camera there is nothing to face, but the effect must still play.
    manager->CameraTransform = nullptr;
    manager->fireEffect(EVT::SPARK_BLOCK, vec3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(system(EVT::SPARK_BLOCK)->isPlaying());
}

}  // namespace
}  // namespace ringshot
