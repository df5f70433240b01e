/*
 * Runs the last lesson as two menu phases played one after the other, first the imitation title,
 * then the imitation shop. TutorialWork waits on menuPhase, which calls menuLoop once a frame
 * until a button's action calls loopEnd and clears the loop flag. menuLoop casts a ray at the UI
 * layer and turns the hit and the input into pointer calls on a MenuButton. The button under the
 * pointer and the pressed state live in prvButton and _pushFlag, so they outlast a frame and carry
 * over from one phase to the next.
 */
#include "tutorial/PuzzleRTutorial6.h"

#include "game/pointer/HandSetOriginTracker.h"
#include "game/pointer/PointerRay.h"
#include "menu/MenuButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/input/InputState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

namespace {

constexpr float kRayLength = 10.0f;

void setCursor(bool visible) {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(visible);
}

void setActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Built outside the lesson's routine: GCC 12 mishandles a lambda made inside a co_await expression.
std::function<void()> hider(const Ref<GameObject>& object) {
    // The Ref is captured by value, so the returned function keeps its own handle and can run
    // after the caller's is gone.
    return [object] { setActive(object, false); };
}

}  // namespace

Routine PuzzleRTutorial6::menuPhase(GameObject* root, bool shop) {
    if (root) root->SetActive(true);
    // Set before the loop starts, because loopEnd left it false at the end of the previous phase.
    loop = true;
    while (loop) {
        if (shop)
            FakeShopLoop();
        else
            FakeTitleLoop();
        co_await NextFrame();
    }
}

Routine PuzzleRTutorial6::TutorialWork() {
    setCursor(true);
    co_await menuPhase(FakeTitleRoot.get(), false);
    // menuPhase leaves its root visible. The title is hidden here, while the shop stays up until
    // the function from hider runs.
    setActive(FakeTitleRoot, false);
    co_await menuPhase(FakeShopRoot.get(), true);

    setActive(Arrow, false);
    // The scene starts the counter at 10 and prices the offered skin at 10, so taking it leaves 0.
    if (CoinText) CoinText->setText("0");
    setActive(CheckMark, true);
    setCursor(false);
    co_await WaitForSeconds(0.5f);
    co_await FanfareB(hider(FakeShopRoot));
    co_await WaitForSeconds(1.0f);
}

void PuzzleRTutorial6::FakeTitleLoop() {
    menuLoop(0.0f, false);
}

void PuzzleRTutorial6::FakeShopLoop() {
    menuLoop(0.15f, true);
}

void PuzzleRTutorial6::menuLoop(float rayStart, bool keepPress) {
    const InputState& input = InputState::current();
    const ControllerKind active = input.activeController();
    PointerRay ray = PointerRay::gaze();
    // The remote's ray, from its pose in tracking space, as every menu casts it.
    for (auto [remote, hand] : {std::pair{ControllerKind::RightTrackedRemote, Hand::Right},
                                std::pair{ControllerKind::LeftTrackedRemote, Hand::Left}})
        if (active == remote) ray = PointerRay::remote(hand);
    vec3 origin = ray.origin;
    const vec3 direction = ray.direction;
    // The cast length counts from the moved origin: with a unit direction the shop's ray reaches
    // 10.15 from the hand.
    origin += direction * rayStart;

    MenuButton* button = nullptr;
    RaycastHit hit;
    const bool hits = Physics::Raycast(origin, direction, hit, kRayLength, Layers::maskOf(Layers::UI));
    if (hits && hit.collider) button = hit.collider->GetComponent<MenuButton>();
    // The target marker follows the remote over these menus as over every other one; it would stay
    // where the last lesson's shot was aimed.
    if (input.isTrackedRemoteActive())
        if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance())
            tracker->SetTargetedPosition(hits ? hit.point : vec3(0.0f));

    if (!button) {
        if (MenuButton* previous = prvButton.get()) {
            previous->pointedNow = false;
            // A button hidden along with its menu, such as the title's shop button after the
            // change of phase, gets no PointerLeave.
            if (previous->gameObject()->activeInHierarchy()) previous->PointerLeave();
            prvButton = nullptr;
            if (!keepPress) _pushFlag = false;
        }
        return;
    }
    if (button != prvButton.get()) {
        if (MenuButton* previous = prvButton.get()) previous->pointedNow = false;
        if (MenuButton* previous = prvButton.get(); previous && previous->gameObject()->activeInHierarchy())
            previous->PointerLeave();
        prvButton = button;
        button->PointerEnter();
        if (!keepPress) _pushFlag = false;
    }
    using B = VirtualButton;
    for (ControllerKind remote : {ControllerKind::RightTrackedRemote, ControllerKind::LeftTrackedRemote}) {
        if (active != remote) continue;
        if (input.getDown(B::PrimaryIndexTrigger, remote) && !_pushFlag) {
            _pushFlag = true;
            button->PointerPush();
        } else if (input.getUp(B::PrimaryIndexTrigger, remote) && _pushFlag) {
            button->PointerRelease();
            _pushFlag = false;
        }
    }
    bool down = false, up = false;
    for (B b : {B::One, B::PrimaryShoulder, B::SecondaryShoulder, B::PrimaryIndexTrigger,
                B::SecondaryIndexTrigger}) {
        down = down || input.getDown(b);
        up = up || input.getUp(b);
    }
    // The flag is already set if the loop above took this press, so one pull of the trigger pushes
    // the button once even though both passes see it.
    if (down && !_pushFlag) {
        _pushFlag = true;
        button->PointerPush();
    } else if (up && _pushFlag) {
        button->PointerRelease();
        _pushFlag = false;
    }
}

}  // namespace ringshot
