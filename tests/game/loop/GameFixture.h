/*
 * Runs the game's real scenes without sound output or a device, for tests that script buttons,
 * step frames and read the state through game. The constructor installs audio and input before
 * loading the scenes, then runs one frame so that the game has started when a test begins. The
 * destructor takes the scenes down first, while both are still installed.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game/board/PuzzleRBlock.h"
#include "game/board/PuzzleRBlockSet.h"
#include "game/loop/PuzzleR.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "game/pointer/HandTransformFollower.h"
#include "game/scenes/GameScenes.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "support/TestWorld.h"

namespace ringshot::test {

// The game with its counters reachable, so tests can put it into the states they need.
class TestGame : public PuzzleR {
public:
    void setTimer(float seconds) { _timer = seconds; }
    void setHP(int hp) { _hp = hp; }
    void setPlaytime(float seconds) { _playtime = seconds; }
};

// "MainCamera" and "GameStage" loaded into a fresh world with headless audio and scripted input, as
// the app runs them, the game being a TestGame.
struct GameFixture : ::testing::Test {
    explicit GameFixture(std::uint32_t seed = 7) {
        Debug::setEcho(false);
        Debug::clear();
        // Seeded before the scenes load, so random choices made while loading and starting repeat
        // from run to run.
        world.random().InitState(seed);
        // The audio clock reads the world's unscaled time, so sounds advance only as frames are
        // run.
        auto backend = std::make_unique<HeadlessAudioBackend>([this] { return world.time().unscaledTime; });
        audio = std::make_unique<AudioEngine>(std::move(backend));
        TestWorld::install(world, audio.get());
        previousInput = TestWorld::install(world, &input);
        input.setBackend(&script);
        input.attach(world);

        registerGameScenes(registry);
        // Builds the usual stage but puts a TestGame on the board, which findObjectOfType looks
        // for below.
        registry.add("GameStage", [](SceneBuildContext& context) {
            buildGameStage(context, [](GameObject* board) { return board->AddComponent<TestGame>(); });
        });
        scenes = std::make_unique<SceneManager>(world, registry);
        scenes->LoadScene("MainCamera", LoadSceneMode::Additive);
        scenes->LoadScene("GameStage", LoadSceneMode::Additive);
        game = world.findObjectOfType<TestGame>();
        world.runFrame();  // the game starts
    }
    ~GameFixture() override {
        scenes.reset();
        input.detach();
        TestWorld::install(world, previousInput);
        // The engine is destroyed before the world, so the world must let go of it here. The cast
        // selects the audio overload of install.
        TestWorld::install(world, static_cast<AudioEngine*>(nullptr));
    }

    void frames(int n) { world.runFrames(n); }
    void seconds(double s) { world.runFor(s); }

    World world;
    std::unique_ptr<AudioEngine> audio;
    InputState input;
    ScriptedInput script;
    InputState* previousInput = nullptr;
    SceneRegistry registry;
    std::unique_ptr<SceneManager> scenes;
    TestGame* game = nullptr;
};

}  // namespace ringshot::test
