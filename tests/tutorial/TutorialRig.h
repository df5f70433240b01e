#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/MainFlowScenes.h"
#include "content/shop/BlockPrefabInstance.h"
#include "game/board/PuzzleControlButton.h"
#include "game/board/PuzzleRBlockSet.h"
#include "game/loop/PuzzleR.h"
#include "game/pointer/HandTransformFollower.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/TempFolder.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "results/CountingAudio.h"
#include "support/TestWorld.h"
#include "tutorial/PuzzleRTutorialSystem.h"

namespace ringshot::test {

// The main flow from the logo on, with a preference file of its own, counted sounds, and a player's
// right tracked remote that the test points and presses by writing the input report before each frame.
// Nothing here calls the tutorial: the remote's pose and buttons are all it acts through.
class TutorialRig {
public:
    static inline const vec3 kHand{0.25f, -0.35f, 0.3f};  // the right hand's resting place
    static constexpr ControllerKind kRemote = ControllerKind::RightTrackedRemote;

    explicit TutorialRig(bool cleared = false) : prefs(std::make_unique<PreferenceStore>(folder.path())) {
        Debug::setEcho(false);
        if (cleared) prefs->SetInt("TUTORIAL_CLEARED", 1);
        previousPrefs = TestWorld::install(world, prefs.get());
        previousInput = TestWorld::install(world, &input);
        TestWorld::install(world, audio.engine());
        input.attach(world);
        world.random().InitState(5);
        raw().active = kRemote;
        raw().setConnected(kRemote, true);
        raw().setHandPose(Hand::Right, kHand, math::kIdentity);
        registerMainFlowScenes(registry);
        scenes = std::make_unique<SceneManager>(world, registry);
    }
    ~TutorialRig() {
        scenes.reset();
        input.detach();
        TestWorld::install(world, previousInput);
        TestWorld::install(world, previousPrefs);
    }
    TutorialRig(const TutorialRig&) = delete;
    TutorialRig& operator=(const TutorialRig&) = delete;

    RawInput& raw() { return input.raw(); }

    // From the logo into the first screen.
    void start() {
        scenes->LoadScene(kLogoScene);
        seconds(3.0);
    }
    void frames(int n) { world.runFrames(n); }
    void seconds(double s) { world.runFor(s); }
    // Runs frames until the condition holds; false after `limit` seconds without.
    bool until(const std::function<bool()>& condition, double limit = 30.0) {
        const double end = world.time().time + limit;
        while (!condition()) {
            if (world.time().time > end) return false;
            world.runFrame();
        }
        return true;
    }

    // A button held for one frame, then let go.
    void tap(VirtualButton button) {
        raw().setButton(kRemote, button, true);
        frames(1);
        raw().setButton(kRemote, button, false);
        frames(1);
    }
    void pull() { tap(VirtualButton::PrimaryIndexTrigger); }
    void hold(VirtualButton button, bool held) {
        raw().setButton(kRemote, button, held);
        frames(1);
    }

    // Points the remote so that the board's ray (cast from the held set's first cell, which rides beside
    // the remote) runs through the centre of the cell's aiming target.
    void aimAtCell(int x, int y) {
        PuzzleRTutorialSystem* board = PuzzleRTutorialSystem::instance();
        ASSERT_NE(board, nullptr);
        const PuzzleControlButton* cell = nullptr;
        for (PuzzleControlButton* button : world.findObjectsOfType<PuzzleControlButton>())
            if (button->position().X == board->wrapColumn(x) && button->position().Y == y) cell = button;
        ASSERT_NE(cell, nullptr) << "no aiming target at " << x << ", " << y;
        const vec3 point = cell->transform()->position();
        for (int i = 0; i < 3; ++i) {  // the held set's node settles to the new aim
            const GameObject* hand = world.find("HandSet");
            const quat held = hand ? hand->transform()->rotation() : math::kIdentity;
            const vec3 origin = kHand + held * PuzzleRBlockSet::BlockOffset();
            raw().setHandPose(Hand::Right, kHand, math::lookRotation(point - origin, math::kUp));
            frames(2);
        }
    }
    // Points the remote at the middle of a menu object's collider.
    void aimAt(const GameObject& target) {
        vec3 point = target.transform()->position();
        if (const auto* box = target.GetComponent<BoxCollider>())
            point = target.transform()->TransformPoint(box->center);
        raw().setHandPose(Hand::Right, kHand, math::lookRotation(point - kHand, math::kUp));
        frames(2);
    }
    // Points the remote up into the empty sky.
    void aimAway() {
        raw().setHandPose(Hand::Right, kHand, math::euler(-80.0f, 0.0f, 0.0f));
        frames(2);
    }

    GameObject* find(const std::string& name) const { return world.find(name); }
    bool shown(const std::string& name) const { return world.find(name) != nullptr; }
    int sounds(const std::string& clip) const { return audio.plays(clip); }

    CountingAudio audio;  // before the world, so it outlives the world's sounds
    TempFolder folder;
    std::unique_ptr<PreferenceStore> prefs;
    PreferenceStore* previousPrefs = nullptr;
    World world;
    InputState input;
    InputState* previousInput = nullptr;
    SceneRegistry registry;
    std::unique_ptr<SceneManager> scenes;
};

}  // namespace ringshot::test
