#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/xr/TestRuntimeAccess.h"
#include "platform/xr/VrEyeRenderer.h"
#include "platform/xr/VrFrameLoop.h"
#include "platform/xr/VrInput.h"
#include "platform/xr/VrSession.h"
#include "support/TestWorld.h"

namespace ringshot::test {

// The VR pieces on the test runtime, as the app puts them together: the eye renderer (and its GL
// context), the session on that context, the controllers as the input state's backend, and the frame
// loop. The world and the input state are the fixture's; a test builds its scene before start().
struct VrFixture : ::testing::Test {
    VrFixture() {
        Debug::setEcho(false);
        Debug::clear();
        std::string error;
        control = testRuntimeControl(&error);
        if (control)
            control->reset();
        else
            ADD_FAILURE() << error;
        previousInput = TestWorld::install(world, &input);
        input.attach(world);
    }
    ~VrFixture() override {
        loop.reset();
        input.setBackend(nullptr);
        vrInput.reset();
        eyes.reset();
        session.reset();
        input.detach();
        TestWorld::install(world, previousInput);
    }

    // False (with the failure recorded) when a piece cannot be made.
    bool start() {
        std::string error;
        eyes = VrEyeRenderer::create(&error);
        if (!eyes) {
            ADD_FAILURE() << "no GL: " << error;
            return false;
        }
        session = VrSession::create({}, &error);
        if (!session || !session->open(&error)) {
            ADD_FAILURE() << error;
            return false;
        }
        vrInput = VrInput::create(*session, &error);
        if (!vrInput) {
            ADD_FAILURE() << error;
            return false;
        }
        input.setBackend(vrInput.get());
        loop = std::make_unique<VrFrameLoop>(*session, *eyes, vrInput.get(), world, input);
        return true;
    }

    // Runs loop passes (each with a game frame) until `done` or the pass limit; returns `done`.
    bool runUntil(const std::function<bool()>& done, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (!loop->frame([this] { world.runFrame(); })) return done();
        }
        return done();
    }
    bool runUntilFocused() {
        return runUntil([this] { return session->isFocused(); });
    }
    void passes(int n) {
        for (int i = 0; i < n; ++i) loop->frame([this] { world.runFrame(); });
    }

    TestRuntimeControl* control = nullptr;
    World world;
    InputState input;
    InputState* previousInput = nullptr;
    std::unique_ptr<VrEyeRenderer> eyes;
    std::unique_ptr<VrSession> session;
    std::unique_ptr<VrInput> vrInput;
    std::unique_ptr<VrFrameLoop> loop;
};

}  // namespace ringshot::test
