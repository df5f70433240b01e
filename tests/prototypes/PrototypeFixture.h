/*
 * Gives the prototype tests a world driven by scripted input, with letter shorthands for board
 * colours. The constructor attaches the input to the world and installs both through TestWorld;
 * the destructor puts the former input back. A test builds a mode with start, aims with lookAt,
 * then presses or releases, each of which runs one frame so that the world takes the change in.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic/board/PuzzleBoard.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "prototypes/scenes/PrototypeSceneBuilder.h"
#include "support/TestWorld.h"

namespace ringshot::prototypes::test {

using COLORTYPE = classic::PuzzleBoard::COLORTYPE;
using POSITION = classic::PuzzleBoard::POSITION;
using Mode = PrototypeSceneBuilder::Mode;

// A colour's value is its letter's index in the string, so 'y' gives 2; a letter that is not in
// it, such as '.', gives NONE.
inline COLORTYPE colorOf(char letter) {
    const std::string letters = "rmywcgbk";
    const auto at = letters.find(letter);
    return at == std::string::npos ? COLORTYPE::NONE : static_cast<COLORTYPE>(at);
}
inline char letterOf(COLORTYPE color) {
    return "rmywcgbk."[static_cast<int>(color)];
}

// A world with the player's head at the origin (a camera tagged "MainCamera") and input from a script
// or any other backend.
struct PrototypeWorld : ::testing::Test {
    PrototypeWorld() {
        Debug::setEcho(false);
        Debug::clear();
        input.setBackend(&script);
        input.attach(world);
        previousInput = TestWorld::install(world, &input);
        script.setActive(ControllerKind::Remote);
        head->setTag("MainCamera");
        head->AddComponent<Camera>();
    }
    ~PrototypeWorld() override {
        input.detach();
        TestWorld::install(world, previousInput);
        Debug::setEcho(true);
    }

    // Builds the mode and runs its first frame (the board is generated at Start).
    GameObject* start(Mode mode) {
        GameObject* root = PrototypeSceneBuilder::build(mode);
        world.runFrame();
        return root;
    }

    void lookAt(const vec3& point) { head->transform()->LookAt(point); }
    void press() {
        script.frame().pressMouse(0);
        world.runFrame();
    }
    void release() {
        script.frame().releaseMouse(0);
        world.runFrame();
    }
    void click() {
        press();
        release();
    }

    World world;
    ScriptedInput script;
    InputState input;
    InputState* previousInput = nullptr;
    // Default initialisers run in declaration order and before the constructor body, so world
    // already exists when head is created.
    GameObject* head = GameObject::Create("MainCamera");
};

}  // namespace ringshot::prototypes::test
