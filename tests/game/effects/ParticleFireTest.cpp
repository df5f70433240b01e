/*
 * Measures ParticleFire's rate by counting the particles alive before, during and after a mouse
 * button press.
 */
#include <gtest/gtest.h>

#include "game/effects/ParticleFire.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/particles/ParticleSystem.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

TEST(ParticleFire, EmitsEveryThirtyMillisecondsWhileTheButtonIsHeld) {
    Debug::setEcho(false);
    World world;
    InputState input;
    InputState* before = TestWorld::install(world, &input);
    // Advances the input at the start of each frame, so a raw button change made between frames is
    // seen by the next one.
    world.onFrameBegin().add([&] { input.beginFrame(); });

    auto* ps = GameObject::Create("emitter")->AddComponent<ParticleSystem>();
    // Outlasts the whole test, so no particle dies and the count equals the number emitted.
    ps->startLifetime = 10.0f;
    auto* fire = GameObject::Create("fire")->AddComponent<ParticleFire>();
    fire->ps = ps;
    world.runFrames(3);
    EXPECT_EQ(ps->particleCount(), 0u);

    input.raw().setMouseButton(0, true);
    world.runFrame();
    EXPECT_EQ(ps->particleCount(), 1u);  // at once on the press
    world.runFor(0.5);
    // 0.03 s waits at 72 frames per second resume every third frame (1/24 s).
    EXPECT_NEAR(double(ps->particleCount()), 1.0 + 0.5 * 24.0, 1.0);

    input.raw().setMouseButton(0, false);
    // Lets a wait already under way run out before the count is taken.
    world.runFrames(4);
    const std::size_t released = ps->particleCount();
    world.runFor(0.5);
    EXPECT_EQ(ps->particleCount(), released);

    TestWorld::install(world, before);
    Debug::setEcho(true);
}

}  // namespace
}  // namespace ringshot
