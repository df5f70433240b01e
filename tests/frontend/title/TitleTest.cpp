/*
 * Exercises the title screen and the things shown or heard around it. The Title tests register
 * scenes by name, build the title either through the scene flow or directly with makeTitle, then
 * call its operations or play scripted input and read back the loaded scenes, the quit request or
 * the cursor. The later tests need no scene flow: they put the skin stand, the wind sound, the
 * ring and the logo into a bare world and compare them with templates, formulas or a second random
 * generator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "content/shop/BlockPrefabInstance.h"
#include "content/skins/BlockSkinRegistry.h"
#include "frontend/FlowHarness.h"
#include "frontend/flow/GameSceneLoader.h"
#include "frontend/title/PuzzleRTitle.h"
#include "frontend/title/TitleBlockMenu.h"
#include "frontend/title/TitleIdleMotion.h"
#include "frontend/title/TitleLogo.h"
#include "frontend/title/TitleRing.h"
#include "frontend/title/TitleSkin.h"
#include "frontend/title/TitleWindSound.h"
#include "game/board/PuzzleRBlock.h"
#include "game/loop/PuzzleR.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "menu/MenuButton.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot {
namespace {

using testing::FlowHarness;
using testing::witnessedScene;
using Lines = std::vector<std::string>;

const char* const kScreens[] = {"GameStage", "ResultScene", "Tutorial", "Settings", "InfoScene", "ShopScene"};

// The title screen as a scene would build it, with the ExitMenu it removes.
PuzzleRTitle* makeTitle() {
    // Waking is held back while the objects are put together, so that ExitMenu is already assigned
    // when the title wakes and removes it. Without the hold the title would wake inside
    // AddComponent, one line too early.
    WakeHold hold;
    World::current().openHold(hold);
    GameObject* object = GameObject::Create("TitleMenu");
    auto* title = object->AddComponent<PuzzleRTitle>();
    title->ExitMenu = GameObject::Create("ExitMenu", object->transform());
    World::current().closeHold(hold);
    World::current().release(hold);
    return title;
}

class Title : public ::testing::Test, public FlowHarness {
protected:
    Title() {
        registry.add("MainCamera", witnessedScene("MainCamera", 1));
        registry.add("Background", witnessedScene("Background", 1));
        registry.add("TitleScene", [](SceneBuildContext&) { makeTitle(); });
        for (const char* screen : kScreens) registry.add(screen, witnessedScene(screen));
        startScenes();
    }

    // Stores the cleared tutorial before the loader exists, then gives the flow a second to
    // settle. The navigation test relies on the title being the only foreground screen afterwards.
    void launchFlow() {
        prefs.SetInt("TUTORIAL_CLEARED", 1);
        loader = GameObject::Create("GameSceneLoader")->AddComponent<GameSceneLoader>();
        world.runFor(1.0);
    }
    PuzzleRTitle* title() const { return world.findObjectOfType<PuzzleRTitle>(); }
    // Leaves out the two scenes that stay loaded behind every screen, so a test can compare the
    // result with a single name.
    Lines screens() const {
        Lines found;
        for (const std::string& name : loadedScenes())
            if (name != "MainCamera" && name != "Background") found.push_back(name);
        return found;
    }

    // Stays null until launchFlow; tests that skip it run without a scene flow.
    GameSceneLoader* loader = nullptr;
};

TEST_F(Title, EachNavigationOperationGoesThroughTheSceneFlow) {
    struct Row {
        std::function<void(PuzzleRTitle&)> operation;
        const char* screen;
        std::function<void(GameSceneLoader&)> leave;  // how that screen returns to the title
    };
    const Row rows[] = {
        {&PuzzleRTitle::EnterGame, "GameStage", &GameSceneLoader::ExitGame},
        {&PuzzleRTitle::ShowRanking, "ResultScene", &GameSceneLoader::ReturnTitle},
        {&PuzzleRTitle::Tutorial, "Tutorial", &GameSceneLoader::TutorialEnd},
        {&PuzzleRTitle::Setting, "Settings", &GameSceneLoader::SettingClose},
        {&PuzzleRTitle::Information, "InfoScene", &GameSceneLoader::InfoClose},
        {&PuzzleRTitle::Shop, "ShopScene", &GameSceneLoader::ShopClose},
    };
    launchFlow();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.screen);
        // From the second row on, this also proves that the previous row's leave brought the title
        // back.
        ASSERT_EQ(screens(), (Lines{"TitleScene"}));
        // The title is looked up afresh in each row, because its scene is unloaded while another
        // screen is open and a pointer from an earlier row would be stale.
        PuzzleRTitle* screen = title();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->Loader.get(), loader);
        row.operation(*screen);
        world.runFor(1.0);
        EXPECT_EQ(screens(), (Lines{row.screen}));
        row.leave(*loader);
        world.runFor(1.0);
    }
}

TEST_F(Title, WithoutASceneFlowNavigationDoesNothingButCoinsAndQuitWork) {
    // The scene is loaded directly and no GameSceneLoader is created, so the title has nothing to
    // find and its Loader stays empty.
    scenes->LoadScene("TitleScene");
    PuzzleRTitle* screen = title();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->Loader);
    for (auto operation : {&PuzzleRTitle::EnterGame, &PuzzleRTitle::ShowRanking, &PuzzleRTitle::Tutorial,
                           &PuzzleRTitle::Setting, &PuzzleRTitle::Information, &PuzzleRTitle::Shop})
        (screen->*operation)();
    world.runFor(1.0);
    EXPECT_EQ(screens(), (Lines{"TitleScene"}));

    const int coins = BlockPrefabInstance::ShopData()._coinCount;
    screen->AddCoin();
    // The ten coins arrive in the shop data held in memory; the next check shows that no record
    // was written for them.
    EXPECT_EQ(BlockPrefabInstance::ShopData()._coinCount, coins + 10);
    EXPECT_TRUE(BlockPrefabInstance::savedRecords().empty()) << "the coins are not saved";

    screen->QuitGame();
    world.runFor(0.6);
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(Title, RemovesItsExitMenuWhenItWakes) {
    PuzzleRTitle* screen = makeTitle();
    world.runFrame();
    // ExitMenu turns false once its object is destroyed, so this and the search by name confirm
    // the removal from both sides.
    EXPECT_FALSE(screen->ExitMenu);
    EXPECT_EQ(world.find("ExitMenu"), nullptr);
}

TEST_F(Title, BackQuitsHalfASecondOfRealTimeLater) {
    PuzzleRTitle* screen = makeTitle();
    world.runFrame();
    world.setTimeScale(0.0f);  // a paused clock must not keep the application open
    script.setActive(ControllerKind::RightTrackedRemote);
    // Press and release are two scripted frames, and the two world frames below play both. The 35
    // frames that follow are therefore counted from the release.
    script.frame().press(VirtualButton::Back, ControllerKind::RightTrackedRemote);
    script.frame().release(VirtualButton::Back, ControllerKind::RightTrackedRemote);
    world.runFrames(2);
    ASSERT_NE(screen, nullptr);
    world.runFrames(35);  // 35 of the 36 frames of half a second
    EXPECT_FALSE(world.quitRequested());
    world.runFrame();
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(Title, ShowsTheCursorWhileEnabled) {
    // The tracker has to exist before the title is enabled for the first time. No frame runs
    // between the steps, so each check sees the effect of enabling or disabling at once.
    auto* tracker = GameObject::Create("tracker")->AddComponent<HandSetOriginTracker>();
    PuzzleRTitle* screen = makeTitle();
    EXPECT_TRUE(tracker->isCursorShow());
    screen->setEnabled(false);
    EXPECT_FALSE(tracker->isCursorShow());
    screen->setEnabled(true);
    EXPECT_TRUE(tracker->isCursorShow());
}

TEST_F(Title, ForwardsThePointerProtocolToItsButtons) {
    GameObject* head = GameObject::Create("head");
    head->setTag("MainCamera");
    head->AddComponent<Camera>();
    GameObject* object = GameObject::Create("button");
    object->setLayer(Layers::UI);
    // The head stays at the origin and the button lies 2.5 units along z from it, with a collider
    // on the UI layer for the pointer to hit.
    object->transform()->setPosition({0.0f, 0.0f, 2.5f});
    object->AddComponent<BoxCollider>()->size = vec3(0.6f, 0.3f, 0.1f);
    auto* button = object->AddComponent<MenuButton>();
    int fired = 0;
    button->m_Action.add([&] { ++fired; });
    makeTitle();
    script.setActive(ControllerKind::Gamepad);
    script.frame().press(VirtualButton::A, ControllerKind::Gamepad);
    script.frames(3);
    // Played to the end: the button is pointed at and A is held, and a press acts only on its release.
    world.runFrames(static_cast<int>(script.frameCount()));
    // Makes sure the press was really played; otherwise a count of zero would prove nothing.
    ASSERT_TRUE(script.finished());
    EXPECT_EQ(fired, 0);
    script.frame().release(VirtualButton::A, ControllerKind::Gamepad);
    // Several frames run after the release, so a button that fired again on each frame would be
    // caught by the count of exactly one.
    world.runFrames(5);
    EXPECT_EQ(fired, 1);
}

// --- the skin block --------------------------------------------------------------------------------------

class SkinStand : public ::testing::Test {
protected:
    SkinStand() { Debug::setEcho(false); }
    // Builds a new stand on each call and returns the block found beneath it, or null when the
    // stand stayed empty. No frame is run, so the block must appear as soon as TitleBlockMenu is
    // added.
    PuzzleRBlock* wake() {
        GameObject* stand = GameObject::Create("stand");
        stand->transform()->setLocalScale(vec3(0.3f));
        stand->AddComponent<TitleBlockMenu>();
        return stand->GetComponentInChildren<PuzzleRBlock>();
    }
    World world;
};

TEST_F(SkinStand, ShowsTheSelectedSkinAndHandsItToTheGame) {
    const std::vector<std::string> names = BlockSkinRegistry::standard().names();
    ASSERT_GE(names.size(), 2u);
    // Two skins are tried so that a stand which ignored the selection and showed a fixed skin
    // would fail.
    for (const std::string& name : {names[0], names[1]}) {
        SCOPED_TRACE(name);
        BlockPrefabInstance::ShopData()._selectedBlockName = name;
        PuzzleRBlock* block = wake();
        ASSERT_NE(block, nullptr);
        PuzzleRBlock* expected = TitleSkin::findTemplate(name);
        // The game receives the shared template itself, while the stand shows a separate block
        // with the same meshes.
        EXPECT_EQ(PuzzleR::m_BlockOrigin->get(), expected);
        EXPECT_EQ(block->m_BlockMeshes, expected->m_BlockMeshes) << "a copy of that skin's template";
        // The block sits unmoved and unscaled in the stand's own frame, so its size on screen
        // comes from the stand's 0.3 alone.
        EXPECT_EQ(block->transform()->localPosition(), vec3(0.0f));
        EXPECT_EQ(block->transform()->localScale(), vec3(1.0f));
    }
    EXPECT_NE(TitleSkin::findTemplate(names[0]), TitleSkin::findTemplate(names[1]));
    EXPECT_EQ(TitleSkin::findTemplate(names[0]), TitleSkin::findTemplate(names[0])) << "built once";
}

TEST_F(SkinStand, PaintsTheBlockInOneOfTheFourPlainColours) {
    using C = PuzzleRBlock::COLORTYPE;
    std::set<C> seen;
    // With even draws, the chance that 64 stands miss one of four colours is about 4 in 100
    // million. Comparing whole sets also rules out the remaining colours of the game.
    for (int i = 0; i < 64; ++i) seen.insert(wake()->Color());
    EXPECT_EQ(seen, (std::set<C>{C::RED, C::GREEN, C::BLUE, C::YELLOW}));
}

TEST_F(SkinStand, AnUnknownSkinLeavesTheStandEmptyAndTheGamesTemplateAlone) {
    // A known template is set first, so that leaving it alone can be told apart from clearing it.
    PuzzleRBlock* previous = TitleSkin::findTemplate("Cube");
    PuzzleR::m_BlockOrigin = previous;
    BlockPrefabInstance::ShopData()._selectedBlockName = "NoSuchSkin";
    EXPECT_EQ(wake(), nullptr);
    EXPECT_EQ(PuzzleR::m_BlockOrigin->get(), previous);
}

// --- the wind --------------------------------------------------------------------------------------------

TEST(WindSound, CirclesThePlayerOnAnEllipseWhileTheVolumeSwells) {
    World world;
    GameObject* object = GameObject::Create("wind");
    auto* source = object->AddComponent<AudioSource>();
    auto* wind = object->AddComponent<TitleWindSound>();
    ASSERT_EQ(wind->source.get(), source);
    const float dt = 1.0f / 72.0f;
    // These mirror the component's two timers. They advance after the comparison, so the first
    // frame is checked at time zero: position (0, 15, 45) and volume (0 + 1) * 0.4 + 0.2 = 0.6.
    float rotation = 0.0f, volume = 0.0f;
    // Twelve seconds cover four circles of 3 s and more than one volume swell of 10 s, so both
    // timers wrap during the run.
    for (int frame = 0; frame < 72 * 12; ++frame) {
        world.runFrame();
        const float a = rotation / 3.0f;
        const float twoPi = 2.0f * math::kPi;
        const vec3 at = object->transform()->localPosition();
        // A quarter of the way round, at 0.75 s, a is 0.25 and the position is (30, 15, 0): the
        // height runs through four waves in each circle.
        ASSERT_NEAR(at.x, std::sin(twoPi * a) * 30.0f, 1e-3f) << frame;
        ASSERT_NEAR(at.y, std::cos(4.0f * twoPi * a) * 15.0f, 1e-3f) << frame;
        ASSERT_NEAR(at.z, std::cos(twoPi * a) * 45.0f, 1e-3f) << frame;
        // The volume swings between 0.2 and 1.0, with its peak 2.5 s into each swell.
        ASSERT_NEAR(source->volume(), (std::sin(twoPi * volume / 10.0f) + 1.0f) * 0.4f + 0.2f, 1e-4f)
            << frame;
        rotation += dt;
        volume += dt;
        // Subtracting the period instead of resetting to zero keeps the remainder, without which
        // the mirror would drift from the component.
        if (volume >= 10.0f) volume -= 10.0f;
        if (rotation >= 3.0f) rotation -= 3.0f;
    }
    EXPECT_LT(wind->RotationTimer, 3.0f);
    EXPECT_LT(wind->VolumeTimer, 10.0f);
}

// The logo and the ring behind the title are a few static meshes that move by their transforms alone:
// the title's idle frames make nothing, and they take nothing from the game's random sequence (a seeded
// run's title must not shift the game's draws).
TEST(TitleBackdrop, IsAFewStaticMeshesThatMoveByTimeAloneAndLeaveTheGamesRandomSequence) {
    World world;
    Random::shared().InitState(7);
    // Seeded like the shared generator but used by nobody else. If both still give the same number
    // at the end, the backdrop drew nothing.
    Random untouched(7);
    GameObject* ring = TitleRing::create(nullptr, -1.6f, 1u);
    GameObject* logo = TitleLogo::create(nullptr, vec3(0.0f, 0.5f, 2.5f), 0.085f);
    for (GameObject* part : {ring, logo}) {
        SCOPED_TRACE(part->name());
        const std::vector<MeshRenderer*> drawn = part->GetComponentsInChildren<MeshRenderer>();
        ASSERT_FALSE(drawn.empty());
        EXPECT_LE(drawn.size(), 2u) << "one merged mesh per shading kind";
        for (MeshRenderer* renderer : drawn) EXPECT_GT(renderer->mesh()->triangleCount(), 100u);
    }
    // One frame passes before the count, so that objects made while starting up are not mistaken
    // for idle work.
    world.runFrame();
    const std::size_t objects = world.objectCount();
    const vec3 logoAt = logo->transform()->localPosition();
    world.runFor(2.0);
    EXPECT_EQ(world.objectCount(), objects) << "idle frames make nothing";
    const float turned = ring->GetComponent<TitleIdleMotion>()->turned();
    // Two seconds at three degrees make 6; the frame run earlier adds about 0.04, well inside the
    // tolerance.
    EXPECT_NEAR(turned, 3.0f * 2.0f, 0.2f) << "the ring turns three degrees a second";
    EXPECT_LT(glm::length(logo->transform()->localPosition() - logoAt), 0.085f) << "the logo only bobs";
    EXPECT_EQ(Random::shared().Range(0, 1 << 30), untouched.Range(0, 1 << 30));

    int columns = 0;
    const std::vector<TitleLogo::Cell> cells = TitleLogo::cells("RINGSHOT", &columns);
    // The seven gaps between eight letters take 7 columns, which leaves 31 for the letters
    // themselves.
    EXPECT_EQ(columns, 38) << "eight letters of three to five columns, one apart";
    std::set<int> letters;
    for (const TitleLogo::Cell& cell : cells) letters.insert(cell.letter);
    // No letter occurs twice in the word, so a letter without any cells would make this set
    // smaller.
    EXPECT_EQ(letters.size(), 8u);
}

}  // namespace
}  // namespace ringshot
