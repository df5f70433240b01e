#pragma once

#include <memory>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "support/TestWorld.h"

namespace ringshot::test {

// A world at 72 frames per second with a headless audio engine on the world's own clock, installed
// as the current engine for as long as the fixture lives.
struct AudioWorld {
    AudioWorld() {
        Debug::setEcho(false);
        auto backend = std::make_unique<HeadlessAudioBackend>([this] { return world.time().unscaledTime; });
        headless = backend.get();
        engine = std::make_unique<AudioEngine>(std::move(backend));
        TestWorld::install(world, engine.get());
    }
    ~AudioWorld() {
        TestWorld::install(world, static_cast<AudioEngine*>(nullptr));
        Debug::setEcho(true);
    }

    World world;
    HeadlessAudioBackend* headless = nullptr;
    std::unique_ptr<AudioEngine> engine;
};

}  // namespace ringshot::test
