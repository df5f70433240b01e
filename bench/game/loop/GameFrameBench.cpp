#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "game/bot/AutoPlayer.h"
#include "game/loop/PuzzleR.h"
#include "game/scenes/GameScenes.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot {
namespace {

// The game, kept going for as long as the benchmark needs it.
class EndlessGame : public PuzzleR {
public:
    void keepGoing() {
        _hp = MAXHP;
        _timer = MAX_PLAYTIME;
    }
};

// "MainCamera" and "GameStage" in a world with headless audio, input from a backend.
struct Stage {
    explicit Stage(InputBackend* backend) {
        Debug::setEcho(false);
        world.random().InitState(5);
        audio = std::make_unique<AudioEngine>(
            std::make_unique<HeadlessAudioBackend>([this] { return world.time().unscaledTime; }));
        AudioEngine::setCurrent(audio.get());
        previous = InputState::setCurrent(&input);
        input.setBackend(backend);
        input.attach(world);
        registerGameScenes(registry);
        registry.add("GameStage", [](SceneBuildContext& context) {
            buildGameStage(context, [](GameObject* board) { return board->AddComponent<EndlessGame>(); });
        });
        scenes = std::make_unique<SceneManager>(world, registry);
        scenes->LoadScene("MainCamera", LoadSceneMode::Additive);
        scenes->LoadScene("GameStage", LoadSceneMode::Additive);
        game = world.findObjectOfType<EndlessGame>();
        world.runFrame();  // the game starts
    }
    ~Stage() {
        scenes.reset();
        input.detach();
        InputState::setCurrent(previous);
        AudioEngine::setCurrent(nullptr);
    }
    World world;
    std::unique_ptr<AudioEngine> audio;
    InputState input;
    InputState* previous = nullptr;
    SceneRegistry registry;
    std::unique_ptr<SceneManager> scenes;
    EndlessGame* game = nullptr;
};

// A pointer held still at the ring, so every frame casts the aiming ray and draws the landing preview.
class StillRemote : public InputBackend {
public:
    void poll(RawInput& raw) override {
        raw.active = ControllerKind::RightTrackedRemote;
        raw.setConnected(ControllerKind::RightTrackedRemote, true);
        raw.setHandPose(Hand::Right, AutoPlayer::kHandPosition, math::euler(10, 0, 0));
    }
};

// One frame of a running game: the full board of 240 cells turning, 280 aiming targets, the ray, the
// preview, the queue, the display. The game time is held so that the game never ends.
void BM_GameFrame(benchmark::State& state) {
    StillRemote remote;
    Stage stage(&remote);
    stage.world.runFrames(60);
    for (auto _ : state) {
        stage.game->keepGoing();
        stage.world.runFrame();
    }
    if (!stage.game->isGamePlaying()) state.SkipWithError("the game ended");
    state.counters["objects"] = static_cast<double>(stage.world.objectCount());
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

// Whole games with the built-in player, as fast as the machine goes: game seconds per wall second.
void BM_AutoplaySpeed(benchmark::State& state) {
    double gameSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        AutoPlayer bot(AutoPlayer::Strategy::Planner, 3);
        Stage stage(&bot);
        stage.scenes->UnloadScene("GameStage");
        stage.registry.add("GameStage", [](SceneBuildContext& context) { buildGameStage(context); });
        stage.scenes->LoadScene("GameStage", LoadSceneMode::Additive);
        PuzzleR* game = stage.world.findObjectOfType<PuzzleR>();
        stage.world.runFrame();
        const auto start = std::chrono::steady_clock::now();
        while (game->isGamePlaying()) stage.world.runFrame();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += stage.world.time().time;
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_AutoplaySpeed)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace ringshot
