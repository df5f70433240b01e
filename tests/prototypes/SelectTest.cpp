#include <optional>
#include <set>
#include <string>
#include <vector>

#include "PrototypeFixture.h"
#include "app/PrototypeScenes.h"
#include "menu/NamedControls.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "prototypes/select/PrototypeModeText.h"
#include "prototypes/select/PrototypeSelect.h"

namespace ringshot::prototypes::test {
namespace {

const std::vector<std::string> kModeScenes{"PuzzleB", "PuzzleC", "PuzzleD",       "PuzzleE",
                                           "PuzzleF", "PuzzleG", "PuzzleAnother", "PuzzleAnother2"};

struct SelectWorld : PrototypeWorld {
    SelectWorld() {
        registerPrototypeScenes(registry);
        scenes.emplace(world, registry);
    }
    PrototypeSelect* openSelector() {
        EXPECT_TRUE(scenes->LoadScene("PrototypeSelect", LoadSceneMode::Additive).IsValid());
        world.runFrame();
        return world.findObjectOfType<PrototypeSelect>();
    }
    // Points the head at the mode's button and presses and releases the primary button.
    void choose(const std::string& scene) {
        GameObject* button = world.find(scene);
        ASSERT_NE(button, nullptr) << scene;
        lookAt(button->transform()->position());
        world.runFrame();
        script.frame().press(VirtualButton::One, ControllerKind::Remote);
        world.runFrame();
        script.frame().release(VirtualButton::One, ControllerKind::Remote);
        world.runFrame();
    }
    // The Escape key, or the controller's back button.
    void back(bool button = false) {
        if (button)
            script.frame().press(VirtualButton::Back, ControllerKind::Remote);
        else
            script.frame().pressKey(Key::Escape);
        world.runFrame();
        if (button)
            script.frame().release(VirtualButton::Back, ControllerKind::Remote);
        else
            script.frame().releaseKey(Key::Escape);
        world.runFrame();
    }
    std::vector<std::string> loaded() const {
        std::vector<std::string> names;
        for (int i = 0; i < scenes->sceneCount(); ++i) names.push_back(scenes->GetSceneAt(i).name());
        return names;
    }

