// CPU time of one VR frame on the test headset: the controllers and the head at the predicted time,
// the game's frame of "MainCamera" + "GameStage", both views drawn and blitted into the swapchains,
// the frame ended. The test runtime does not wait in xrWaitFrame, so the time is all ours.

#include <benchmark/benchmark.h>

#include <memory>

#include "game/scenes/GameScenes.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/xr/TestRuntimeAccess.h"
#include "platform/xr/VrEyeRenderer.h"
#include "platform/xr/VrFrameLoop.h"
#include "platform/xr/VrInput.h"
#include "platform/xr/VrSession.h"

namespace ringshot {
namespace {

void BM_VrFrame(benchmark::State& state) {
    Debug::setEcho(false);
    test::TestRuntimeControl* control = test::testRuntimeControl();
    if (!control) {
        state.SkipWithError("no test runtime");
        return;
    }
    control->reset();
    control->viewWidth = control->viewHeight = static_cast<std::uint32_t>(state.range(0));
    control->readImageCentres = false;
    {
        World world;
        InputState input;
        InputState* previous = InputState::setCurrent(&input);
        input.attach(world);
        AudioEngine audio(std::make_unique<HeadlessAudioBackend>([&] { return world.time().unscaledTime; }));
        AudioEngine::setCurrent(&audio);
        SceneRegistry registry;
        registerGameScenes(registry);
        auto scenes = std::make_unique<SceneManager>(world, registry);
        scenes->LoadScene("MainCamera", LoadSceneMode::Additive);
        scenes->LoadScene("GameStage", LoadSceneMode::Additive);

        auto eyes = VrEyeRenderer::create();
        auto session = VrSession::create({});
        if (!eyes || !session || !session->open()) {
            state.SkipWithError("no VR session");
            return;
        }
        const bool onePass = state.range(1) != 0;
        if (onePass && !eyes->onePassAvailable()) {
            state.SkipWithError("no one-pass stereo on this driver");
            return;
        }
        eyes->setStereoMode(onePass ? VrEyeRenderer::StereoMode::OnePassWherePossible
                                    : VrEyeRenderer::StereoMode::TwoPasses);
        auto controllers = VrInput::create(*session);
        input.setBackend(controllers.get());
        VrFrameLoop loop(*session, *eyes, controllers.get(), world, input);
        const auto gameFrame = [&] { world.runFrame(); };
        for (int i = 0; i < 200 && !session->isFocused(); ++i) loop.frame(gameFrame);
        for (int i = 0; i < 20; ++i) loop.frame(gameFrame);  // meshes uploaded, caches warm
        double render = 0;
        for (auto _ : state) {
            loop.frame(gameFrame);
            eyes->renderer().finish();  // the GPU's share counts too (llvmpipe draws on the CPU)
            render += loop.stats().renderSeconds;
        }
        state.counters["views_ms"] = 1000.0 * render / static_cast<double>(state.iterations());
        if (eyes->lastFrameOnePass() != onePass) state.SkipWithError("the frames were not drawn as asked");
        state.counters["period_ms"] = static_cast<double>(loop.stats().period) / 1e6;
        input.setBackend(nullptr);
        controllers.reset();
        eyes.reset();
        session.reset();
        scenes.reset();
        AudioEngine::setCurrent(nullptr);
        input.detach();
        InputState::setCurrent(previous);
    }
}
// Main-thread CPU per frame with both eyes in one pass (one_pass:1) and one pass per eye (one_pass:0).
BENCHMARK(BM_VrFrame)
    ->ArgNames({"size", "one_pass"})
    ->ArgsProduct({{256, 512, 1024}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ringshot
