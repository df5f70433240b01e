// Frame cost of the renderer's demo ring (240 blocks in one skin or in every skin, 3-D text, a screen-space panel with
// gauges and text, a line and a spot light) at 1280 x 720, with and without multisampling. Each
// iteration is one whole frame: the world's frame, the draw, and waiting for the GPU to finish.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/ScreenshotCommand.h"
#include "platform/engine/World.h"
#include "platform/render/Renderer.h"

namespace ringshot {
namespace {

void frameOfTheRing(benchmark::State& state) {
    const int samples = static_cast<int>(state.range(0));
    const bool everySkin = state.range(1) != 0;
    std::string error;
    std::unique_ptr<Renderer> renderer = Renderer::createHeadless(1280, 720, samples, &error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    Debug::setEcho(false);
    World world;
    // A game shows one skin at a time; the demo's mix of every skin is the worst case for batching.
    buildRenderDemoScene(world, everySkin ? "RenderDemo" : "RenderDemo/Cube");
    // Warm-up: uploads meshes and the glyph atlas, compiles the driver's shader variants.
    for (int i = 0; i < 5; ++i) {
        world.runFrame();
        renderer->renderFrame(world);
    }
    renderer->finish();

    std::vector<double> seconds;
    render::FrameStats stats;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world.runFrame();
        stats = renderer->renderFrame(world);
        renderer->finish();
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds.push_back(elapsed);
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    state.counters["median_ms"] = median * 1000.0;
    state.counters["median_fps"] = 1.0 / median;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["blocks"] = stats.meshInstances;
    state.counters["samples"] = renderer->samples();
    if (const char* folder = std::getenv("RINGSHOT_RENDER_DUMP"))
        renderer->readPixels().writePng(std::string(folder) + "/bench_msaa" + std::to_string(samples) +
                                   (everySkin ? "_all" : "_cube") + ".png");
}

BENCHMARK(frameOfTheRing)
    ->ArgNames({"msaa", "every_skin"})
    ->ArgsProduct({{1, 4}, {0, 1}})
    ->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ringshot
