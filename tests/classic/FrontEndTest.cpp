/*
 * Checks what the player meets around a game: gaze pointers sending events to buttons, the title
 * screen starting a game on a button release, and the texts for time, score and combo. The pointer
 * tests use a small world of two buttons that write to one shared log, so comparing a single list
 * proves both which events came and in what order. They run a world frame for the input and then
 * update one pointer by hand. The title and display tests run on the complete game from
 * ClassicGame instead.
 */
#include "GameFixture.h"
#include "menu/MenuButton.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestWorld.h"

namespace ringshot::classic::test {
namespace {

// Writes what it is told into a shared log, under its own name.
struct RecordingButton : MenuButton {
    // Not owned, and the handlers use it without a null check, so it must be set before a pointer
    // can reach the button. GazeFixture::button does that on creation.
    std::vector<std::string>* log = nullptr;
    // The base handler runs first, so the button keeps its normal behaviour and the log line
    // follows it. OverPoint is the exception and only logs.
    void OnPush() override {
        MenuButton::OnPush();
        log->push_back("push " + gameObject()->name());
    }
    void OnRelease() override {
        MenuButton::OnRelease();
        log->push_back("release " + gameObject()->name());
    }
    void OverPoint() override { log->push_back("over " + gameObject()->name()); }
    void OutPoint() override {
        MenuButton::OutPoint();
        log->push_back("out " + gameObject()->name());
    }
};

// Two buttons side by side on the "UI" layer, 3 units in front of the camera, and both classic gaze
// pointers, each run on its own.
struct GazeFixture : ::testing::Test {
    GazeFixture() {
        Debug::setEcho(false);
        input.setBackend(&script);
        input.attach(world);
        // Keeps the input that was installed before, so the destructor can put it back for the
        // tests that follow.
        previousInput = TestWorld::install(world, &input);
        script.setActive(ControllerKind::RightTrackedRemote);
        eye->setTag("MainCamera");
        eye->AddComponent<Camera>();
        eye->transform()->setPosition(kEye);
        left = button("Left", vec3(-0.6f, 1.6f, 3.0f));
        right = button("Right", vec3(0.6f, 1.6f, 3.0f));
        world.runFrame();  // plays the script's first, empty frame
    }
    ~GazeFixture() override {
        // The input is declared after the world and so is destroyed before it. It has to be
        // detached while both still exist.
        input.detach();
        TestWorld::install(world, previousInput);
        Debug::setEcho(true);
    }
    RecordingButton* button(const char* name, const vec3& at) {
        GameObject* object = GameObject::Create(name);
        // Layer and collider are what make the object a target for the gaze ray. The box is 1 wide
        // and 0.1 deep, sizes the distance test below depends on.
        object->setLayer(Layers::UI);
        object->transform()->setPosition(at);
        object->AddComponent<BoxCollider>()->size = vec3(1.0f, 0.5f, 0.1f);
        auto* b = object->AddComponent<RecordingButton>();
        b->log = &log;
        b->sound = false;
        return b;
    }
    void look(const vec3& at) { eye->transform()->LookAt(at); }
    void lookAt(MenuButton* b) { look(b->transform()->position()); }

    // One frame of the pointer under test.
    template <class Controller>
    void point(Controller* pointer) {
        // The world frame comes first so that the pointer sees this frame's scripted input. The
        // other way round, a press would reach it one call late.
        world.runFrame();
        pointer->UpdateController();
    }

    static constexpr vec3 kEye{0.0f, 1.6f, 0.0f};
    // Members are initialised in declaration order, so the world stands before the members whose
    // initialisers create game objects.
    World world;
    ScriptedInput script;
    InputState input;
    InputState* previousInput = nullptr;
    GameObject* eye = GameObject::Create("Camera");
    RecordingButton* left = nullptr;
    RecordingButton* right = nullptr;
    std::vector<std::string> log;
    PuzzleTitleController* titlePointer =
        GameObject::Create("TitlePointer")->AddComponent<PuzzleTitleController>();
    PuzzleResultController* resultPointer =
        GameObject::Create("ResultPointer")->AddComponent<PuzzleResultController>();
};

// Works for both pointer types, since each offers UpdateController and prvButton. The gaze goes to
// the left button, stays, jumps to the right one and then leaves both.
template <class Controller>
void runGazeSequence(GazeFixture& f, Controller* pointer) {
    // Both pointers are run in the same fixture, so events from the first run would otherwise show
    // up in the second.
    f.log.clear();
    f.lookAt(f.left);
    f.point(pointer);
    f.point(pointer);  // still on it: nothing new
    f.lookAt(f.right);
    f.point(pointer);
    // A steep look upwards passes above both buttons. The pointer is updated twice there to show
    // that the out event is sent once and not in every frame.
    f.look(GazeFixture::kEye + vec3(0.0f, 1.0f, 0.1f));
    f.point(pointer);
    f.point(pointer);
    EXPECT_EQ(f.log, (std::vector<std::string>{"over Left", "out Left", "over Right", "out Right"}));
    EXPECT_FALSE(pointer->prvButton);
}

TEST_F(GazeFixture, LookingFromOneButtonToAnotherSendsOutBeforeOver) {
    {
        SCOPED_TRACE("title");
        runGazeSequence(*this, titlePointer);
    }
    {
        SCOPED_TRACE("result");
        runGazeSequence(*this, resultPointer);
    }
}

TEST_F(GazeFixture, PrimaryButtonAndMouseBothPushAndRelease) {
    int actions = 0;
    left->m_Action.add([&] { ++actions; });
    lookAt(left);
    script.frame().press(VirtualButton::One, ControllerKind::RightTrackedRemote);
    point(titlePointer);
    script.frame().release(VirtualButton::One, ControllerKind::RightTrackedRemote);
    point(titlePointer);
    EXPECT_EQ(actions, 1);
    script.frame().pressMouse(0);
    // The result pointer has not pointed at anything yet, so it sends its own "over Left" although
    // the title pointer is already on that button. That is why the expected log holds the event
    // twice.
    point(resultPointer);
    script.frame().releaseMouse(0);
    point(resultPointer);
    EXPECT_EQ(actions, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"over Left", "push Left", "release Left", "over Left",
                                             "push Left", "release Left"}));
}

