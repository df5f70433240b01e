/*
 * Turns a raw device report into the input the game reads during one frame. Once attached, a
 * world's frame-begin event calls beginFrame(), which polls the backend, moves the last buttons,
 * keys and mouse bits aside as the previous ones and copies in the new report. The down and up
 * queries compare those two sets. The anchor transforms get the hand poses in the same pass.
 * Requests for the menu, the quit dialog and recentring are counted until a take call clears them.
 */
#include "platform/input/InputState.h"

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace ringshot {

// The poses start from the report's own initial values, so a query before the first beginFrame()
// reads those. This relies on raw_ being declared ahead of the pose members, since members
// initialise in declaration order.
InputState::InputState()
    : handPosition_(raw_.handPosition),
      handRotation_(raw_.handRotation),
      drawnHandPosition_(raw_.drawnHandPosition),
      drawnHandRotation_(raw_.drawnHandRotation),
      self_(std::make_shared<InputState*>(this)) {}

InputState::~InputState() {
    // Without this, current() could still return a reference to this destroyed state in a world
    // that had it installed.
    WorldServices::forget(this);
}

void InputState::attach(World& world) {
    // Drops the old hook first, so attaching again, even to the same world, doesn't leave two
    // hooks that both call beginFrame().
    if (world_) detach();
    world_ = &world;
    std::weak_ptr<InputState*> self = self_;
    frameHook_ = world.onFrameBegin().add([self] {
        if (auto alive = self.lock()) (*alive)->beginFrame();
    });
}

void InputState::detach() {
    if (world_) world_->onFrameBegin().remove(frameHook_);
    world_ = nullptr;
    frameHook_ = 0;
}

void InputState::setAnchors(Transform* trackingSpace, Transform* leftHand, Transform* rightHand) {
    trackingSpace_ = trackingSpace;
    handAnchors_[0] = leftHand;
    handAnchors_[1] = rightHand;
}

void InputState::setDrawnAnchors(Transform* leftHand, Transform* rightHand) {
    drawnAnchors_[0] = leftHand;
    drawnAnchors_[1] = rightHand;
}

Transform* InputState::drawnAnchor(Hand hand) const {
    // Reads as null when no anchor was set or its transform has been destroyed.
    return drawnAnchors_[static_cast<std::size_t>(hand)].get();
}

bool InputState::viewRay(glm::vec3* origin, glm::vec3* direction) const {
    // On false the output arguments keep their old values; on true either may be null if the
    // caller doesn't need it.
    if (!hasViewRay_) return false;
    if (origin) *origin = viewRayOrigin_;
    if (direction) *direction = viewRayDirection_;
    return true;
}

Transform* InputState::trackingSpace() const {
    return trackingSpace_.get();
}

Transform* InputState::handAnchor(Hand hand) const {
    return handAnchors_[static_cast<std::size_t>(hand)].get();
}

InputState& InputState::current() {
    if (InputState* state = WorldServices::active().input) return *state;
    // A world without input reads one that nothing feeds, its own.
    if (World::hasCurrent()) return World::current().state<InputState>();
    // Shared by all callers for as long as no world exists and no state is installed.
    static InputState outside;
    return outside;
}

InputState* InputState::setCurrent(InputState* state) {
    // May be null, when the built-in state was in use; passing the result back to setCurrent()
    // restores that too.
    InputState* previous = WorldServices::active().input;
    WorldServices::active().input = state;
    return previous;
}

// Meant to run once per frame: a second call with an unchanged report makes previous and current
// equal, so edges vanish before components read them.
void InputState::beginFrame() {
    if (backend_) backend_->poll(raw_);
    ++frameCount_;

    active_ = raw_.active;
    connected_ = raw_.connected & ~kActiveControllerBit;
    // Must come before the loop overwrites buttons_, or no edge would ever show.
    previousButtons_ = buttons_;
    for (std::size_t i = 0; i < kControllerKindCount; ++i) {
        // The active controller counts as present even if its connected bit is unset, while the
        // None slot stays at zero.
        const auto kind = static_cast<ControllerKind>(i);
        // A controller that went away reads as released, so its held buttons end with an up edge.
        const bool present = kind != ControllerKind::None && (isConnected(kind) || kind == active_);
        buttons_[i] = present ? raw_.buttons[i] : std::uint16_t{0};
    }
    previousKeys_ = keys_;
    keys_ = raw_.keys;
    // A taken back press ends in the frame after its release (the release frame itself is still taken).
    if (backPressTaken_ && !getUpAny(VirtualButton::Back) && !getKeyUp(Key::Escape) &&
        !getAny(VirtualButton::Back) && !getKey(Key::Escape))
        backPressTaken_ = false;
    previousMouse_ = mouse_;
    mouse_ = raw_.mouseButtons;
    handPosition_ = raw_.handPosition;
    handRotation_ = raw_.handRotation;
    drawnHandPosition_ = raw_.drawnHandPosition;
    drawnHandRotation_ = raw_.drawnHandRotation;
    // A moved-from string has unspecified contents, so the clear that follows makes sure no text
    // is delivered twice.
    typed_ = std::move(raw_.typed);
    raw_.typed.clear();
    leftStick_ = raw_.leftStick;
    hasViewRay_ = raw_.hasViewRay;
    viewRayOrigin_ = raw_.viewRayOrigin;
    viewRayDirection_ = raw_.viewRayDirection;
    for (std::size_t hand = 0; hand < 2; ++hand) {
        if (Transform* anchor = handAnchors_[hand].get()) {
            anchor->setLocalPosition(handPosition_[hand]);
            anchor->setLocalRotation(handRotation_[hand]);
        }
        if (Transform* drawn = drawnAnchors_[hand].get()) {
            drawn->setLocalPosition(drawnHandPosition_[hand]);
            drawn->setLocalRotation(drawnHandRotation_[hand]);
        }
    }
}

bool InputState::isTrackedRemoteActive() const {
    return active_ == ControllerKind::LeftTrackedRemote || active_ == ControllerKind::RightTrackedRemote;
}

std::uint16_t InputState::buttonsOf(ControllerKind controller, bool previous) const {
    const auto index = static_cast<std::size_t>(controller);
    // An out-of-range controller reads as nothing held, which also keeps the array access in
    // bounds.
    if (index >= kControllerKindCount) return 0;
    return previous ? previousButtons_[index] : buttons_[index];
}

bool InputState::get(VirtualButton button, ControllerKind controller) const {
    return bit(buttonsOf(controller, false), static_cast<unsigned>(button));
}

bool InputState::getDown(VirtualButton button, ControllerKind controller) const {
    const unsigned now = buttonsOf(controller, false);
    const unsigned before = buttonsOf(controller, true);
    // With before 0101 and now 0110, now & ~before gives 0010: only the newly pressed bit. getUp
    // swaps the two and gets 0001.
    return bit(now & ~before, static_cast<unsigned>(button));
}

bool InputState::getUp(VirtualButton button, ControllerKind controller) const {
    const unsigned now = buttonsOf(controller, false);
    const unsigned before = buttonsOf(controller, true);
    return bit(before & ~now, static_cast<unsigned>(button));
}

bool InputState::getAny(VirtualButton button) const {
    for (std::size_t i = 0; i < kControllerKindCount; ++i)
        if (get(button, static_cast<ControllerKind>(i))) return true;
    return false;
}

bool InputState::getDownAny(VirtualButton button) const {
    // Edges are judged per controller, so this is true even while another controller already holds
    // the same button.
    for (std::size_t i = 0; i < kControllerKindCount; ++i)
        if (getDown(button, static_cast<ControllerKind>(i))) return true;
    return false;
}

bool InputState::getUpAny(VirtualButton button) const {
    for (std::size_t i = 0; i < kControllerKindCount; ++i)
        if (getUp(button, static_cast<ControllerKind>(i))) return true;
    return false;
}

bool InputState::getMouseButton(int index) const {
    // The range test comes first because a negative index would turn into a huge shift count.
    return index >= 0 && index < kMouseButtonCount && bit(mouse_, static_cast<unsigned>(index));
}

bool InputState::getMouseButtonDown(int index) const {
    return index >= 0 && index < kMouseButtonCount &&
           bit(mouse_ & ~previousMouse_, static_cast<unsigned>(index));
}

bool InputState::getMouseButtonUp(int index) const {
    return index >= 0 && index < kMouseButtonCount &&
           bit(previousMouse_ & ~mouse_, static_cast<unsigned>(index));
}

glm::vec3 InputState::remotePosition() const {
    if (active_ == ControllerKind::LeftTrackedRemote) return handPosition(Hand::Left);
    if (active_ == ControllerKind::RightTrackedRemote) return handPosition(Hand::Right);
    return glm::vec3(0.0f);
}

glm::quat InputState::remoteRotation() const {
    if (active_ == ControllerKind::LeftTrackedRemote) return handRotation(Hand::Left);
    if (active_ == ControllerKind::RightTrackedRemote) return handRotation(Hand::Right);
    // glm takes w first, so this is the identity rotation.
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

bool InputState::takeRecentreRequest() {
    // Several requests collapse into one: after three, the first call returns true and the next
    // false.
    const bool pending = recentreRequests_ > 0;
    recentreRequests_ = 0;
    return pending;
}

bool InputState::takeGlobalMenuRequest() {
    if (globalMenuRequests_ == 0) return false;
    // Leaves backPressTaken_ set, since that lasts until beginFrame() sees the back press has
    // ended.
    globalMenuRequests_ = 0;
    return true;
}

bool InputState::takeQuitDialogRequest() {
    if (quitDialogRequests_ == 0) return false;
    quitDialogRequests_ = 0;
    return true;
}

}  // namespace ringshot
