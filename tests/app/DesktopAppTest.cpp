/*
 * Checks three parts of the desktop app without opening a window: parsing of command-line
 * arguments, the choice of scenes to load at start, and the overlay menu with its Resume and Quit
 * items. Most tests walk a table of cases, so a new case is usually one more row. The overlay is
 * driven by SDL events built in memory and passed straight to its handler, which answers each with
 * a choice or None.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/DesktopApp.h"
#include "app/SystemOverlay.h"
#include "platform/engine/World.h"
#include "platform/render/Text.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot {
namespace {

TEST(DesktopArguments, ValidRunsAndTheReasonForInvalidOnes) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // null: valid
    };
    // Error texts are compared whole, so rewording a message means changing its row. A missing
    // value and an empty one are told apart: "--scene" alone needs a value, while "--scene" with
    // "" needs a scene name. The size rows cover a missing height, a width below 1 and a width
    // above 8192.
    const Case cases[] = {
        {{}, nullptr},
        {{"--scene", "GameStage", "--size", "800x600", "--fullscreen", "--mute", "--seed", "9", "--frames",
          "5", "--trace-state", "--data-dir", "/tmp/x"},
         nullptr},
        {{"--scene"}, "--scene needs a value"},
        {{"--scene", ""}, "--scene needs a scene name"},
        {{"--size", "800"}, "--size takes WIDTHxHEIGHT (1 to 8192), not '800'"},
        {{"--size", "0x600"}, "--size takes WIDTHxHEIGHT (1 to 8192), not '0x600'"},
        {{"--size", "9000x600"}, "--size takes WIDTHxHEIGHT (1 to 8192), not '9000x600'"},
        {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295, not '-1'"},
        {{"--frames", "0"}, "--frames takes a whole number of at least 1, not '0'"},
        {{"--leaderboard"}, "--leaderboard needs a value"},
        {{"--leaderboard", ""}, "--leaderboard needs the server's URL"},
        {{"--bogus"}, "unknown option '--bogus' (see --help)"},
        {{"GameStage"}, "unknown option 'GameStage' (see --help)"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so a message left by one case cannot satisfy the next.
        std::string error;
        const std::optional<DesktopOptions> options = parseDesktopArguments(c.args, &error);
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.front());
        if (!c.error) {
            EXPECT_TRUE(options.has_value()) << error;
        } else {
            EXPECT_FALSE(options.has_value());
            EXPECT_EQ(error, c.error);
        }
    }
    const auto full = parseDesktopArguments({"--scene", "GameStage", "--size", "800x600", "--seed", "9",
                                             "--frames", "5", "--leaderboard", "https://scores.example:8443"},
                                            nullptr);
    // Stops here on failure, because the lines below dereference the optional.
    ASSERT_TRUE(full);
    EXPECT_EQ(full->scene, "GameStage");
    EXPECT_EQ(full->width, 800);
    EXPECT_EQ(full->height, 600);
    EXPECT_EQ(full->seed, 9u);
    EXPECT_EQ(full->frames, 5);
    EXPECT_EQ(full->leaderboardUrl, "https://scores.example:8443");
    EXPECT_TRUE(full->vsync && full->capped) << "frames are paced unless asked otherwise";
    const auto noSync = parseDesktopArguments({"--no-vsync"}, nullptr);
    ASSERT_TRUE(noSync);
    EXPECT_FALSE(noSync->vsync);
    EXPECT_TRUE(noSync->capped) << "--no-vsync keeps the cap";
    const auto unpaced = parseDesktopArguments({"--no-vsync", "--uncapped"}, nullptr);
    ASSERT_TRUE(unpaced);
    // Both flags must be off for this to pass: if either stayed true, the whole expression would
    // be true.
    EXPECT_FALSE(unpaced->vsync || unpaced->capped);
    const auto selector = parseDesktopArguments({"--prototypes", "--mute"}, nullptr);
    ASSERT_TRUE(selector);
    // The option is a shorthand that fills in the scene name; no "--scene" is given.
    EXPECT_EQ(selector->scene, "PrototypeSelect");
}

TEST(DesktopStartScenes, TheGameOrOneSceneWithTheCameraRigItNeeds) {
    SceneRegistry desktop;
    registerDesktopScenes(desktop);
    // The builders are empty because only the registered names matter here. The next registry
    // starts as a copy, so it holds RenderDemo as well as the game's scenes, while this one keeps
    // RenderDemo alone.
    SceneRegistry demoOnly;
    demoOnly.add("RenderDemo", [](SceneBuildContext&) {});
    SceneRegistry gameOnly = demoOnly;
    gameOnly.add("MainCamera", [](SceneBuildContext&) {});
    gameOnly.add("GameStage", [](SceneBuildContext&) {});
    struct Case {
        const SceneRegistry* registry;
        std::string requested;
        std::vector<std::string> expected;
    };
    // With no scene requested, the rows fix an order of preference: Logo if registered, then the
    // game stage, then RenderDemo. The second row shows the game winning although RenderDemo is
    // registered too. A named scene gets MainCamera in front of it, except RenderDemo and
    // MainCamera itself, which load alone.
    const Case cases[] = {
        {&desktop, "", {"Logo"}},
        {&gameOnly, "", {"MainCamera", "GameStage"}},
        {&desktop, "TitleScene", {"MainCamera", "TitleScene"}},
        {&desktop, "GameStage", {"MainCamera", "GameStage"}},
        {&desktop, "PuzzleG", {"MainCamera", "PuzzleG"}},
        {&desktop, "PrototypeSelect", {"MainCamera", "PrototypeSelect"}},
        {&desktop, "MainCamera", {"MainCamera"}},
        {&desktop, "RenderDemo", {"RenderDemo"}},
        {&demoOnly, "", {"RenderDemo"}},
        {&desktop, "NoSuchScene", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        std::string error;
        EXPECT_EQ(desktopStartScenes(*c.registry, c.requested, &error), c.expected);
        // An empty list stands for failure. The expected message names NoSuchScene outright, so
        // another failing row would need its own text here.
        if (c.expected.empty()) {
            EXPECT_NE(error.find("unknown scene 'NoSuchScene'"), std::string::npos) << error;
        }
    }
}

// Only the type and scancode are filled in; the rest stays zero, including the keycode and the
// repeat count.
SDL_Event key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the coordinates must go into the member that matches the type:
    // motion for moves, button for presses and releases.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// The middle of the view is at y = 300, so Resume is aimed at 5 units below it and Quit at 65
// below.
constexpr int kW = 800, kH = 600;
// Centres of the two items in an 800 x 600 view (canvas units are pixels at this size; y down).
constexpr int kResumeY = 305, kQuitY = 365;

using Choice = SystemOverlay::Choice;

TEST(SystemOverlay, ItemsUnderThePointer) {
    EXPECT_EQ(SystemOverlay::itemAt(400, kResumeY, kW, kH), SystemOverlay::kResume);
    EXPECT_EQ(SystemOverlay::itemAt(400, kQuitY, kW, kH), SystemOverlay::kQuit);
    // A point that misses the items gives -1, whether it lies above them or, as in the next check,
    // level with Quit but too far left.
    EXPECT_EQ(SystemOverlay::itemAt(400, 100, kW, kH), -1);
    EXPECT_EQ(SystemOverlay::itemAt(100, kQuitY, kW, kH), -1);
    // A wider window keeps the panel in the middle at the same height.
    EXPECT_EQ(SystemOverlay::itemAt(800, kQuitY, 1600, kH), SystemOverlay::kQuit);
}

TEST(SystemOverlay, ChoicesByPointerKeysAndTheirOrder) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        Choice expected;
    };
    // Enter alone gives Resume and Down then Space gives Quit, so the selection starts on Resume.
    // The middle click is sent at 0, 0 to show that it takes the hovered item, not the one under
    // its own coordinates. Escape resumes even after Down has moved the selection to Quit.
    const Case cases[] = {
        {"click on Quit",
         {mouse(SDL_MOUSEBUTTONDOWN, 400, kQuitY), mouse(SDL_MOUSEBUTTONUP, 400, kQuitY)},
         Choice::Quit},
        {"click on Resume",
         {mouse(SDL_MOUSEBUTTONDOWN, 400, kResumeY), mouse(SDL_MOUSEBUTTONUP, 400, kResumeY)},
         Choice::Resume},
        {"press on Quit, release on Resume",
         {mouse(SDL_MOUSEBUTTONDOWN, 400, kQuitY), mouse(SDL_MOUSEBUTTONUP, 400, kResumeY)},
         Choice::None},
        {"click beside the panel",
         {mouse(SDL_MOUSEBUTTONDOWN, 50, 50), mouse(SDL_MOUSEBUTTONUP, 50, 50)},
         Choice::None},
        {"Down then Space",
         {key(SDL_SCANCODE_DOWN, true), key(SDL_SCANCODE_SPACE, true), key(SDL_SCANCODE_SPACE, false)},
         Choice::Quit},
        {"Enter", {key(SDL_SCANCODE_RETURN, true), key(SDL_SCANCODE_RETURN, false)}, Choice::Resume},
        {"hover Quit, middle click",
         {mouse(SDL_MOUSEMOTION, 400, kQuitY), mouse(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_MIDDLE),
          mouse(SDL_MOUSEBUTTONUP, 0, 0, SDL_BUTTON_MIDDLE)},
         Choice::Quit},
        {"Escape pressed and released",
         {key(SDL_SCANCODE_DOWN, true), key(SDL_SCANCODE_ESCAPE, true), key(SDL_SCANCODE_ESCAPE, false)},
         Choice::Resume},
        // The long press that opened the menu ends after it opened: that release is not a choice.
        {"only the release of Escape", {key(SDL_SCANCODE_ESCAPE, false)}, Choice::None},
        {"only the release of Space",
         {key(SDL_SCANCODE_DOWN, true), key(SDL_SCANCODE_SPACE, false)},
         Choice::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new overlay for each row, so no selection or half-finished press carries over.
        SystemOverlay overlay;
        overlay.open(SystemOverlay::Kind::QuitDialog);
        Choice choice = Choice::None;
        for (const SDL_Event& e : c.events) {
            choice = overlay.handleEvent(e, kW, kH);
            // Stops at the first choice, since a later event answered with None would overwrite
            // it.
            if (choice != Choice::None) break;
        }
        EXPECT_EQ(choice, c.expected);
    }
}

TEST(SystemOverlay, ShowsItsPanelInTheWorldWhileOpen) {
    // Declared before the overlay, so it is destroyed after it.
    World world;
    SystemOverlay overlay;
    overlay.open(SystemOverlay::Kind::QuitDialog);
    ASSERT_NE(overlay.root(), nullptr);
    std::vector<std::string> texts;
    for (Text* text : world.findObjectsOfType<Text>()) texts.push_back(text->text());
    EXPECT_EQ(texts, (std::vector<std::string>{"Quit Ringshot?", "Resume", "Quit"}));

    // Opening it as the other kind rebuilds it with that title; closing removes it.
    overlay.open(SystemOverlay::Kind::GlobalMenu);
    // Without this the new texts would be added to the three from the first menu. The exact
    // comparison below also fails if the old panel is still in the world.
    texts.clear();
    for (Text* text : world.findObjectsOfType<Text>()) texts.push_back(text->text());
    EXPECT_EQ(texts, (std::vector<std::string>{"Menu", "Resume", "Quit"}));
    overlay.close();
    EXPECT_FALSE(overlay.isOpen());
    EXPECT_TRUE(world.findObjectsOfType<Text>().empty());
    EXPECT_EQ(overlay.handleEvent(key(SDL_SCANCODE_RETURN, false), kW, kH), Choice::None);
}

}  // namespace
}  // namespace ringshot
