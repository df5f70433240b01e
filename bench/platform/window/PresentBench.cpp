// What a frame in the desktop window costs on each way of getting it there, side by side: drawn straight
// into the window's own OpenGL framebuffer and swapped ("present"), or drawn off-screen, read back with
// glReadPixels and copied through an SDL surface ("readback", the window's former path, which the
// screenshot command still uses for its file), and straight in with a picture that has not changed
// left as it is ("present-kept", the window's paced path: a frame that would draw what the window
// already shows is neither drawn nor swapped). For the idle title (the flow's camera rig, the sky and
// the title menu) and the game stage a second into a game, at 1280 x 720 and 1920 x 1080. Frames run
// unpaced, so the figures are the cost of a frame; cpu_ms is the processor time of a frame summed over
// every thread (the software rasteriser's workers and the X server's share are not in it), and
// cpu_percent_at_60hz what that costs of one core at the display's rate.
// Needs an X display: `Xvfb :N -screen 0 1920x1080x24 & DISPLAY=:N present_bench`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFlowScenes.h"
#include "app/Runtime.h"
#include "platform/ProcessTime.h"
#include "platform/engine/Debug.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/window/Window.h"
#include "platform/window/WindowPresenter.h"

namespace ringshot {
namespace {

using bench::processSeconds;

enum class Path { Present, ReadBack, PresentKept };
enum class Screen { Title, Game };

void loadScreen(Runtime& runtime, Screen screen) {
    runtime.scenes().LoadScene("MainCamera", LoadSceneMode::Single);
    if (screen == Screen::Title) {
        runtime.scenes().LoadScene("Background", LoadSceneMode::Additive);
        runtime.scenes().LoadScene("TitleScene", LoadSceneMode::Additive);
    } else {
        runtime.scenes().LoadScene("GameStage", LoadSceneMode::Additive);
    }
    // A second in: the title's blocks have flown in, the game's opening lines are in place.
    for (int i = 0; i < 72; ++i) runtime.step();
}

void frameInTheWindow(benchmark::State& state) {
    const auto screen = static_cast<Screen>(state.range(0));
    Window::Options windowOptions;
    windowOptions.width = static_cast<int>(state.range(1));
    windowOptions.height = static_cast<int>(state.range(2));
    const auto path = static_cast<Path>(state.range(3));
    windowOptions.openGl = path != Path::ReadBack;
    std::string error;
    std::unique_ptr<Window> window = Window::create(windowOptions, &error);
    if (!window) {
        state.SkipWithError(("no window (set DISPLAY, e.g. to an Xvfb): " + error).c_str());
        return;
    }
    std::unique_ptr<WindowPresenter> presenter;
    std::unique_ptr<Renderer> offscreen;
    Renderer* renderer = nullptr;
    if (path != Path::ReadBack) {
        presenter = WindowPresenter::create(*window, {false, false}, &error);
        if (presenter) renderer = &presenter->renderer();
    } else {
        offscreen = Renderer::createHeadless(window->width(), window->height(), 1, &error);
        renderer = offscreen.get();
    }
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto show = [&] {
        if (presenter)
            presenter->present();
        else
            window->present(offscreen->readPixels());
    };

    Debug::setEcho(false);
    SceneRegistry registry;
    registerMainFlowScenes(registry);
    Runtime runtime(Runtime::Options{}, registry);
    loadScreen(runtime, screen);
    for (int i = 0; i < 5; ++i) {  // uploads meshes and the glyph atlas, builds the driver's shaders
        runtime.step();
        renderer->renderFrame(runtime.world());
        show();
    }
    renderer->finish();

    std::vector<double> seconds;
    const double cpuStart = processSeconds();
    int drawn = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        runtime.step();
        if (path != Path::PresentKept) {
            renderer->renderFrame(runtime.world());
            show();
            ++drawn;
        } else if (renderer->renderFrameIfChanged(runtime.world())) {
            show();
            ++drawn;
        }
        renderer->finish();
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds.push_back(elapsed);
    }
    const double cpuMs = (processSeconds() - cpuStart) * 1000.0 / static_cast<double>(seconds.size());
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_ms"] = seconds[seconds.size() / 2] * 1000.0;
    state.counters["cpu_ms"] = cpuMs;
    state.counters["cpu_percent_at_60hz"] = cpuMs * 60.0 / 10.0;
    state.counters["drawn_percent"] = 100.0 * drawn / static_cast<double>(seconds.size());
    const char* names[] = {"present", "readback", "present-kept"};
    state.SetLabel(std::string(names[static_cast<int>(path)]) + " " +
                   (screen == Screen::Title ? "title" : "game") + " " + std::to_string(window->width()) +
                   "x" + std::to_string(window->height()));
    Debug::setEcho(true);
}

// Each size's paths run next to each other, so a change in the machine's load hits them alike.
BENCHMARK(frameInTheWindow)
    ->ArgNames({"game", "w", "h", "path"})
    ->ArgsProduct({{0, 1}, {1280}, {720}, {0, 1, 2}})
    ->ArgsProduct({{0, 1}, {1920}, {1080}, {0, 1, 2}})
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ringshot
