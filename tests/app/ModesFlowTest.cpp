/*
 * Drives the scene flow headlessly from the main title through the mode screen into the prototype
 * selector or a classic game, and back. The ModesFlow fixture joins the registries, a Runtime and
 * a scripted input; its helpers change the script's state and then step the world, so that each
 * input is seen by at least one frame. Waits go through runUntil, which gives up after a set
 * number of frames. The tests note the object count on the title and compare it after returning,
 * which exposes anything a mode leaves behind. The classic test also hands the input back and
 * forth between the script and a bot.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "app/ModeRegistries.h"
#include "app/Runtime.h"
#include "classic/bot/ClassicAutoPlayer.h"
#include "classic/game/GameStateMachine.h"
#include "classic/game/PuzzleSystem.h"
#include "classickit/PuzzleTimer.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "prototypes/select/PrototypeSelect.h"
#include "storage/PuzzleRankingData.h"
#include "storage/RecordCodec.h"

namespace ringshot {
namespace {

using STATE = classic::GameStateMachine::GAME_STATE;

Runtime::Options headless() {
    Runtime::Options options;
    options.storeService = false;
    options.seed = 7;
    return options;
}

// The whole game's scenes as a run has them, both modes, at 72 fixed frames a second, from the title
// (the main tutorial already cleared), pointed at with the head and the primary button.
struct ModesFlow : ::testing::Test {
    ModesFlow() {
        // Setting MODES_FLOW_LOG to whatever value turns the log echo on, as only its presence is
        // tested.
        Debug::setEcho(std::getenv("MODES_FLOW_LOG") != nullptr);
        // Stored before the logo is loaded, so the scenes that follow find it from their start.
        runtime.preferences().SetInt("TUTORIAL_CLEARED", 1);
        runtime.input().setBackend(&script);
        script.setActive(ControllerKind::Touchpad);
        runtime.scenes().LoadScene("Logo");
        // A constructor can't use ASSERT, so a failure here doesn't stop the test; that is why the
        // tests begin by asserting onTitle() again.
        EXPECT_TRUE(runUntil([&] { return onTitle(); }, 72 * 10)) << "the logo leads to the title";
        runtime.world().runFrames(5);
    }
    ~ModesFlow() override {
        // script is declared after runtime and so is destroyed first; detaching it here keeps the
        // runtime from holding a dead backend.
        runtime.input().setBackend(nullptr);
        Debug::setEcho(true);
    }
    bool onTitle() {
        return runtime.scenes().isLoaded("TitleScene") && world().find("ModesButton") != nullptr;
    }
    World& world() { return runtime.world(); }
    // Tests the condition before each frame and once more after the last, so one that already
    // holds costs no frame and one met by the final frame still counts. A limit of 72 * 5 is 360
    // frames, five seconds.
    bool runUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            world().runFrame();
        }
        return done();
    }
    // Points at the named object and presses on it with the controller in hand: a tracked remote aims
    // from the head and pulls its trigger, a gamepad presses A and the others their primary button
    // on what the head looks at.
    void press(const char* name, ControllerKind kind = ControllerKind::Touchpad) {
        // A failed ASSERT returns from this helper only; the calling test goes on to its next
        // check.
        ASSERT_TRUE(runUntil([&] { return world().find(name) != nullptr; }, 72 * 5)) << name;
        // The position is read once, so a target that is still moving could slip out from under
        // the aim; callers let panels settle first.
        const vec3 at = world().find(name)->transform()->position();
        VirtualButton button = kind == ControllerKind::Gamepad ? VirtualButton::A : VirtualButton::One;
        if (kind == ControllerKind::RightTrackedRemote || kind == ControllerKind::LeftTrackedRemote) {
            button = VirtualButton::PrimaryIndexTrigger;
            // Hand poses are given in tracking space, so eye and target are both brought into the
            // rig's space before the direction is taken. With no rig, the world positions serve as
            // they are.
            const Transform* rig = runtime.input().trackingSpace();
            const vec3 eye = Camera::main()->transform()->position();
            const vec3 from = rig ? rig->InverseTransformPoint(eye) : eye;
            const vec3 to = rig ? rig->InverseTransformPoint(at) : at;
            script.frame().setHandPose(kind == ControllerKind::RightTrackedRemote ? Hand::Right : Hand::Left,
                                       from, math::lookRotation(to - from));
        } else {
            Camera::main()->transform()->LookAt(at);
        }
        // The aim stands for two frames before the button goes down, and press and release get a
        // frame each; without a frame between them the world would never see the button held.
        world().runFrames(2);
        script.frame().press(button, kind);
        world().runFrame();
        script.frame().release(button, kind);
        world().runFrame();
    }
    void back(ControllerKind kind) {
        script.frame().press(VirtualButton::Back, kind);
        world().runFrame();
        script.frame().release(VirtualButton::Back, kind);
        world().runFrame();
    }
    void openModes() {
        press("ModesButton");
        ASSERT_TRUE(runUntil([&] { return runtime.scenes().isLoaded("ModeScene"); }, 72 * 5))
            << "the mode screen";
        world().runFrames(2);
    }
    void escape() {
        script.frame().pressKey(Key::Escape);
        world().runFrame();
        script.frame().releaseKey(Key::Escape);
        world().runFrame();
    }

    // The order matters: runtime's initializer takes the main registry from modes, so modes must
    // be constructed first and outlive it.
    ModeRegistries modes;
    Runtime runtime{headless(), modes.main()};
    ScriptedInput script;
};

// The mode screen, like every menu, answers whichever controller is in hand, and its back control as
// well as its Back button lead to the main title.
TEST_F(ModesFlow, TheModeScreenAnswersEveryControllerKind) {
    ASSERT_TRUE(onTitle());
    const std::size_t objects = world().objectCount();
    const struct {
        ControllerKind kind;
        const char* name;
    } controllers[] = {{ControllerKind::RightTrackedRemote, "right tracked remote"},
                       {ControllerKind::LeftTrackedRemote, "left tracked remote"},
                       {ControllerKind::Gamepad, "gamepad"},
                       {ControllerKind::Touch, "touch controllers"},
                       {ControllerKind::Touchpad, "headset touchpad"},
                       {ControllerKind::Remote, "remote"}};
    for (const auto& [kind, name] : controllers) {
        SCOPED_TRACE(name);
        // The kind is made active a frame ahead of its first press, so the switch and the press
        // don't fall together.
        script.frame().setActive(kind);
        world().runFrame();
        press("ModesButton", kind);
        ASSERT_TRUE(runUntil([&] { return runtime.scenes().isLoaded("ModeScene"); }, 72 * 5));
        world().runFor(1.0);
        back(kind);
        // Waits for both, the title present and the mode screen gone, since the next press needs
        // the title alone.
        ASSERT_TRUE(runUntil([&] { return onTitle() && !runtime.scenes().isLoaded("ModeScene"); }, 72 * 5))
            << "the back control";
        world().runFor(1.0);
        // The second trip goes one screen deeper, into the selector, and returns by its button
        // instead of the back control.
        press("ModesButton", kind);
        ASSERT_TRUE(runUntil([&] { return runtime.scenes().isLoaded("ModeScene"); }, 72 * 5));
        world().runFor(1.0);
        press("PrototypesButton", kind);
        ASSERT_TRUE(runUntil(
            [&] { return world().findObjectOfType<prototypes::PrototypeSelect>() != nullptr; }, 72 * 5))
            << "a mode chosen";
        world().runFor(1.0);
        press("BackButton", kind);
        ASSERT_TRUE(runUntil([&] { return onTitle(); }, 72 * 5)) << "the selector's Back button";
        world().runFor(1.0);
        // Compared after each controller's round, so a leftover is reported under the kind that
        // caused it.
        EXPECT_EQ(world().objectCount(), objects);
    }
}

TEST_F(ModesFlow, EachPrototypeModeFromTheTitleOpensPausesWhereTimedAndLeavesNothingBehind) {
    ASSERT_TRUE(onTitle());
    const std::size_t objects = world().objectCount();
    openModes();
    press("PrototypesButton");
    ASSERT_TRUE(
        runUntil([&] { return world().findObjectOfType<prototypes::PrototypeSelect>() != nullptr; }, 72 * 5));
    Ref<prototypes::PrototypeSelect> select(world().findObjectOfType<prototypes::PrototypeSelect>());
    world().runFor(1.0);  // the panel has come in
    // A second baseline, taken with the selector open: each mode has to return to this count, and
    // the title's count is checked at the end.
    const std::size_t onPanel = world().objectCount();
    // For these four the first escape pauses, and leaving takes LeaveModeButton; for the other
    // four one escape leaves at once.
    const std::set<std::string> clocked{"PuzzleD", "PuzzleE", "PuzzleF", "PuzzleG"};
    for (const char* scene : {"PuzzleB", "PuzzleC", "PuzzleD", "PuzzleE", "PuzzleF", "PuzzleG",
                              "PuzzleAnother", "PuzzleAnother2"}) {
        SCOPED_TRACE(scene);
        press(scene);  // the mode's button on the selector's panel, by gaze
        // The scene's name is also the name of its button, so one string both opens the mode and
        // checks it.
        ASSERT_EQ(select->openScene(), scene);
        world().runFor(2.0);
        escape();
        if (clocked.count(scene)) {
            ASSERT_TRUE(select->isPaused()) << "a mode on a clock pauses on back";
            // Frames keep running during the pause but must add nothing to the world's time, hence
            // the exact comparison after 30 of them; after resuming, 10 frames must move it on.
            const double at = world().time().time;
            world().runFrames(30);
            EXPECT_EQ(world().time().time, at);
            press("ResumeButton");
            EXPECT_FALSE(select->isPaused());
            world().runFrames(10);
            EXPECT_GT(world().time().time, at);
            // Pauses a second time, because the first pause was used up by resuming and leaving
            // has to be tried from a pause too.
            escape();
            ASSERT_TRUE(select->isPaused());
            press("LeaveModeButton");
        }
        EXPECT_FALSE(select->isPaused());
        EXPECT_TRUE(select->openScene().empty());
        world().runFor(1.0);  // the panel comes back
        EXPECT_EQ(world().objectCount(), onPanel) << "the mode left nothing behind";
    }
    ASSERT_TRUE(select);
    press("BackButton");  // the selector's own way back to the main title
    ASSERT_TRUE(runUntil([&] { return onTitle(); }, 72 * 5));
    world().runFrames(5);
    EXPECT_EQ(world().objectCount(), objects) << "back on the title as it was";
}

TEST_F(ModesFlow, AClassicGameFromTheTitleIsPausedResumedNamedRankedAndLeft) {
    ASSERT_TRUE(onTitle());
    const std::size_t objects = world().objectCount();

    // The first time the classic mode starts with its one-match tutorial; back leaves it.
    openModes();
    press("ClassicButton");
    const bool tutorial = runUntil([&] { return runtime.scenes().isLoaded("Tutorial"); }, 72 * 5);
    ASSERT_TRUE(tutorial);
    // The main flow has a Tutorial scene as well, but starts it together with MainCamera; the
    // absence of that scene tells the two apart.
    EXPECT_FALSE(runtime.scenes().isLoaded("MainCamera")) << "the main flow has handed over";
    world().runFrames(10);
    escape();
    ASSERT_TRUE(runUntil([&] { return onTitle(); }, 72 * 5));
    world().runFrames(5);
    EXPECT_EQ(world().objectCount(), objects);

    // This is the classic mode's own key, distinct from the TUTORIAL_CLEARED set by the fixture.
    // With it set, the same button is expected to lead to the GameStateMachine.
    runtime.preferences().SetInt("TUTORIAL_CLEAR", 1);
    openModes();
    press("ClassicButton");
    ASSERT_TRUE(
        runUntil([&] { return world().findObjectOfType<classic::GameStateMachine>() != nullptr; }, 72 * 5));
    Ref<classic::GameStateMachine> gsm(world().findObjectOfType<classic::GameStateMachine>());
    classic::ClassicAutoPlayer bot(3);
    runtime.input().setBackend(&bot);
    ASSERT_TRUE(runUntil([&] { return gsm->m_State() == STATE::GAME_STATE; }, 72 * 10));
    // Ten seconds of play by the bot give the pause a running game to stop; the state is checked
    // again in case the game ended meanwhile.
    world().runFor(10.0);
    ASSERT_EQ(gsm->m_State(), STATE::GAME_STATE);

    // One backend feeds the input at a time, so the script must be put back before escape or press
    // can have an effect.
    runtime.input().setBackend(&script);
    escape();
    ASSERT_EQ(gsm->m_State(), STATE::PAUSE_STATE);
    ASSERT_NE(world().find("ResumeButton"), nullptr);
    classic::PuzzleSystem* game = gsm->PuzzleGame.get();
    // Timer and score are noted once paused and later compared exactly, as a value left alone
    // needs no tolerance.
    const float left = game->GameTimer->m_Timer;
    const int score = game->Score();
    world().runFor(2.0);
    EXPECT_EQ(game->GameTimer->m_Timer, left) << "the paused game's time stands";
    press("ResumeButton");
    EXPECT_EQ(gsm->m_State(), STATE::GAME_STATE) << "resume continues the paused game";
    EXPECT_EQ(game->Score(), score);
    // press steps four frames once its target exists, yet the timer must still equal the noted
    // value: pointing at the button and resuming may not cost the player time.
    EXPECT_EQ(game->GameTimer->m_Timer, left);

    runtime.input().setBackend(&bot);
    // The limit is 300 seconds of frames, 21600 in all, so a bot that gets stuck fails the test
    // instead of hanging it.
    ASSERT_TRUE(runUntil([&] { return bot.finished(); }, 72 * 300))
        << "the bot plays, types its name, returns";
    ASSERT_TRUE(bot.result().has_value());
    // Read back from the stored preference, so this checks what was saved and not a table held by
    // the game.
    const auto table = decodeRecord<PuzzleRankingData>(runtime.preferences().GetString("RANKING_DATA"));
    ASSERT_TRUE(table);
    // A row counts only if score and name both match; exactly one means the result was saved, and
    // not saved twice.
    int named = 0;
    for (std::int32_t i = 0; i < table->Datas.size(); ++i)
        if (table->Datas[i].score == bot.result()->Score && table->Datas[i].name == bot.name()) ++named;
    EXPECT_EQ(named, 1) << "the game is in the table under the typed name";

    runtime.input().setBackend(&script);
    ASSERT_EQ(gsm->m_State(), STATE::MENU_STATE);
    press("ExitButton");
    ASSERT_TRUE(runUntil([&] { return onTitle(); }, 72 * 5))
        << "the classic title's button leads to the main title";
    world().runFrames(5);
    EXPECT_EQ(world().objectCount(), objects) << "nothing of the classic mode is left";
}

}  // namespace
}  // namespace ringshot
