// Frame cost at 1280 x 720, with and without multisampling, of the game's "GameStage" (with "MainCamera",
// through a runtime as the app runs it) and of the renderer's demo ring (240 blocks in one skin or in
// every skin, 3-D text, a screen-space panel with gauges and text, a line and a spot light). Each
// iteration is one whole frame: the world's frame, the draw, and waiting for the GPU to finish.
// Reports the median over the iterations, the draw calls of a frame, and the processor time of a frame
// summed over all threads (the rasteriser's workers too): on a busy machine the wall time depends on the
// other load, the summed time much less. Set LP_NUM_THREADS to choose llvmpipe's thread count.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "app/ScreenshotCommand.h"
#include "game/scenes/GameScenes.h"
#include "platform/ProcessTime.h"
#include "platform/engine/World.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot {
namespace {

using bench::processSeconds;

// Times `state`'s iterations of step-and-draw and reports the median and the last frame's figures.
void timeFrames(benchmark::State& state, Renderer& renderer, World& world, const std::function<void()>& step,
                const std::string& dumpName) {
    // Warm-up: uploads meshes and the glyph atlas, compiles the driver's shader variants.
    for (int i = 0; i < 5; ++i) {
        step();
        renderer.renderFrame(world);
    }
    renderer.finish();

    std::vector<double> seconds;
    render::FrameStats stats;
    const double cpuStart = processSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        stats = renderer.renderFrame(world);
        renderer.finish();
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds.push_back(elapsed);
    }
    state.counters["cpu_ms"] = (processSeconds() - cpuStart) * 1000.0 / static_cast<double>(seconds.size());
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    state.counters["median_ms"] = median * 1000.0;
    state.counters["median_fps"] = 1.0 / median;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["blocks"] = stats.meshInstances;
    state.counters["samples"] = renderer.samples();
    if (const char* folder = std::getenv("RINGSHOT_RENDER_DUMP"))
        renderer.readPixels().writePng(std::string(folder) + "/bench_" + dumpName + "_msaa" +
                                       std::to_string(renderer.samples()) + ".png");
}

std::unique_ptr<Renderer> makeRenderer(benchmark::State& state, int samples) {
    std::string error;
    std::unique_ptr<Renderer> renderer = Renderer::createHeadless(1280, 720, samples, &error);
    if (!renderer) state.SkipWithError(error.c_str());
    return renderer;
}

void frameOfTheGameStage(benchmark::State& state) {
    std::unique_ptr<Renderer> renderer = makeRenderer(state, static_cast<int>(state.range(0)));
    if (!renderer) return;
    Debug::setEcho(false);
    SceneRegistry registry;
    registerGameScenes(registry);
    Runtime runtime(Runtime::Options{}, registry);
    runtime.scenes().LoadScene("MainCamera", LoadSceneMode::Single);
    runtime.scenes().LoadScene("GameStage", LoadSceneMode::Additive);
    // A second into the game: the opening lines are in place.
    for (int i = 0; i < 72; ++i) runtime.step();
    timeFrames(
        state, *renderer, runtime.world(), [&runtime] { runtime.step(); }, "gamestage");
}

void frameOfTheRing(benchmark::State& state) {
    const bool everySkin = state.range(1) != 0;
    std::unique_ptr<Renderer> renderer = makeRenderer(state, static_cast<int>(state.range(0)));
    if (!renderer) return;
    Debug::setEcho(false);
    World world;
    // A game shows one skin at a time; the demo's mix of every skin is the worst case for batching.
    buildRenderDemoScene(world, everySkin ? "RenderDemo" : "RenderDemo/Cube");
    timeFrames(
        state, *renderer, world, [&world] { world.runFrame(); }, everySkin ? "demo_all" : "demo_cube");
}

BENCHMARK(frameOfTheGameStage)
    ->ArgNames({"msaa"})
    ->Arg(1)
    ->Arg(4)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(frameOfTheRing)
    ->ArgNames({"msaa", "every_skin"})
    ->ArgsProduct({{1, 4}, {0, 1}})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ringshot
