/*
 * Runs the two logo scenes in simulated worlds at 72 frames per second and checks when they hand
 * over and to which scene. The target scenes are built by timedScene, whose WakeClock notes the
 * time and its scene's name in static members when it wakes; the tests run the world for a fixed
 * time and then read them. These statics are shared by every world in the process, so they have to
 * be cleared before a logo scene is loaded, or an earlier wake would be taken for the new one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frontend/FlowHarness.h"
#include "frontend/flow/LogoScene.h"
#include "frontend/flow/SimpleLogoScene.h"
#include "platform/render/Image.h"

namespace ringshot {
namespace {

using testing::FlowHarness;

// Notes the game time at which its scene woke.
class WakeClock : public Component {
public:
    static inline std::optional<double> wokeAt;
    std::string scene;
    static inline std::string wokeScene;
    void Awake() override {
        wokeAt = Time::time();
        wokeScene = scene;
    }
};

// The object itself counts as the first piece, so the loop starts at 1: 200 pieces queue 199 empty
// deferred steps, which do nothing but make the load longer.
SceneBuilder timedScene(std::string name, int pieces) {
    return [name, pieces](SceneBuildContext& context) {
        GameObject::Create(name)->AddComponent<WakeClock>()->scene = name;
        for (int i = 1; i < pieces; ++i) context.defer([](SceneBuildContext&) {});
    };
}

class Logo : public ::testing::Test, public FlowHarness {
protected:
    Logo() {
        WakeClock::wokeAt.reset();
        WakeClock::wokeScene.clear();
        startScenes();
    }
};

TEST_F(Logo, SimpleLogoShowsForAtLeastOneSecondAndUntilTheNextSceneIsReady) {
    struct Case {
        int pieces;  // two per frame at the default loading priority
        double earliest, latest;
    };
    // One piece is ready almost at once, so the one-second minimum decides. 200 pieces at two per
    // frame need 100 frames, 100 / 72 = 1.39 s, so there the load decides. The upper bounds leave
    // two and three frames for the switch itself.
    for (const Case& c : {Case{1, 1.0, 1.0 + 2.0 / 72}, Case{200, 100.0 / 72, 103.0 / 72}}) {
        SCOPED_TRACE(c.pieces);
        FlowHarness run;
        run.registry.add("Next", timedScene("Next", c.pieces));
        run.registry.add("Logo", [](SceneBuildContext&) {
            GameObject::Create("logo")->AddComponent<SimpleLogoScene>()->scene = "Next";
        });
        run.startScenes();
        // A new harness does not clear the statics, so the previous case's wake is dropped by
        // hand.
        WakeClock::wokeAt.reset();
        run.scenes->LoadScene("Logo");
        run.world.runFor(3.0);
        ASSERT_TRUE(WakeClock::wokeAt.has_value());
        EXPECT_GE(*WakeClock::wokeAt, c.earliest - 1e-6);
        EXPECT_LE(*WakeClock::wokeAt, c.latest + 1e-6);
        EXPECT_EQ(run.loadedScenes(), (std::vector<std::string>{"Next"}))
            << "the next scene replaces the logo";
    }
}

TEST_F(Logo, SimpleLogoWithAnUnknownSceneStaysUp) {
    registry.add("Logo", [](SceneBuildContext&) {
        GameObject::Create("logo")->AddComponent<SimpleLogoScene>()->scene = "Nowhere";
    });
    scenes->LoadScene("Logo");
    // Two seconds is well past the one-second minimum, so a switch would have shown by now.
    world.runFor(2.0);
    EXPECT_EQ(loadedScenes(), (std::vector<std::string>{"Logo"}));
}

TEST_F(Logo, ClassicLogoChoosesByTheClassicTutorialFlagAlone) {
    struct Case {
        const char* key;
        int value;
        const char* target;
    };
    const Case cases[] = {
        {nullptr, 0, "Tutorial"},
        {"TUTORIAL_CLEAR", 1, "VRPuzzleScene"},
        {"TUTORIAL_CLEAR", 2, "Tutorial"},  // exactly 1, unlike the main flow's flag
        {"TUTORIAL_CLEARED", 1, "Tutorial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target + std::string(" ") + std::to_string(c.value));
        FlowHarness run;
        run.registry.add("Tutorial", timedScene("Tutorial", 1));
        run.registry.add("VRPuzzleScene", timedScene("VRPuzzleScene", 1));
        run.registry.add("Logo",
                         [](SceneBuildContext&) { GameObject::Create("logo")->AddComponent<LogoScene>(); });
        run.startScenes();
        // A null key stores nothing, which covers a player without any saved flag.
        if (c.key) run.prefs.SetInt(c.key, c.value);
        WakeClock::wokeScene.clear();
        run.scenes->LoadScene("Logo");
        run.world.runFor(1.5);
        EXPECT_EQ(WakeClock::wokeScene, c.target);
    }
}

TEST_F(Logo, ClassicLogoFillsItsBarAndSwitchesAfterRealTimeEvenWhenPaused) {
    registry.add("Tutorial", timedScene("Tutorial", 1));
    // The builder runs only when the scene loads, so it hands its objects out through these
    // references.
    Ref<Image> bar;
    Ref<GameObject> track;
    registry.add("Logo", [&](SceneBuildContext&) {
        GameObject* object = GameObject::Create("logo");
        auto* logo = object->AddComponent<LogoScene>();
        logo->WaitTime = 0.5f;
        GameObject* trackObject = GameObject::Create("track", object->transform());
        // The track starts hidden, so finding it active later shows that the logo switched it on.
        trackObject->SetActive(false);
        logo->LoadingTrack = trackObject;
        bar = trackObject->AddComponent<Image>();
        bar->setFillAmount(0.0f);
        logo->LoadingBar = bar;
        track = trackObject;
    });
    scenes->LoadScene("Logo");
    // With the time scale at zero, game time stands still and only a wait counted in real time can
    // end.
    world.setTimeScale(0.0f);
    world.runFrames(5);
    ASSERT_TRUE(track);
    EXPECT_TRUE(track->activeSelf());
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.9f) << "a held load stays at 0.9";
    EXPECT_EQ(WakeClock::wokeScene, "");
    world.runFrames(36);  // half a second of real time at 72 frames per second
    EXPECT_EQ(WakeClock::wokeScene, "Tutorial");
}

}  // namespace
}  // namespace ringshot