TEST_F(GazeFixture, ButtonsBeyondTheRayOrTooCloseAreNotPointed) {
    // The left button spans x from -1.1 to -0.1, so a ray along x = 0 misses it and only the
    // distance of the right one is tested. Its front face at 11.95 lies beyond the ray's end at
    // 11.5.
    right->transform()->setPosition(vec3(0.0f, 1.6f, 12.0f));  // past 1.5 + 10 units
    lookAt(right);
    point(titlePointer);
    // The back face is at 1.05, in front of the ray's start at 1.5. The right button still stands
    // behind it, out of reach.
    left->transform()->setPosition(vec3(0.0f, 1.6f, 1.0f));  // nearer than where the ray starts
    lookAt(left);
    point(titlePointer);
    EXPECT_TRUE(log.empty());
}

// --- release to start -----------------------------------------------------------------------------

using ClassicTitle = ClassicGame;

// It is the release that starts a game, and it counts only once the title has been up for a
// second. The first comes after about 0.8 s and is ignored; the second comes after about 1.3 s and
// starts the game, which has blocks on the board straight away.
TEST_F(ClassicTitle, AReleaseWithinTheFirstSecondDoesNotStartAGame) {
    ASSERT_EQ(gsm->m_State(), STATE::MENU_STATE);
    script.frame().press(VirtualButton::One, ControllerKind::RightTrackedRemote);
    world.runFor(0.8);
    script.frame().release(VirtualButton::One, ControllerKind::RightTrackedRemote);
    world.runFrame();
    EXPECT_EQ(gsm->m_State(), STATE::MENU_STATE);

    script.frame().press(VirtualButton::One, ControllerKind::RightTrackedRemote);
    world.runFor(0.5);
    script.frame().release(VirtualButton::One, ControllerKind::RightTrackedRemote);
    world.runFrame();
    EXPECT_EQ(gsm->m_State(), STATE::GAME_STATE);
    EXPECT_FALSE(board->blocks().empty());
}

TEST_F(ClassicTitle, TheMouseDoesNotStartAndTheGuardRestartsWithTheTitle) {
    // Waits out the first second, so the guard cannot be the reason the mouse does nothing.
    world.runFor(1.5);
    script.frame().pressMouse(0);
    world.runFrame();
    script.frame().releaseMouse(0);
    world.runFrame();
    EXPECT_EQ(gsm->m_State(), STATE::MENU_STATE) << "only the controller's primary button starts";

    // Back from a ranking: the title is shown again and its second starts over.
    gsm->MoveToRanking();
    // Two seconds pass away from the title. If the guard counted from the first showing, the quick
    // release below would start a game.
    world.runFor(2.0);
    gsm->MoveToTitle();
    ASSERT_EQ(gsm->m_State(), STATE::MENU_STATE);
    script.frame().press(VirtualButton::One, ControllerKind::RightTrackedRemote);
    world.runFrame();
    script.frame().release(VirtualButton::One, ControllerKind::RightTrackedRemote);
    world.runFrame();
    EXPECT_EQ(gsm->m_State(), STATE::MENU_STATE);
}

// --- texts ----------------------------------------------------------------------------------------

// The runtime's standard "N2": the single is read to seven significant digits, and those are rounded to
// two decimals with halves away from zero. So 2.675f (2.67499995 in binary) reads "2.68", not "2.67".
TEST(ClassicCanvasText, TimesHaveTwoDecimalsAndGroupSeparators) {
    struct Case {
        float value;
        const char* text;
    };
    // A value that rounds to zero loses its minus sign, as -0.004 does. Rounding comes before
    // grouping, so 999.999 first becomes 1000.00 and then gains its separator.
    const Case cases[] = {
        {4.75f, "4.75"},        {60.0f, "60.00"},      {0.0f, "0.00"},
        {-0.004f, "0.00"},      {-0.25f, "-0.25"},     {0.125f, "0.13"},
        {-0.125f, "-0.13"},     {0.375f, "0.38"},      {2.675f, "2.68"},
        {1.005f, "1.01"},       {0.005f, "0.01"},      {0.0049f, "0.00"},
        {999.999f, "1,000.00"}, {1234.5f, "1,234.50"}, {1234567.0f, "1,234,567.00"},
        {12.345678f, "12.35"},  {0.0001f, "0.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(CanvasTextUI::formatN2(c.value), c.text) << c.value;
}

using ClassicDisplay = ClassicGame;

// Unlike the times, these numbers get no separators. The labels follow the setters at once,
// without a frame in between.
TEST_F(ClassicDisplay, CountsAndScoreArePlainDigits) {
    game->setScore(1234567);
    game->setComboCount(12);
    EXPECT_EQ(ui->ScoreLabel->text(), "1234567");
    EXPECT_EQ(ui->ComboCountLabel->text(), "12");
}

}  // namespace
}  // namespace ringshot::classic::test
