#include <benchmark/benchmark.h>

#include <memory>

#include "classic/bot/ClassicAutoPlayer.h"
#include "classic/scenes/ClassicScenes.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot::classic {
namespace {

// One frame of the whole classic game scene while the built-in player plays through it: ring, game
// update, missions, screens and the player's own choices.
void BM_ClassicSceneFrame(benchmark::State& state) {
    Debug::setEcho(false);
    World world(std::make_unique<FixedClock>(1.0 / 72.0));
    SceneRegistry registry;
    registerClassicScenes(registry);
    InputState input;
    input.attach(world);
    InputState* previousInput = InputState::setCurrent(&input);
    PreferenceStore prefs;
    PreferenceStore* previousPrefs = PreferenceStore::setCurrent(&prefs);
    {
        SceneManager scenes(world, registry);
        std::uint32_t seed = 1;
        auto bot = std::make_unique<ClassicAutoPlayer>(seed);
        input.setBackend(bot.get());
        scenes.LoadScene(kClassicPuzzleScene);
        for (auto _ : state) {
            world.runFrame();
            if (bot->finished()) {
                // The next game, from the title again.
                bot = std::make_unique<ClassicAutoPlayer>(++seed);
                input.setBackend(bot.get());
            }
        }
        input.setBackend(nullptr);
    }
    input.detach();
    PreferenceStore::setCurrent(previousPrefs);
    InputState::setCurrent(previousInput);
}
BENCHMARK(BM_ClassicSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ringshot::classic
