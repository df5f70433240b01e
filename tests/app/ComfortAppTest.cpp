// The comfort choices as the app's front ends use them: the built-in player's games with and without
// the record, and the desktop's mouse as a remote in the chosen hand.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/AutoplayCommand.h"
#include "frontend/settings/ComfortDataApply.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "game/scenes/GameScenes.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/window/SdlInputBackend.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

std::filesystem::path freshFolder(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("ringshot-comfort-app-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    return folder;
}

// No rule depends on a comfort choice: the built-in player's games for a seed come out the same
// without the record, with it at its defaults, and with every choice changed.
TEST(ComfortAutoplay, TheMainModeLinesForASeedAreTheSameWithAndWithoutTheRecord) {
    Debug::setEcho(false);
    ComfortData changed;
    changed.palette = PaletteKind::HighContrast;
    changed.symbols = changed.leftHanded = changed.seated = changed.reducedEffects = changed.monoAudio = true;
    changed.textScale = 1.5f;
    struct Case {
        const char* name;
        const char* record;  // null: none stored
    };
    const std::string defaults = ComfortData{}.toJson(), everything = changed.toJson();
    const Case cases[] = {
        {"absent", nullptr}, {"defaults", defaults.c_str()}, {"changed", everything.c_str()}};
    std::string first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = freshFolder(c.name);
        if (c.record) {
            PreferenceStore store(folder);
            store.SetString("COMFORT_DATA", c.record);
            ASSERT_TRUE(store.Save());
        }
        AutoplayOptions options;
        options.seed = 11;
        options.games = 2;
        options.dataDir = folder.string();
        std::ostringstream lines;
        options.beforeEnd = [&] {
            EXPECT_EQ(ComfortDataApply::Data, c.record ? *ComfortData::fromJson(c.record) : ComfortData{})
                << "the run applied the stored choices";
        };
        const std::vector<AutoplayResult> results = runAutoplay(options, lines);
        ASSERT_EQ(results.size(), 2u);
        EXPECT_GT(results[0].shots, 0);
        if (first.empty())
            first = lines.str();
        else
            EXPECT_EQ(lines.str(), first);
        std::filesystem::remove_all(folder);
    }
    ComfortDataApply::Data = ComfortData{};
    ComfortDataApply::ApplyData();
}

SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = 1;
    return e;
}

// The game's camera rig and pointer with the desktop backend as the app wires them.
class DesktopPointer : public ::testing::Test {
protected:
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 900;

    DesktopPointer() : previous(TestWorld::install(world, &input)) {
        input.setBackend(&backend);
        input.attach(world);
        registerGameScenes(registry);
        scenes = std::make_unique<SceneManager>(world, registry);
        scenes->LoadScene("MainCamera", LoadSceneMode::Additive);
        backend.setViewportSize(kWidth, kHeight);
        Camera::main()->setAspect(static_cast<float>(kWidth) / kHeight);
    }
    ~DesktopPointer() override {
        scenes.reset();
        input.detach();
        TestWorld::install(world, previous);
    }

    // Where the camera's ray through a window point meets the ring (radius 6 around the player).
    static vec3 ringPointUnder(int x, int y) {
        const Camera* camera = Camera::main();
        const vec3 origin = camera->transform()->position();
        const vec3 through =
            camera->ViewportToWorldPoint({(x + 0.5f) / kWidth, 1.0f - (y + 0.5f) / kHeight, 1.0f});
        const vec3 d = math::normalize(through - origin);
        const float t = 6.0f / std::sqrt(d.x * d.x + d.z * d.z);
        return origin + d * t;
    }

    World world;
    InputState input;
    InputState* previous;
    SdlInputBackend backend;
    SceneRegistry registry;
    std::unique_ptr<SceneManager> scenes;
};

// Left-handed, the mouse is a left tracked remote. The pointer ray of the game starts at the eye and
// passes through the mouse, whichever hand holds it; the remote is drawn in the chosen hand (beside and
// below the eye, on its side), whose laser shows and crosses the ring under the mouse, and the other
// hand's does not. Right-handed it is the other way round.
TEST_F(DesktopPointer, TheRayPassesThroughTheMouseAndTheChosenHandIsDrawnAimingThere) {
    struct Case {
        bool left;
        ControllerKind kind;
        vec3 hand;
    };
    const Case cases[] = {
        {true, ControllerKind::LeftTrackedRemote, vec3(-0.25f, -0.35f, 0.3f)},
        {false, ControllerKind::RightTrackedRemote, vec3(0.25f, -0.35f, 0.3f)},
        {true, ControllerKind::LeftTrackedRemote, vec3(-0.25f, -0.35f, 0.3f)},
    };
    HandSetOriginTracker* tracker = HandSetOriginTracker::instance();
    ASSERT_NE(tracker, nullptr);
    tracker->setIsCursorShow(true);
    const auto offRay = [](const Transform* node, const vec3& point) {
        const vec3 to = point - node->position();
        return math::magnitude(to - node->forward() * math::dot(to, node->forward()));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left ? "left-handed" : "right-handed");
        backend.setLeftHanded(c.left);
        backend.handleEvent(motion(1200, 300));
        world.runFrames(2);
        EXPECT_EQ(input.activeController(), c.kind);
        const Transform* ray = tracker->transform();
        const vec3 eye = Camera::main()->transform()->position();
        EXPECT_LT(math::distance(ray->position(), eye), 1e-4f) << "the ray starts at the eye";
        const vec3 aimed = ringPointUnder(1200, 300);
        EXPECT_LT(offRay(ray, aimed), 0.01f) << "the ray crosses the ring under the mouse";
        const Transform* drawn = input.drawnAnchor(c.left ? Hand::Left : Hand::Right);
        ASSERT_NE(drawn, nullptr);
        EXPECT_LT(math::distance(drawn->position(), c.hand), 1e-4f);
        EXPECT_LT(offRay(drawn, aimed), 0.01f) << "the drawn hand aims where the ray meets the ring";
        const GameObject* laser = (c.left ? tracker->LHandCursor : tracker->RHandCursor).get();
        EXPECT_LT(math::distance(laser->transform()->position(), c.hand), 1e-4f)
            << "the laser leaves the hand";
        EXPECT_EQ(tracker->LHandCursor->activeSelf(), c.left);
        EXPECT_EQ(tracker->RHandCursor->activeSelf(), !c.left);
    }
}

}  // namespace
}  // namespace ringshot