    SceneRegistry registry;
    std::optional<SceneManager> scenes;
};

// Modes on a clock (D's ring regrows, E and F run on time, G shoots by itself) pause on back: the
// game clock stands, and with it their timers and waits, until back again resumes; the pause panel's
// Leave closes them. The modes without a clock close on back.
TEST_F(SelectWorld, EveryModeOpensPausesWhereItHasAClockAndLeavesNothingBehind) {
    const std::set<std::string> clocked{"PuzzleD", "PuzzleE", "PuzzleF", "PuzzleG"};
    PrototypeSelect* select = openSelector();
    ASSERT_NE(select, nullptr);
    for (const std::string& scene : kModeScenes)
        EXPECT_NE(world.find(scene), nullptr) << "a button for " << scene;
    const std::size_t objects = world.objectCount();

    bool backButton = false;
    for (const std::string& scene : kModeScenes) {
        SCOPED_TRACE(scene);
        backButton = !backButton;
        choose(scene);
        EXPECT_EQ(select->openScene(), scene);
        EXPECT_EQ(loaded(), (std::vector<std::string>{"PrototypeSelect", scene}));
        EXPECT_FALSE(select->Menu->activeSelf()) << "the panel is out of the way";
        world.runFor(2.0);  // the mode runs: its first game or board is under way
        EXPECT_EQ(loaded().size(), 2u);

        back(backButton);
        if (clocked.count(scene)) {
            ASSERT_TRUE(select->isPaused());
            EXPECT_NE(world.find("PrototypePause"), nullptr);
            const double paused = world.time().time;
            world.runFrames(72);
            EXPECT_EQ(world.time().time, paused) << "the clock stands while paused";
            back(!backButton);
            EXPECT_FALSE(select->isPaused()) << "back again resumes";
            EXPECT_EQ(world.find("PrototypePause"), nullptr);
            world.runFrames(10);
            EXPECT_GT(world.time().time, paused);
            back(backButton);
            ASSERT_TRUE(select->isPaused());
            choose("LeaveModeButton");
            EXPECT_FALSE(select->isPaused());
            EXPECT_EQ(Time::timeScale(), 1.0f) << "the clock runs again once the mode is left";
        }
        EXPECT_TRUE(select->openScene().empty());
        EXPECT_EQ(loaded(), (std::vector<std::string>{"PrototypeSelect"}));
        EXPECT_TRUE(select->Menu->activeSelf());
        world.runFor(0.3);  // a closed pause panel's image eases out first
        EXPECT_EQ(world.objectCount(), objects) << "the mode left nothing behind";
    }
}

// Without a scene flow (the selector run on its own) back on the panel has nowhere to go.
TEST_F(SelectWorld, APressWhileAModeIsOpenOpensNothingElseAndBackOnThePanelStays) {
    PrototypeSelect* select = openSelector();
    ASSERT_NE(select, nullptr);
    back();
    EXPECT_EQ(loaded(), (std::vector<std::string>{"PrototypeSelect"}));
    EXPECT_TRUE(select->Menu->activeSelf());

    const vec3 buttonF = world.find("PuzzleF")->transform()->position();
    choose("PuzzleE");
    ASSERT_EQ(select->openScene(), "PuzzleE");
    // Where the F button was, the panel is gone: the press goes to the mode only.
    lookAt(buttonF);
    script.frame().press(VirtualButton::One, ControllerKind::Remote);
    world.runFrame();
    script.frame().release(VirtualButton::One, ControllerKind::Remote);
    world.runFrame();
    EXPECT_EQ(loaded(), (std::vector<std::string>{"PrototypeSelect", "PuzzleE"}));
    select->Open("PuzzleG");
    EXPECT_EQ(select->openScene(), "PuzzleE") << "one mode at a time";
}

// A player reads what each mode is called and how it plays; the scene names are the buttons' object
// names only, never a text on the selector. Every mode has its own name, and a Back button is there.
TEST_F(SelectWorld, TheSelectorShowsEachModesNameAndDescriptionNotItsSceneName) {
    ASSERT_NE(openSelector(), nullptr);
    std::set<std::string> names;
    for (PrototypeSceneBuilder::Mode mode : PrototypeSceneBuilder::kModes) {
        const std::string scene(PrototypeSceneBuilder::sceneName(mode));
        SCOPED_TRACE(scene);
        GameObject* button = world.find(scene);
        ASSERT_NE(button, nullptr);
        std::vector<std::string> texts;
        for (TextMesh* text : button->GetComponentsInChildren<TextMesh>()) texts.push_back(text->text());
        const std::string name(PrototypeModeText::name(mode)),
            description(PrototypeModeText::description(mode));
        EXPECT_FALSE(name.empty());
        EXPECT_FALSE(description.empty());
        EXPECT_EQ(texts, (std::vector<std::string>{name, description}));
        names.insert(name);
    }
    EXPECT_EQ(names.size(), kModeScenes.size()) << "two modes share a name";
    for (TextMesh* text : world.findObjectsOfType<TextMesh>())
        for (const std::string& scene : kModeScenes)
            EXPECT_EQ(text->text().find(scene), std::string::npos) << text->text();
    GameObject* back = world.find("BackButton");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->activeInHierarchy());
}

namespace named = ::ringshot::test;

// The selector's hint read from the scene, for every kind of controller: the control it names for
// playing opens the mode pointed at, and the one it names for a mode's back leaves that mode again.
class PromptedSelector : public named::HeldBy<SelectWorld> {
protected:
    // The remote (the desktop's mouse is one) points from the eye; the other controllers point with the head.
    void pointAt(const vec3& point) {
        if (GetParam().kind == ControllerKind::RightTrackedRemote) {
            const quat aim = math::lookRotation(point, math::kUp);
            input.raw().setHandPose(Hand::Right, vec3(0.0f), aim);
            if (GetParam().desktop) input.raw().setViewRay(vec3(0.0f), aim * math::kForward);
        } else {
            lookAt(point);
        }
        world.runFrame();
    }
};

TEST_P(PromptedSelector, TheHintsControlsOpenAModeAndLeaveIt) {
    PrototypeSelect* select = openSelector();
    ASSERT_NE(select, nullptr);
    const GameObject* hintObject = world.find("Hint");
    ASSERT_NE(hintObject, nullptr);
    const std::string hint = hintObject->GetComponent<TextMesh>()->text();
    const std::vector<named::Control> controls = named::controlsOf(GetParam());
    const named::Control* play =
        named::namedControl(controls, named::midSentence(named::between("^" + hint, "^", " to play one")));
    const named::Control* back =
        named::namedControl(controls, named::between(hint, "in a mode, ", " to pause"));
    ASSERT_TRUE(play && back) << hint;

    pointAt(world.find("PuzzleB")->transform()->position());
    press(*play);
    EXPECT_EQ(select->openScene(), "PuzzleB") << "'" << play->words << "' did not open the mode";
    world.runFor(1.0);
    press(*back);
    EXPECT_TRUE(select->openScene().empty()) << "'" << back->words << "' did not leave the mode";
}

INSTANTIATE_TEST_SUITE_P(Holdings, PromptedSelector, ::testing::ValuesIn(named::kHoldings),
                         named::holdingName);

}  // namespace
}  // namespace ringshot::prototypes::test
