/*
 * Checks the info page from its parts up to the whole screen: codes become colours, a fader moves
 * the camera's background towards such a colour, a trigger starts that fade and reverses it when
 * its object goes, and the licence text is cut into pages turned by arrows. The smaller tests step
 * a bare World by hand, and the expected colours of a fade follow from the number of frames run.
 * The page tests use FlowHarness, with witness scenes standing under the other scene names the
 * flow needs.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "frontend/FlowHarness.h"
#include "frontend/flow/GameSceneLoader.h"
#include "frontend/info/BackgroundColorChanger.h"
#include "frontend/info/BackgroundColorTrigger.h"
#include "frontend/info/CanvasCameraRegister.h"
#include "frontend/info/ColorExpansion.h"
#include "frontend/info/InfoScene.h"
#include "frontend/info/Information.h"
#include "frontend/info/LicenseLoader.h"
#include "frontend/info/LicensePager.h"
#include "frontend/info/LicenseText.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "menu/MenuButton.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Text.h"

namespace ringshot {
namespace {

using testing::FlowHarness;
using testing::witnessedScene;

// --- colour codes -----------------------------------------------------------------------------------------

TEST(ColorCodes, PairsOfUpperCaseHexDigitsGiveRedGreenBlueAndOptionalAlpha) {
    struct Case {
        const char* code;
        Color color;
    };
    // Each pair of digits is divided by 255: E1 is 14 * 16 + 1 = 225, which gives 0.882, and 05
    // gives 5 / 255 = 0.0196. Without a fourth pair alpha is 1.
    const Case cases[] = {
        {"E1E3E605", {0.882f, 0.890f, 0.902f, 0.0196f}},
        {"FF0000", {1.0f, 0.0f, 0.0f, 1.0f}},
        {"00FF007", {0.0f, 1.0f, 0.0f, 1.0f}},  // seven characters: three pairs, the last one ignored
        {"0080FF80", {0.0f, 128 / 255.0f, 1.0f, 128 / 255.0f}},
        {"102030405060", {16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 64 / 255.0f}},  // only four pairs count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Color made = ColorExpansion::MakeFromCode(c.code);
        // The first row is rounded to three digits, so 225 / 255 = 0.88235 differs from 0.882 by
        // 0.00035; the tolerance is just wide enough for that.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(made[i], c.color[i], 5e-4f) << "channel " << i;
    }
}

TEST(ColorCodes, AnythingButUpperCaseHexFailsWithItsMessage) {
    // Lower case, a letter past F, a space and a leading hash sign each have to be refused.
    for (const char* code : {"ff0000", "FF00GG", "FF 000", "#FF0000"}) {
        SCOPED_TRACE(code);
        // A plain try is used because the message is compared as well as the type; an exception of
        // another type is not caught here and fails the test.
        try {
            ColorExpansion::MakeFromCode(code);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "non hex value inputed...");
        }
    }
    // No digits give zero. 7FFFFFFF is the largest 32-bit signed value, and 80000000, one more,
    // has to throw.
    EXPECT_EQ(ColorExpansion::HexToDec(""), 0);
    EXPECT_EQ(ColorExpansion::HexToDec("7FFFFFFF"), 0x7FFFFFFF);
    EXPECT_THROW(ColorExpansion::HexToDec("80000000"), std::out_of_range) << "no silent wrap-around";
    EXPECT_THROW(ColorExpansion::MakeFromCode("FFFFF"), std::invalid_argument) << "shorter than three pairs";
}

// --- the backdrop fader -----------------------------------------------------------------------------------

const Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// Puts a black camera and the changer on one object. The World member is constructed before the
// constructor's body runs, so the object is created inside it. The log is cleared so that a later
// search finds only messages of the running test.
struct Fader : ::testing::Test {
    Fader() {
        Debug::setEcho(false);
        Debug::clear();
        GameObject* object = GameObject::Create("camera");
        camera = object->AddComponent<Camera>();
        camera->setBackgroundColor(kBlack);
        changer = object->AddComponent<BackgroundColorChanger>();
    }
    World world;  // 1/72 s frames
    Camera* camera = nullptr;
    BackgroundColorChanger* changer = nullptr;
};

TEST_F(Fader, AFadeTakesThreeTenthsOfASecondAndOneFrame) {
    const Color light = ColorExpansion::MakeFromCode("E1E3E605");
    EXPECT_EQ(BackgroundColorChanger::instance(), changer);
    EXPECT_EQ(changer->ChangeColor(light), kBlack) << "returns the starting colour";
    // 0.3 s is 21.6 frames: the rate reaches 1 in frame 22 and the exact colour is set in the next.
    world.runFrames(11);
    const Color half = camera->backgroundColor();
    // After 11 frames the rate is 11 / 72 / 0.3 = 0.51, so starting from black the red channel has
    // reached about 0.45 of its final 0.88.
    EXPECT_NEAR(half.x, light.x * (11.0f / 72.0f) / 0.3f, 2e-3f);
    world.runFrames(11);
    EXPECT_NEAR(camera->backgroundColor().x, light.x, 1e-6f);
    world.runFrames(1);
    EXPECT_EQ(camera->backgroundColor(), light);
    // A finished fade has to leave no routine running, or it would go on writing the background
    // colour.
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Fader, LeavingWithinTheFadeGoesBackFromWhereItWasAndEndsBlack) {
    GameObject* scene = GameObject::Create("info scene");
    scene->AddComponent<BackgroundColorTrigger>();
    world.runFrames(10);  // started and a third of the way to the light colour
    const Color reached = camera->backgroundColor();
    // The bounds make sure that the fade is really under way: black has red 0 and the finished
    // light colour 0.88.
    ASSERT_GT(reached.x, 0.2f);
    ASSERT_LT(reached.x, 0.8f);
    Destroy(scene);
    world.runFrame();
    const Color afterLeaving = camera->backgroundColor();
    // A way back that began at the full light colour would show about 0.88 here, far above the
    // colour reached.
    EXPECT_LT(afterLeaving.x, reached.x + 0.05f) << "the way back starts where the first fade was";
    // Half a second is 36 frames, more than the 23 a whole fade takes, so both the way back and
    // anything left of the first fade have ended.
    world.runFor(0.5);
    EXPECT_EQ(camera->backgroundColor(), kBlack);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Fader, OnlyTheFirstChangerCountsAndAGoneCameraGivesBlack) {
    GameObject* second = GameObject::Create("second camera");
    second->AddComponent<Camera>();
    second->AddComponent<BackgroundColorChanger>();
    EXPECT_EQ(BackgroundColorChanger::instance(), changer);

    // The grey makes sure that the black returned below cannot be the camera's own colour.
    camera->setBackgroundColor(Color(0.5f));
    // The camera has to be gone before the very next call, so it is not left for the end of the
    // frame.
    DestroyImmediate(camera);
    EXPECT_EQ(changer->ChangeColor(Color(1.0f)), kBlack);
    EXPECT_TRUE(Debug::contains("Camera is Destroyed Already."));
    EXPECT_EQ(world.routineCount(), 0u);
    Destroy(changer->gameObject());
    world.runFrame();
    // The second changer is still alive but does not take the place of the first.
    EXPECT_EQ(BackgroundColorChanger::instance(), nullptr);
}

TEST(FaderAlone, TriggersDoNothingWithoutAChanger) {
    World world;
    // The trigger meets a null instance twice, once when it starts and once when its object is
    // destroyed, and has to get through both.
    GameObject* scene = GameObject::Create("info scene");
    scene->AddComponent<BackgroundColorTrigger>();
    world.runFrame();
    Destroy(scene);
    world.runFrame();
    EXPECT_EQ(world.routineCount(), 0u);
}

// --- the canvas, the licence and the page -----------------------------------------------------------------

TEST(CanvasRegister, BindsTheCanvasToTheMainCameraAtItsPlaneDistance) {
    World world;
    GameObject* head = GameObject::Create("head");
    head->setTag("MainCamera");
    auto* camera = head->AddComponent<Camera>();
    // The hold delays waking until it is released, so the binder wakes with its canvas and plane
    // distance already set. Without it the component would wake as soon as it is added, before the
    // fields below are filled.
    WakeHold hold;
    world.openHold(hold);
    GameObject* object = GameObject::Create("canvas");
    auto* canvas = object->AddComponent<Canvas>();
    auto* scaler = object->AddComponent<CanvasScaler>();
    // A size other than 800 by 600 is set first, so the last check shows that the binder changed
    // it.
    scaler->setReferenceResolution(vec2(1920, 1080));
    auto* binder = object->AddComponent<CanvasCameraRegister>();
    binder->m_Canvas = canvas;
    binder->planeDistance = 3.0f;
    world.closeHold(hold);
    world.release(hold);
    EXPECT_EQ(canvas->worldCamera(), camera);
    EXPECT_EQ(canvas->renderMode(), Canvas::RenderMode::ScreenSpaceCamera);
    EXPECT_FLOAT_EQ(canvas->planeDistance(), 3.0f);
    EXPECT_EQ(scaler->referenceResolution(), vec2(800, 600));
}

TEST(LicenseTextContent, NamesTheGameAndEveryShippedLibraryWithItsLicence) {
    const std::string text(LicenseText::text());
    // Entries are matched as exact substrings, so a changed name, licence or separator fails. The
    // bytes E2 80 94 are the dash in UTF-8.
    const char* required[] = {
        "Ringshot \xE2\x80\x94 all rights reserved by its authors",
        "SDL2: zlib",
        "libepoxy: MIT",
        "glm: MIT",
        "stb: public domain or MIT",
        "DejaVu fonts: DejaVu fonts licence",
        "Inter font: SIL Open Font License",
        "FreeType: FreeType License",
        "HarfBuzz: MIT",
        "OpenAL Soft: GNU LGPL",
        "SQLite: public domain",
        "OpenXR loader: Apache License 2.0",
        "libcurl: curl licence",
        "ICU: Unicode licence",
        "nlohmann-json: MIT",
        "libpq: PostgreSQL licence",
        "OpenSSL: Apache License 2.0",
    };
    for (const char* entry : required) EXPECT_NE(text.find(entry), std::string::npos) << entry;
}

// Pages hold at most the asked number of lines, and an entry's indented lines stay with it.
TEST(LicensePages, CutOnlyBeforeAnEntry) {
    // With four lines to a page, A and its two lines fill three, and B with its line would make
    // five, so B opens a new page. B, b1, C and the blank line make exactly four. D has five lines
    // and can fit on no page, so it is the one entry that is cut, and d4 stands alone.
    const std::string text = "A\n  a1\n  a2\nB\n  b1\nC\n\nD\n  d1\n  d2\n  d3\n  d4\n";
    const std::vector<std::string> pages = LicensePager::paginate(text, 4);
    const std::vector<std::string> expected = {"A\n  a1\n  a2", "B\n  b1\nC\n", "D\n  d1\n  d2\n  d3",
                                               "  d4"};
    EXPECT_EQ(pages, expected);
    // Empty text gives no page at all, not one blank page.
    EXPECT_EQ(LicensePager::paginate("", 4).size(), 0u);
}

// Only the info scene is the real one here; the scenes around it are witnesses that let the flow
// load and unload them by name.
class InfoPage : public ::testing::Test, public FlowHarness {
protected:
    InfoPage() {
        registry.add("InfoScene", InfoScene::build);
        registry.add("MainCamera", witnessedScene("MainCamera", 1));
        registry.add("Background", witnessedScene("Background", 1));
        registry.add("TitleScene", witnessedScene("TitleScene"));
        startScenes();
    }
};

TEST_F(InfoPage, ShowsTheLicenceAndBackReturnsToTheTitle) {
    auto* tracker = GameObject::Create("tracker")->AddComponent<HandSetOriginTracker>();
    // The flag is stored before the loader object is made, so it is in place when the flow starts.
    prefs.SetInt("TUTORIAL_CLEARED", 1);
    GameObject::Create("GameSceneLoader")->AddComponent<GameSceneLoader>();
    world.runFor(1.0);
    GameSceneLoader::instance()->CallInfo();
    world.runFor(1.0);
    ASSERT_TRUE(scenes->isLoaded("InfoScene"));
    auto* loader = world.findObjectOfType<LicenseLoader>();
    ASSERT_NE(loader, nullptr);
    // The licences are shown a page at a time; the pages together are the whole text.
    auto* pager = world.findObjectOfType<LicensePager>();
    ASSERT_NE(pager, nullptr);
    ASSERT_GT(pager->pageCount(), 1);
    EXPECT_EQ(loader->View->text(), pager->pages().front());
    std::string joined;
    for (const std::string& page : pager->pages()) joined += page + "\n";
    std::string whole(LicenseText::text());
    // Cutting into pages drops the line break at each cut, so breaks are removed from both sides.
    // What remains has to match exactly, which shows that no text is lost, repeated or moved.
    std::erase(whole, '\n');
    std::erase(joined, '\n');
    EXPECT_EQ(joined, whole);
    pager->Next();
    EXPECT_EQ(loader->View->text(), pager->pages()[1]);
    EXPECT_TRUE(tracker->isCursorShow());
    EXPECT_NE(world.findObjectOfType<BackgroundColorTrigger>(), nullptr);

    script.setActive(ControllerKind::RightTrackedRemote);
    // Press and release are both scripted before the world runs again, so the page has to answer a
    // short tap of the back button.
    script.frame().press(VirtualButton::Back, ControllerKind::RightTrackedRemote);
    script.frame().release(VirtualButton::Back, ControllerKind::RightTrackedRemote);
    world.runFrames(3);
    world.runFor(1.0);
    EXPECT_FALSE(scenes->isLoaded("InfoScene"));
    EXPECT_TRUE(scenes->isLoaded("TitleScene"));
    EXPECT_FALSE(tracker->isCursorShow());
}

// The page arrows look disabled exactly where they cannot turn the page, and turn it where they can.
TEST_F(InfoPage, ThePageArrowsAreDisabledAtTheEnds) {
    // The scene is loaded directly, without a GameSceneLoader, because turning pages does not need
    // the flow.
    scenes->LoadScene("InfoScene", LoadSceneMode::Additive);
    world.runFrames(2);
    auto* pager = world.findObjectOfType<LicensePager>();
    ASSERT_NE(pager, nullptr);
    ASSERT_GT(pager->pageCount(), 2) << "a first, a middle and a last page";
    MenuButton* previous = world.find("PreviousPageButton")->GetComponent<MenuButton>();
    MenuButton* next = world.find("NextPageButton")->GetComponent<MenuButton>();
    ASSERT_TRUE(previous && next);
    struct Step {
        const char* where;
        // A pointer to the member function lets one table drive both directions.
        void (LicensePager::*turn)();
        int page;
        bool previousDisabled, nextDisabled;
    };
    const int last = pager->pageCount() - 1;
    const Step steps[] = {
        {"back on the first page", &LicensePager::Previous, 0, true, false},
        {"on to the second", &LicensePager::Next, 1, false, false},
        {"back to the first", &LicensePager::Previous, 0, true, false},
    };
    for (const Step& step : steps) {
        (pager->*step.turn)();
        EXPECT_EQ(pager->page(), step.page) << step.where;
        EXPECT_EQ(previous->disabled, step.previousDisabled) << step.where;
        EXPECT_EQ(next->disabled, step.nextDisabled) << step.where;
    }
    // The steps end on page 0, so the last page is reached after `last` pushes and the extra one
    // has to change nothing. With five pages, five pushes still end on index 4.
    for (int i = 0; i < last + 1; ++i) pager->Next();
    EXPECT_EQ(pager->page(), last) << "on past the last page";
    EXPECT_FALSE(previous->disabled);
    EXPECT_TRUE(next->disabled);
    // The drawn state is checked beside the flag, since a button could be marked disabled and
    // still look active.
    EXPECT_EQ(next->visual(), MenuButton::Visual::Disabled);
}

// No GameSceneLoader is created in this test, so the page finds none to link to and its return has
// to be a harmless no-op.
TEST_F(InfoPage, WithoutTheSceneFlowReturningDoesNothing) {
    scenes->LoadScene("InfoScene", LoadSceneMode::Additive);
    auto* page = world.findObjectOfType<Information>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->Loader);
    page->ReturnToTitle();
    // Half a second gives a wrongly started unload time to show itself.
    world.runFor(0.5);
    EXPECT_TRUE(scenes->isLoaded("InfoScene"));
}

}  // namespace
}  // namespace ringshot
