/*
 * Checks how SDL events turn into the keys, buttons, typed text, sticks and aiming rays that the
 * game reads. Hand-made events go into the backend through handleEvent, a call to beginFrame makes
 * the input state poll it, and the tests then read the state or the backend's look angles. Down
 * and up edges exist for a single polled frame, so the number and place of the frame calls is part
 * of what is tested. The later tests add a small camera and hand rig and compare the aimed rays
 * with points worked out separately from the camera.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/window/SdlInputBackend.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

// Events are plain structs: they can be made without SDL being initialised.
SDL_Event key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // Names the key by its physical position; symbolKey adds the layout's symbol, which the typed
    // text depends on.
    e.key.keysym.scancode = code;
    return e;
}

// A key with its symbol, as a keyboard layout names it.
SDL_Event symbolKey(SDL_Keycode symbol, bool down, bool repeat = false,
                    SDL_Scancode code = SDL_SCANCODE_UNKNOWN) {
    // With the default scancode the event carries nothing but a symbol, so a test of typing does
    // not also press one of the game's keys. Space passes its real scancode because that test
    // wants both readings.
    SDL_Event e = key(code, down);
    e.key.keysym.sym = symbol;
    // SDL marks the presses that a held key generates by itself with a non-zero repeat.
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// The position is in window pixels with y growing downward. Tests that only care about the button
// leave it at the top left corner.
SDL_Event mouseButton(Uint8 button, bool down, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The position and the relative movement are independent here: the position aims the pointer's
// ray, the movement turns the head. Tests use this to move one without the other, such as a drag
// of 2000 pixels that ends at y 899.
SDL_Event motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// Positive notches mean up. The direction is set to normal because SDL also has a flipped mode, in
// which the sign means the opposite. Several notches travel in one event, so wheel(-2) is a single
// event with two steps down.
SDL_Event wheel(int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

SDL_Event padButton(SDL_JoystickID pad, Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = button;
    return e;
}

// SDL sticks run from -32768 to 32767 with y negative when pushed up; triggers run from 0 to
// 32767.
SDL_Event padAxis(SDL_JoystickID pad, Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

SDL_Event padRemoved(SDL_JoystickID pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL puts the instance id in this field, the same id that button and axis
    // events carry, so the backend can match it to the pad in use.
    e.cdevice.which = pad;
    return e;
}

// The controller expected to be active for mouse and keyboard input unless left-handed aiming is
// set.
constexpr ControllerKind kRemote = ControllerKind::RightTrackedRemote;
constexpr ControllerKind kPad = ControllerKind::Gamepad;

// An input state polling the backend, as the app wires them, with no scene.
struct Wired {
    // Members are destroyed in reverse order, so the backend outlives the state that was given a
    // pointer to it. Keep the backend declared before the state.
    TestWorld world;
    SdlInputBackend backend;
    InputState state;
    Wired() {
        world.use(&state);
        state.setBackend(&backend);
    }
    // Tests read the state after the next frame(), not straight after sending.
    void send(const SDL_Event& e) { backend.handleEvent(e); }
    // Edges are measured from one call to the next: a button that was pressed in the last frame
    // and is still held no longer counts as down.
    void frame() { state.beginFrame(); }
};

TEST(SdlInputBackendMapping, EachControlRaisesWhatTheGameReads) {
    struct Case {
        const char* name;
        SDL_Event event;
        std::vector<Key> keys;
        std::vector<int> mouse;
        std::vector<VirtualButton> remote;
    };
    // The mouse column uses the game's numbers, 0 left, 1 right and 2 middle, while SDL counts
    // left 1, middle 2 and right 3. Passing SDL's number straight through would swap or shift
    // buttons.
    const Case cases[] = {
        {"Escape", key(SDL_SCANCODE_ESCAPE, true), {Key::Escape}, {}, {VirtualButton::Back}},
        {"Space", key(SDL_SCANCODE_SPACE, true), {Key::Space}, {}, {}},
        {"Up", key(SDL_SCANCODE_UP, true), {Key::UpArrow}, {}, {VirtualButton::DpadUp}},
        {"Down", key(SDL_SCANCODE_DOWN, true), {Key::DownArrow}, {}, {VirtualButton::DpadDown}},
        {"Left", key(SDL_SCANCODE_LEFT, true), {Key::LeftArrow}, {}, {}},
        {"Right", key(SDL_SCANCODE_RIGHT, true), {Key::RightArrow}, {}, {}},
        {"left button", mouseButton(SDL_BUTTON_LEFT, true), {}, {0}, {VirtualButton::PrimaryIndexTrigger}},
        {"right button", mouseButton(SDL_BUTTON_RIGHT, true), {}, {1}, {}},
        {"middle button",
         mouseButton(SDL_BUTTON_MIDDLE, true),
         {},
         {2},
         {VirtualButton::TouchpadClick, VirtualButton::One}},
        {"another key", key(SDL_SCANCODE_Q, true), {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state for each case, so that a control held by the previous case cannot hide or
        // add an edge.
        Wired input;
        input.send(c.event);
        input.frame();
        EXPECT_EQ(input.state.activeController(), kRemote);
        // The loops run over the full range of keys, mouse buttons and virtual buttons, so a
        // control that raises something extra fails just like one that raises too little.
        for (unsigned k = 0; k < kKeyCount; ++k) {
            const bool expected =
                std::find(c.keys.begin(), c.keys.end(), static_cast<Key>(k)) != c.keys.end();
            EXPECT_EQ(input.state.getKeyDown(static_cast<Key>(k)), expected) << "key " << k;
        }
        for (int m = 0; m < kMouseButtonCount; ++m) {
            const bool expected = std::find(c.mouse.begin(), c.mouse.end(), m) != c.mouse.end();
            EXPECT_EQ(input.state.getMouseButtonDown(m), expected) << "mouse " << m;
        }
        for (unsigned b = 0; b < kVirtualButtonCount; ++b) {
            const auto button = static_cast<VirtualButton>(b);
            const bool expected = std::find(c.remote.begin(), c.remote.end(), button) != c.remote.end();
            // With no controller named, the question goes to the active one, which was checked
            // above to be the remote.
            EXPECT_EQ(input.state.getDown(button), expected) << "button " << b;
        }
    }
}

// Letters (by the layout's symbol), digits, Backspace and Enter are typed text, in order, each in the
// frame after it was typed; releases, repeats and other keys type nothing.
TEST(SdlInputBackendMapping, KeysTypeCapitalsDigitsBackspaceAndEnter) {
    Wired input;
    for (const SDL_Keycode symbol :
         {SDLK_t, SDLK_a, SDLK_7, SDLK_KP_0, SDLK_BACKSPACE, SDLK_RETURN, SDLK_KP_ENTER}) {
        input.send(symbolKey(symbol, true));
        input.send(symbolKey(symbol, false));
    }
    // None of these three may add a character: a repeated A, a function key, and Space, which is a
    // game key and not part of a typed name.
    input.send(symbolKey(SDLK_a, true, true));
    input.send(symbolKey(SDLK_F1, true));
    input.send(symbolKey(SDLK_SPACE, true, false, SDL_SCANCODE_SPACE));
    input.frame();
    // All seven strokes arrive in one frame, in order. The keypad's 0 and Enter give the same
    // characters as the main keys, hence the 0 after the 7 and the two line ends.
    EXPECT_EQ(input.state.typedText(), "TA70\b\n\n");
    EXPECT_TRUE(input.state.getKeyDown(Key::Space)) << "Space stays the game's key";
    // Text belongs to one frame; if it lingered, a reader polling each frame would enter the
    // letters again.
    input.frame();
    EXPECT_EQ(input.state.typedText(), "");
}

TEST(SdlInputBackendQueue, AClickWithinOneFrameIsHeldForThatFrame) {
    Wired input;
    input.send(mouseButton(SDL_BUTTON_LEFT, true));
    input.send(mouseButton(SDL_BUTTON_LEFT, false));
    // Press and release are both queued by now. Applying both at once would leave the button up
    // and lose the click, so the release is held back to the second frame and the third shows
    // neither edge.
    input.frame();
    EXPECT_TRUE(input.state.getMouseButtonDown(0));
    EXPECT_TRUE(input.state.getDown(VirtualButton::PrimaryIndexTrigger));
    input.frame();
    EXPECT_TRUE(input.state.getMouseButtonUp(0));
    EXPECT_TRUE(input.state.getUp(VirtualButton::PrimaryIndexTrigger));
    input.frame();
    EXPECT_FALSE(input.state.getMouseButton(0));
    EXPECT_FALSE(input.state.getMouseButtonUp(0));
}

TEST(SdlInputBackendQueue, LaterEventsWaitBehindAHeldBackChange) {
    // Press, release, press of Space, then a wheel notch: Space goes held, released, held over three
    // frames, and the notch, queued after the second press, does not jump ahead of it.
    Wired input;
    input.send(key(SDL_SCANCODE_SPACE, true));
    input.send(key(SDL_SCANCODE_SPACE, false));
    input.send(key(SDL_SCANCODE_SPACE, true));
    input.send(wheel(1));
    input.frame();
    EXPECT_TRUE(input.state.getKeyDown(Key::Space));
    // The notch is still waiting behind the second press, although the D-pad itself is free to
    // change.
    EXPECT_FALSE(input.state.get(VirtualButton::DpadUp));
    input.frame();
    EXPECT_TRUE(input.state.getKeyUp(Key::Space));
    EXPECT_FALSE(input.state.get(VirtualButton::DpadUp));
    input.frame();
    EXPECT_TRUE(input.state.getKeyDown(Key::Space));
    // The second press is applied in this frame, and the notch behind it concerns another control,
    // so both appear together.
    EXPECT_TRUE(input.state.getDown(VirtualButton::DpadUp));
    input.frame();
    // No second release was sent, so Space stays held, while the notch lets go by itself after one
    // frame.
    EXPECT_TRUE(input.state.getKey(Key::Space));
    EXPECT_TRUE(input.state.getUp(VirtualButton::DpadUp));
}

TEST(SdlInputBackendQueue, EachWheelNotchIsOnePressOfTheDpad) {
    Wired input;
    input.send(wheel(-2));
    int presses = 0;
    // Two notches need four frames: down, up, down, up. Without the released frame between them
    // getDown would see one long press and count 1. The two spare frames would reveal a third
    // press.
    for (int i = 0; i < 6; ++i) {
        input.frame();
        if (input.state.getDown(VirtualButton::DpadDown)) ++presses;
        EXPECT_FALSE(input.state.get(VirtualButton::DpadUp));
    }
    EXPECT_EQ(presses, 2);
    EXPECT_FALSE(input.state.get(VirtualButton::DpadDown));
}

TEST(SdlInputBackendQueue, ReleaseAllLetsGoAndDropsWhatWasQueued) {
    Wired input;
    input.send(key(SDL_SCANCODE_ESCAPE, true));
    input.send(mouseButton(SDL_BUTTON_LEFT, true));
    input.frame();
    // The releases checked below mean something only if the key was really held first.
    ASSERT_TRUE(input.state.getKey(Key::Escape));
    // Sent but not yet polled when releaseAll runs, so it must vanish instead of appearing as a
    // press in the next frame.
    input.send(key(SDL_SCANCODE_SPACE, true));
    input.backend.releaseAll();
    input.frame();
    EXPECT_TRUE(input.state.getKeyUp(Key::Escape));
    EXPECT_TRUE(input.state.getUpAny(VirtualButton::Back));
    EXPECT_TRUE(input.state.getMouseButtonUp(0));
    EXPECT_FALSE(input.state.getKey(Key::Space));
    // The hardware's own releases arriving afterwards change nothing.
    input.send(key(SDL_SCANCODE_ESCAPE, false));
    // Escape is already up, so its late release must not produce a second up edge.
    input.frame();
    EXPECT_FALSE(input.state.getKeyDown(Key::Escape));
    EXPECT_FALSE(input.state.getKeyUp(Key::Escape));
}

TEST(SdlInputBackendQueue, LosingTheFocusReleasesEverything) {
    Wired input;
    input.send(key(SDL_SCANCODE_UP, true));
    input.frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Goes in as an ordinary event, which checks that handleEvent itself reacts to the loss of
    // focus without the app calling releaseAll.
    input.send(focus);
    input.frame();
    EXPECT_TRUE(input.state.getKeyUp(Key::UpArrow));
    EXPECT_TRUE(input.state.getUp(VirtualButton::DpadUp));
}

TEST(SdlInputBackendControllers, TheDeviceUsedLastIsActive) {
    Wired input;
    // The starting point before any event: the remote is connected and active, and no pad is
    // known.
    input.frame();
    EXPECT_EQ(input.state.activeController(), kRemote);
    EXPECT_TRUE(input.state.isConnected(kRemote));
    EXPECT_FALSE(input.state.isConnected(kPad));

    // No event announced this pad; its first button press is enough to connect it and make it
    // active.
    input.send(padButton(7, SDL_CONTROLLER_BUTTON_A, true));
    input.frame();
    EXPECT_EQ(input.state.activeController(), kPad);
    EXPECT_TRUE(input.state.isConnected(kPad));
    EXPECT_TRUE(input.state.getDown(VirtualButton::A));
    // A answers to two names, its own and the general One that the remote raises with the middle
    // mouse button.
    EXPECT_TRUE(input.state.getDown(VirtualButton::One));
    // The remote's trigger stays released while the pad is active.
    EXPECT_FALSE(input.state.get(VirtualButton::PrimaryIndexTrigger));

    // Moving the pointer by 3 pixels, with no button, is enough to hand control back to the
    // remote.
    input.send(motion(100, 100, 3, 0));
    input.frame();
    EXPECT_EQ(input.state.activeController(), kRemote);
    // The pad's held A is still the pad's.
    EXPECT_TRUE(input.state.get(VirtualButton::A, kPad));

    input.send(padButton(7, SDL_CONTROLLER_BUTTON_B, true));
    input.frame();
    EXPECT_EQ(input.state.activeController(), kPad);

    // The pad is active and still holds A and B. Removal has to clear both facts, since no release
    // events will follow from a device that is gone.
    input.send(padRemoved(7));
    input.frame();
    EXPECT_EQ(input.state.activeController(), kRemote);
    EXPECT_FALSE(input.state.isConnected(kPad));
    EXPECT_FALSE(input.state.get(VirtualButton::A, kPad));
}

TEST(SdlInputBackendControllers, PadButtonsAndTriggers) {
    struct Case {
        Uint8 button;
        VirtualButton expected;
    };
    const Case cases[] = {{SDL_CONTROLLER_BUTTON_B, VirtualButton::B},
                          {SDL_CONTROLLER_BUTTON_X, VirtualButton::X},
                          {SDL_CONTROLLER_BUTTON_Y, VirtualButton::Y},
                          {SDL_CONTROLLER_BUTTON_BACK, VirtualButton::Back},
                          {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, VirtualButton::PrimaryShoulder},
                          {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, VirtualButton::SecondaryShoulder},
                          {SDL_CONTROLLER_BUTTON_DPAD_UP, VirtualButton::DpadUp},
                          {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VirtualButton::DpadDown},
                          {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VirtualButton::DpadLeft},
                          {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VirtualButton::DpadRight}};
    for (const Case& c : cases) {
        // Uint8 is a character type, so without the cast the trace would print a character instead
        // of the number.
        SCOPED_TRACE(static_cast<int>(c.button));
        Wired input;
        input.send(padButton(1, c.button, true));
        input.frame();
        EXPECT_TRUE(input.state.getDown(c.expected, kPad));
        // One belongs to A alone among the pad buttons tested here and in the test above.
        EXPECT_FALSE(input.state.get(VirtualButton::One, kPad));
    }

    // The left stick is reported with up positive, zero inside the dead zone, and makes the pad active.
    {
        Wired input;
        input.send(padAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 5000));
        input.send(padAxis(1, SDL_CONTROLLER_AXIS_LEFTY, -32768));
        input.frame();
        // 5000 is about 15 percent of the travel and must read as exactly 0. Full up is -32768,
        // which divided by 32767 would give 1.00003, so the exact comparison also covers the end
        // of the range.
        EXPECT_EQ(input.state.leftStick(), glm::vec2(0.0f, 1.0f));
        EXPECT_EQ(input.state.activeController(), kPad);
    }

    // Triggers press past half travel and let go only below 40 percent, so a trigger resting near the
    // threshold does not chatter.
    Wired input;
    // One state is kept for the whole sequence because the result depends on the step before.
    // 17000 is 52 percent and presses; 14000 is 43 percent and stays held, though it would not
    // have pressed from rest; 12000 is 37 percent and lets go.
    const struct {
        Sint16 value;
        bool held;
    } travel[] = {{10000, false}, {17000, true}, {14000, true}, {12000, false}, {32767, true}, {0, false}};
    for (const auto& step : travel) {
        input.send(padAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, step.value));
        input.frame();
        EXPECT_EQ(input.state.get(VirtualButton::SecondaryIndexTrigger, kPad), step.held) << step.value;
        // The right trigger is the secondary one; the primary one belongs to the left and must not
        // move with it.
        EXPECT_FALSE(input.state.get(VirtualButton::PrimaryIndexTrigger, kPad));
    }
}

// The camera rig of the game: tracking space one eye height below the head, which sits at the origin.
class SdlInputBackendPose : public ::testing::Test {
protected:
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 900;

    void SetUp() override {
        tracking = GameObject::Create("TrackingSpace")->transform();
        tracking->setLocalPosition({0, -1.6f, 0});
        GameObject* headObject = GameObject::Create("MainCamera", tracking);
        headObject->setTag("MainCamera");
        head = headObject->transform();
        // Cancels the -1.6 of the tracking space, so the eye is at the world origin and at (0,
        // 1.6, 0) in tracking space. The ring helper and the expected hand positions rely on this.
        head->setLocalPosition({0, 1.6f, 0});
        camera = headObject->AddComponent<Camera>();
        // Has to agree with the viewport size given to the backend below; otherwise the same pixel
        // would mean different rays to the camera and to the backend.
        camera->setAspect(static_cast<float>(kWidth) / kHeight);
        left = GameObject::Create("LeftHandAnchor", tracking)->transform();
        right = GameObject::Create("RightHandAnchor", tracking)->transform();
        input.state.setAnchors(tracking, left, right);
        leftDrawn = GameObject::Create("LeftHandModel", tracking)->transform();
        rightDrawn = GameObject::Create("RightHandModel", tracking)->transform();
        // The drawn hands are separate nodes because they point differently: the anchors above
        // carry the ray from the eye, these carry the visible hand held beside the body.
        input.state.setDrawnAnchors(leftDrawn, rightDrawn);
        input.backend.setViewportSize(kWidth, kHeight);
    }

    // Where the camera's ray through a window point meets the ring (radius 6 around the player).
    vec3 ringPointUnder(int x, int y) const {
        // The half pixel aims at the pixel's centre, and y is turned over because the viewport
        // counts from the bottom. Pixel (800, 450) becomes about (0.5003, 0.4994).
        const vec3 origin = camera->transform()->position();
        const vec3 through =
            camera->ViewportToWorldPoint({(x + 0.5f) / kWidth, 1.0f - (y + 0.5f) / kHeight, 1.0f});
        const vec3 d = math::normalize(through - origin);
        // Divides by the horizontal length, so the point lies 6 from the vertical axis at whatever
        // height the ray has there. A direction of 0.6 across and 0.8 up gives t = 10 and a height
        // of 8. A vertical ray never meets the ring and would divide by zero.
        const float t = 6.0f / std::sqrt(d.x * d.x + d.z * d.z);  // the origin is on the axis
        return origin + d * t;
    }

    // The point at `distance` from the eye on the camera's ray through a window point.
    vec3 viewPointUnder(int x, int y, float distance) const {
        const vec3 origin = camera->transform()->position();
        const vec3 through =
            camera->ViewportToWorldPoint({(x + 0.5f) / kWidth, 1.0f - (y + 0.5f) / kHeight, 1.0f});
        // Normalised first, so the distance is measured along the ray and not as depth in front of
        // the camera.
        return origin + math::normalize(through - origin) * distance;
    }

    // Distance from a point to a node's forward ray.
    static float offRay(const Transform* node, const vec3& point) {
        const vec3 to = point - node->position();
        // Takes away the part along forward and measures what is left at right angles. This is the
        // distance to the endless line, so a point behind the node can also give 0.
        return math::magnitude(to - node->forward() * math::dot(to, node->forward()));
    }
    float offRightRay(const vec3& point) const { return offRay(right, point); }

    World world;
    Wired input;
    Transform* tracking = nullptr;
    Transform* head = nullptr;
    Transform* left = nullptr;
    Transform* right = nullptr;
    Transform* leftDrawn = nullptr;
    Transform* rightDrawn = nullptr;
    Camera* camera = nullptr;
};

TEST_F(SdlInputBackendPose, DraggingWithTheRightButtonTurnsTheHead) {
    input.send(motion(800, 450, 50, 0));  // no button: only the pointer moves
    input.frame();
    EXPECT_NEAR(math::angle(head->forward(), math::kForward), 0.0f, 1e-3f);

    input.send(mouseButton(SDL_BUTTON_RIGHT, true, 800, 450));
    input.send(motion(900, 450, 100, 0));
    // 100 pixels turn the head 20 degrees, or 0.2 degrees a pixel. The sine of 20 degrees is 0.34,
    // just above the bound on x.
    input.frame();
    EXPECT_NEAR(input.backend.yaw(), 20.0f, 1e-4f);
    EXPECT_GT(head->forward().x, 0.3f);  // turned right (+X)

    // SDL's y grows downward: dragging down looks down.
    input.send(motion(900, 500, 0, 50));
    input.frame();
    EXPECT_NEAR(input.backend.pitch(), 10.0f, 1e-4f);
    EXPECT_LT(head->forward().y, -0.1f);

    // Pitch stops short of straight down; releasing the button stops the look.
    input.send(motion(900, 899, 0, 2000));
    input.send(mouseButton(SDL_BUTTON_RIGHT, false, 900, 899));
    // The button is up again. If this movement still counted, its 800 pixels would raise the pitch
    // by 160 degrees, far from the limit expected below.
    input.send(motion(900, 100, 0, -800));
    input.frame();
    // A second frame would also show a late effect of the movement sent after the release.
    input.frame();
    // 2000 pixels would add 400 degrees to the 10 already there; the pitch is held at 85.
    EXPECT_NEAR(input.backend.pitch(), 85.0f, 1e-4f);
    EXPECT_EQ(input.state.activeController(), kRemote);
}

TEST_F(SdlInputBackendPose, RelativeModeLooksWithoutAButtonAndAimsAtTheCentre) {
    input.backend.setRelativeMode(true);
    input.send(motion(10, 10, -50, 0));
    input.frame();
    // 50 pixels to the left are -10 degrees, which the backend reports wrapped round as 350.
    EXPECT_NEAR(input.backend.yaw(), 350.0f, 1e-3f);
    // The pointer was reported at (10, 10), yet the ray goes through the middle of the window.
    EXPECT_LT(offRightRay(ringPointUnder(kWidth / 2, kHeight / 2)), 0.01f);
}

TEST_F(SdlInputBackendPose, TheRayPassesThroughThePointerAndTheDrawnHandAimsAtTheRing) {
    struct Case {
        int x, y;
        float yaw, pitch;
        bool leftHanded;
    };
    // Covers the centre, three corners, turned and tilted looks, and both hands. The corners are
    // where a mistake in the aspect or the half pixel shows most.
    const Case cases[] = {{800, 450, 0, 0, false},     {0, 0, 0, 0, false},         {1599, 899, 0, 0, false},
                          {300, 700, 135, -20, false}, {1400, 120, -60, 30, false}, {300, 700, 30, 0, true},
                          {1599, 0, 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " yaw " << c.yaw << " pitch " << c.pitch
                                          << (c.leftHanded ? " left-handed" : ""));
        // The same backend serves all the cases, so hand and look are both set again before each
        // one.
        input.backend.setLeftHanded(c.leftHanded);
        input.backend.setLook(c.yaw, c.pitch);
        // No relative movement, so the look set above stays as it is.
        input.send(motion(c.x, c.y, 0, 0));
        input.frame();
        Transform* ray = c.leftHanded ? left : right;
        Transform* drawn = c.leftHanded ? leftDrawn : rightDrawn;
        EXPECT_EQ(input.state.activeController(), c.leftHanded ? ControllerKind::LeftTrackedRemote : kRemote);
        // The pointer's ray starts at the eye: a menu 2.5 m away and the ring 6 m away are both hit
        // exactly under the pointer.
        EXPECT_LT(math::distance(ray->position(), head->position()), 1e-4f);
        EXPECT_LT(offRay(ray, viewPointUnder(c.x, c.y, 2.5f)), 1e-3f);
        EXPECT_LT(offRay(ray, ringPointUnder(c.x, c.y)), 1e-3f);
        // offRay accepts a ray pointing the opposite way, so this checks that the hand faces the
        // point.
        EXPECT_GT(math::dot(ray->forward(), viewPointUnder(c.x, c.y, 1.0f) - head->position()), 0.0f);
        vec3 origin, direction;
        ASSERT_TRUE(input.state.viewRay(&origin, &direction));
        // viewRay answers in tracking space, where the eye is at (0, 1.6, 0); position and
        // direction are brought into the world before comparing.
        EXPECT_LT(math::distance(tracking->TransformPoint(origin), head->position()), 1e-4f);
        // A dot product of 0.9999 allows about 0.8 degrees between the two directions.
        EXPECT_GT(math::dot(tracking->rotation() * direction, ray->forward()), 0.9999f);
        // The drawn hand is held in front of the body, beside and below the eye, turns with the yaw
        // only, and its laser crosses the ring under the pointer.
        const vec3 offset(c.leftHanded ? -0.25f : 0.25f, -0.35f, 0.3f);
        // In tracking space. For the right hand at yaw 0 this is (0.25, 1.25, 0.3). The pitch is
        // left out, so looking up or down must not move the hand.
        const vec3 expected = vec3(0, 1.6f, 0) + math::rotate(math::euler(0, c.yaw, 0), offset);
        EXPECT_LT(
            math::distance(input.state.drawnHandPosition(c.leftHanded ? Hand::Left : Hand::Right), expected),
            1e-4f);
        EXPECT_LT(math::distance(drawn->position(), tracking->TransformPoint(expected)), 1e-4f);
        // The hand is not at the eye, so its ray and the pointer's ray meet at the ring and part
        // elsewhere; the nearer point at 2.5 is therefore not checked for it.
        EXPECT_LT(offRay(drawn, ringPointUnder(c.x, c.y)), 0.01f);
    }
}

TEST_F(SdlInputBackendPose, ThePointerAtTheTopAimsUp) {
    input.send(motion(800, 0, 0, 0));
    input.frame();
    EXPECT_GT(right->forward().y, 0.2f);
    input.send(motion(800, 899, 0, 0));
    input.frame();
    EXPECT_LT(right->forward().y, -0.2f);
}

TEST_F(SdlInputBackendPose, TheStickTurnsTheHeadAndMakesThePadActive) {
    input.send(padAxis(3, SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    // Half a second at full deflection gives 60 degrees, so the full turning speed is 120 degrees
    // a second. Turning depends on the time passed to advance, not on the number of frames.
    input.backend.advance(0.5f);
    input.frame();
    EXPECT_NEAR(input.backend.yaw(), 60.0f, 1e-3f);
    EXPECT_EQ(input.state.activeController(), kPad);
    // Inside the dead zone nothing moves.
    input.send(padAxis(3, SDL_CONTROLLER_AXIS_RIGHTX, 5000));
    // A stick still taken as fully pushed would turn another 60 degrees here, to 120.
    input.backend.advance(0.5f);
    EXPECT_NEAR(input.backend.yaw(), 60.0f, 1e-3f);
}

TEST_F(SdlInputBackendPose, TheLookComesOnTopOfTheHeadsOwnRotation) {
    // A negative angle about X tilts the head up by 4 degrees, before the look is added.
    head->setLocalEulerAngles({-4.0f, 0.0f, 0.0f});
    input.backend.setLook(90.0f, 0.0f);
    input.frame();
    const vec3 forward = head->forward();
    EXPECT_GT(forward.x, 0.99f);
    // Checks the order of the rotations. With the look outside, the tilt turns with the head and
    // stays 4 degrees up. The other way round, a forward already along X would not be changed by a
    // turn about X, and this would read 0.
    EXPECT_NEAR(std::asin(forward.y) * math::kRad2Deg, 4.0f, 0.01f);
}

}  // namespace
}  // namespace ringshot
