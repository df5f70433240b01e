/*
 * Plays scripted controller input frame by frame against a menu screen and checks which button is
 * pointed at, pushed, released and left. step() puts the aim and a button change into a
 * ScriptedInput frame and runs the World; JournalScreen's Update then handles the input, and its
 * callbacks write a journal line before passing the call on to the button. Tests compare the
 * journal for the order of calls and the fired counters for the actions. Journal lines add up over
 * steps until a test clears them. The last test uses a button alone, with no input at all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/effects/CommonEffector.h"
#include "game/effects/EffectSounds.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "menu/InputInterface.h"
#include "menu/MenuButton.h"
#include "platform/engine/Layers.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

using Lines = std::vector<std::string>;

// A menu screen that notes every protocol call and forwards it to the button, as the menu screens do.
class JournalScreen : public InputInterface<MenuButton> {
public:
    // Not owned, and may be null: calls are then still forwarded but not noted.
    Lines* journal = nullptr;
    // When set, a hit is reported as handled before the base sees it, so the button under the ray
    // does not become or stay pointed.
    bool swallowHits = false;

    void Update() override { _inputUpdate(Layers::maskOf(Layers::UI)); }

protected:
    bool onCollision(const RaycastHit& hit) override {
        return swallowHits || InputInterface<MenuButton>::onCollision(hit);
    }
    void onPoint(MenuButton* obj) override {
        note("point " + obj->name());
        obj->PointerEnter();
    }
    void outPoint(MenuButton* obj) override {
        note("out " + obj->name());
        obj->PointerLeave();
    }
    void onPush(MenuButton* obj) override {
        note("push " + obj->name());
        obj->PointerPush();
    }
    void onRelease(MenuButton* obj) override {
        note("release " + obj->name());
        obj->PointerRelease();
    }
    void onBack() override { note("back"); }

private:
    void note(const std::string& line) {
        if (journal) journal->push_back(line);
    }
};

// These serve as positions and as aim directions, seen from the origin where the hands are posed.
// The boxes are 0.5 wide, so A covers x from -0.25 to 0.25 and B from 0.75 to 1.25, with a gap
// between them.
const vec3 kA{0.0f, 0.0f, 3.0f};
const vec3 kB{1.0f, 0.0f, 3.0f};
const vec3 kNowhere{0.0f, 5.0f, 3.0f};

class MenuInput : public ::testing::Test {
protected:
    MenuInput() {
        Debug::setEcho(false);
        previous = TestWorld::install(world, &input);
        input.setBackend(&script);
        input.attach(world);

        head = GameObject::Create("head");
        head->setTag("MainCamera");
        head->AddComponent<Camera>();
        a = button("A", kA, &fired[0]);
        b = button("B", kB, &fired[1]);
        // A collider on the menu layer that is not a button.
        GameObject* plain = GameObject::Create("plain");
        plain->setLayer(Layers::UI);
        plain->transform()->setPosition({-1.0f, 0.0f, 3.0f});
        plain->AddComponent<BoxCollider>()->size = vec3(0.5f, 0.5f, 0.1f);

        screen = GameObject::Create("screen")->AddComponent<JournalScreen>();
        screen->journal = &journal;
        // Looking away from the buttons keeps the setup frame from pointing at one, so the journal
        // starts empty.
        head->transform()->setRotation(math::lookRotation(kNowhere));
        world.runFrame();  // plays the script's empty first frame
    }
    // The destructor body runs before the members are destroyed, so the earlier input state is put
    // back while this one still exists.
    ~MenuInput() override { TestWorld::install(world, previous); }

    // The counter is captured by pointer, so it must outlive the button's last press; the fixture
    // passes elements of fired.
    MenuButton* button(const std::string& name, const vec3& at, int* counter) {
        GameObject* object = GameObject::Create(name);
        object->setLayer(Layers::UI);
        object->transform()->setPosition(at);
        object->AddComponent<BoxCollider>()->size = vec3(0.5f, 0.5f, 0.1f);
        auto* made = object->AddComponent<MenuButton>();
        made->m_Action.add([counter] { ++*counter; });
        return made;
    }

    // One frame of input: the controller, where it aims, and what changes.
    void step(const vec3& aim, const std::function<void(ScriptedInput&)>& change = nullptr) {
        // The change is applied after the aim and before the frame runs, so both count in the same
        // frame: a lone step(kA, press(...)) gives point A and push A.
        script.frame();
        script.setActive(controller);
        const quat toward = math::lookRotation(aim);
        if (controller == ControllerKind::RightTrackedRemote)
            script.setHandPose(Hand::Right, vec3(0.0f), toward);
        if (controller == ControllerKind::LeftTrackedRemote)
            script.setHandPose(Hand::Left, vec3(0.0f), toward);
        // A tracked remote aims with the hand, so the head is held at the identity. The other
        // controllers aim by gaze, so there the head turns towards the target.
        head->transform()->setRotation(controller == ControllerKind::LeftTrackedRemote ||
                                               controller == ControllerKind::RightTrackedRemote
                                           ? quat(math::kIdentity)
                                           : toward);
        if (change) change(script);
        world.runFrame();
    }
    std::function<void(ScriptedInput&)> press(VirtualButton button) {
        // The controller is read when the change runs, not when press() is called, so it is the
        // one step() has just made active.
        return [this, button](ScriptedInput& s) { s.press(button, controller); };
    }
    std::function<void(ScriptedInput&)> release(VirtualButton button) {
        return [this, button](ScriptedInput& s) { s.release(button, controller); };
    }

    // Members are destroyed in reverse order, so world and script, declared before input, outlive
    // the input state that was attached to them.
    World world;
    ScriptedInput script;
    InputState input;
    InputState* previous = nullptr;
    ControllerKind controller = ControllerKind::RightTrackedRemote;
    GameObject* head = nullptr;
    MenuButton* a = nullptr;
    MenuButton* b = nullptr;
    int fired[2] = {0, 0};
    JournalScreen* screen = nullptr;
    Lines journal;
};

TEST_F(MenuInput, PushAndReleaseOnOneButtonActsOnceOnEveryInputPath) {
    struct Path {
        ControllerKind controller;
        VirtualButton button;
    };
    const Path paths[] = {
        {ControllerKind::RightTrackedRemote, VirtualButton::PrimaryIndexTrigger},
        {ControllerKind::LeftTrackedRemote, VirtualButton::PrimaryIndexTrigger},
        {ControllerKind::RightTrackedRemote, VirtualButton::TouchpadClick},
        {ControllerKind::Gamepad, VirtualButton::A},
        {ControllerKind::Gamepad, VirtualButton::X},
        {ControllerKind::Gamepad, VirtualButton::PrimaryIndexTrigger},
        {ControllerKind::Gamepad, VirtualButton::SecondaryIndexTrigger},
        {ControllerKind::Gamepad, VirtualButton::PrimaryShoulder},
        {ControllerKind::Gamepad, VirtualButton::SecondaryShoulder},
        {ControllerKind::Touchpad, VirtualButton::One},
        {ControllerKind::Touch, VirtualButton::One},
        {ControllerKind::Remote, VirtualButton::One},
    };
    for (const Path& path : paths) {
        // Packs the path into one number for the failure message: controller 2 with button 5 would
        // read 205.
        SCOPED_TRACE(static_cast<int>(path.controller) * 100 + static_cast<int>(path.button));
        controller = path.controller;
        // Aiming away makes the previous path's ray leave A. The journal is cleared only after
        // that, so the resulting out line is not counted.
        step(kNowhere);
        journal.clear();
        fired[0] = 0;
        step(kA);
        step(kA, press(path.button));
        // A frame with the button held must not add a second push.
        step(kA);
        step(kA, release(path.button));
        EXPECT_EQ(journal, (Lines{"point A", "push A", "release A"}));
        EXPECT_EQ(fired[0], 1);
        step(kA);
        EXPECT_EQ(journal.back(), "point A") << "still pointed: a fresh onPoint, without outPoint";
        EXPECT_EQ(journal.size(), 4u) << ::testing::PrintToString(journal);
    }
}

// The ray leaving in the frame after a release: the released button hears it, so it does not look
// pointed on; the next one is pointed as usual.
TEST_F(MenuInput, AButtonLeftRightAfterItsReleaseIsToldItWasLeft) {
    // kB goes first, so the second round begins with B still pointed; its step to kNowhere ends
    // that before the journal is cleared.
    for (const vec3& next : {kB, kNowhere}) {
        step(kNowhere);
        journal.clear();
        step(kA);
        step(kA, press(VirtualButton::PrimaryIndexTrigger));
        step(kA, release(VirtualButton::PrimaryIndexTrigger));
        step(next);
        step(next);
        if (next == kB) {
            EXPECT_EQ(journal, (Lines{"point A", "push A", "release A", "out A", "point B"}));
        } else {
            EXPECT_EQ(journal, (Lines{"point A", "push A", "release A", "out A"}));
        }
        EXPECT_FALSE(a->isPointed());
        EXPECT_EQ(b->isPointed(), next == kB);
    }
}

TEST_F(MenuInput, ButtonsOfOtherPathsDoNotPush) {
    struct Path {
        ControllerKind controller;
        VirtualButton button;
    };
    for (const Path& path : {Path{ControllerKind::Gamepad, VirtualButton::B},
                             Path{ControllerKind::Touchpad, VirtualButton::PrimaryIndexTrigger},
                             Path{ControllerKind::RightTrackedRemote, VirtualButton::One}}) {
        controller = path.controller;
        step(kA);
        // Drops the line from arriving on A, so an empty journal means that neither the press nor
        // the release was reported.
        journal.clear();
        step(kA, press(path.button));
        step(kA, release(path.button));
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(fired[0], 0);
}

TEST_F(MenuInput, DraggingToAnotherButtonBeforeReleaseFiresNeither) {
    step(kA);
    step(kA, press(VirtualButton::PrimaryIndexTrigger));
    step(kB);
    step(kB, release(VirtualButton::PrimaryIndexTrigger));
    // The release goes to the button under the ray. That is B, which was never pushed and so does
    // not act, while A lost its push when the ray left.
    EXPECT_EQ(journal, (Lines{"point A", "push A", "out A", "point B", "release B"}));
    EXPECT_EQ(fired[0], 0);
    EXPECT_EQ(fired[1], 0);
}

TEST_F(MenuInput, ATriggerHeldWhileEnteringDoesNotPush) {
    // The press happens off the buttons, so the ray reaches A with the trigger already down. A
    // then hears neither a push nor a release.
    step(kNowhere, press(VirtualButton::PrimaryIndexTrigger));
    step(kA);
    step(kA, release(VirtualButton::PrimaryIndexTrigger));
    EXPECT_EQ(journal, (Lines{"point A"}));
    EXPECT_EQ(fired[0], 0);
    // A fresh press works.
    step(kA, press(VirtualButton::PrimaryIndexTrigger));
    step(kA, release(VirtualButton::PrimaryIndexTrigger));
    EXPECT_EQ(fired[0], 1);
}

TEST_F(MenuInput, AReleaseWithNothingPointedJustEndsThePush) {
    step(kA, press(VirtualButton::PrimaryIndexTrigger));
    step(kNowhere);
    // No button hears this release, yet the screen's push flag has to be cleared so that the next
    // press counts as a new one.
    step(kNowhere, release(VirtualButton::PrimaryIndexTrigger));
    EXPECT_EQ(journal, (Lines{"point A", "push A", "out A"}));
    EXPECT_FALSE(screen->pushFlag());
    step(kA, press(VirtualButton::PrimaryIndexTrigger));
    step(kA, release(VirtualButton::PrimaryIndexTrigger));
    EXPECT_EQ(fired[0], 1);
}

TEST_F(MenuInput, HitsOnNonButtonsAndSwallowedHitsPointAtNothing) {
    // Aims at the plain box, which the ray can hit on the menu layer but which carries no
    // MenuButton.
    step(vec3(-1.0f, 0.0f, 3.0f));
    EXPECT_EQ(screen->pointed(), nullptr);
    step(kA);
    EXPECT_EQ(screen->pointed(), a);
    // The aim stays on A, so it is the swallowed hit alone that ends the pointing, and A is told
    // that it was left.
    screen->swallowHits = true;
    step(kA);
    EXPECT_EQ(screen->pointed(), nullptr);
    EXPECT_EQ(journal, (Lines{"point A", "out A"}));
}

TEST_F(MenuInput, ButtonsFartherThanTheRayReachAreNotPointed) {
    // The aim is only a direction, so the ray still runs towards A, whose near face is now 10.5 -
    // 0.05 = 10.45 away.
    a->transform()->setPosition({0.0f, 0.0f, 10.5f});
    step(kA);
    EXPECT_EQ(screen->pointed(), nullptr);
}

TEST_F(MenuInput, TheRemotesRayPlacesTheTargetMarkers) {
    GameObject* trackerObject = GameObject::Create("tracker");
    auto* tracker = trackerObject->AddComponent<HandSetOriginTracker>();
    GameObject* marker = GameObject::Create("marker", head->transform());
    tracker->RHandTargetCursor = marker;
    tracker->LHandTargetCursor = GameObject::Create("leftMarker", head->transform());
    step(kA);
    // The box is 0.1 deep, so its near face is at 2.95 and the marker sits 0.25 in front of it, at
    // 2.7.
    EXPECT_NEAR(glm::length(marker->transform()->position() - vec3(0, 0, 2.7f)), 0.0f, 1e-4f);
    step(kNowhere);
    // With nothing hit, the marker rests 2.5 ahead of the head, which is its parent.
    EXPECT_NEAR(glm::length(marker->transform()->localPosition() - vec3(0, 0, 2.5f)), 0.0f, 1e-4f);
    // Gaze does not move them.
    marker->transform()->setLocalPosition(vec3(1.0f));
    controller = ControllerKind::Gamepad;
    step(kA);
    EXPECT_EQ(marker->transform()->localPosition(), vec3(1.0f));
}

// --- the back button ------------------------------------------------------------------------------------

TEST_F(MenuInput, BackActsOnReleaseOnceEvenWhenItComesAsBothBackAndEscape) {
    step(kNowhere, press(VirtualButton::Back));
    EXPECT_TRUE(journal.empty());
    step(kNowhere, release(VirtualButton::Back));
    step(kNowhere, [](ScriptedInput& s) { s.pressKey(Key::Escape); });
    step(kNowhere, [](ScriptedInput& s) { s.releaseKey(Key::Escape); });
    // Both go down and up in the same frames and must add one line, not two. With the two single
    // presses above that makes three.
    step(kNowhere, [this](ScriptedInput& s) {
        s.press(VirtualButton::Back, controller);
        s.pressKey(Key::Escape);
    });
    step(kNowhere, [this](ScriptedInput& s) {
        s.release(VirtualButton::Back, controller);
        s.releaseKey(Key::Escape);
    });
    EXPECT_EQ(journal, (Lines{"back", "back", "back"}));
}

TEST_F(MenuInput, BackPressedInOneScreenAndReleasedInTheNextIsIgnoredThere) {
    step(kNowhere, press(VirtualButton::Back));
    // The first screen goes away with Back still down. The next one sees the release without
    // having seen the press, so it must not act on it.
    Destroy(screen->gameObject());
    // The screen holds a plain pointer to this list, so the list has to live as long as frames are
    // run.
    Lines second;
    auto* next = GameObject::Create("next")->AddComponent<JournalScreen>();
    next->journal = &second;
    step(kNowhere);
    step(kNowhere, release(VirtualButton::Back));
    EXPECT_TRUE(second.empty());
    EXPECT_TRUE(journal.empty());
    step(kNowhere, press(VirtualButton::Back));
    step(kNowhere, release(VirtualButton::Back));
    EXPECT_EQ(second, (Lines{"back"}));
}

// --- the button -----------------------------------------------------------------------------------------

TEST_F(MenuInput, ACompletedPressPlaysTheButtonSoundWhenAsked) {
    auto* effector = GameObject::Create("effector")->AddComponent<CommonEffector>();
    effector->mEffect = EffectSounds::commonEffector();
    step(kNowhere);  // the effector starts
    // Counts played sounds by the root objects that carry this name.
    auto sounds = [this] {
        int count = 0;
        for (GameObject* root : world.rootObjects(world.activeScene()))
            count += root->name() == "one shot audio";
        return count;
    };
    for (bool sound : {true, false}) {
        a->sound = sound;
        // Objects from the earlier round may still exist, so the difference is checked and not the
        // count itself.
        const int before = sounds();
        step(kA, press(VirtualButton::PrimaryIndexTrigger));
        step(kA, release(VirtualButton::PrimaryIndexTrigger));
        EXPECT_EQ(sounds() - before, sound ? 1 : 0);
    }
    // The action runs in both rounds, with the sound and without it.
    EXPECT_EQ(fired[0], 2);
}

TEST(MenuButtonAlone, ActsOnlyOnPushThenReleaseWithoutLeaving) {
    World world;
    auto* button = GameObject::Create("button")->AddComponent<MenuButton>();
    int fired = 0;
    button->m_Action.add([&] { ++fired; });
    // This callback adds 10 and the first adds 1, so 11 shows that each ran exactly once, while 1
    // or 10 would show that one was skipped.
    button->m_Action.add([&] { fired += 10; });
    button->OnRelease();
    EXPECT_EQ(fired, 0);
    button->OnPush();
    // Leaving cancels the push, so the release after it completes nothing, just like the release
    // without a push above.
    button->OutPoint();
    button->OnRelease();
    EXPECT_EQ(fired, 0);
    button->OverPoint();
    button->OnPush();
    button->OnRelease();
    EXPECT_EQ(fired, 11) << "every callback, no common effector needed";
    EXPECT_FALSE(button->pushed);
}

}  // namespace
}  // namespace ringshot
