#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputTypes.h"
#include "platform/input/RawInput.h"

namespace ringshot {

class Transform;
class World;

// This frame's input as the game reads it: the active and connected controllers, held buttons and
// keys with their down and up edges, the hand controllers' poses, and the requests the game makes of
// the VR runtime (its global menu, its quit dialog).
//
// beginFrame() takes a snapshot of the raw report (polling the backend first, if one is set); every
// query answers from that snapshot until the next beginFrame, so all components of a frame agree. A
// down or up edge is seen during exactly the one frame whose snapshot first shows the change; a press
// and release that both fall between two snapshots is not seen at all.
class InputState {
public:
    InputState();
    ~InputState();
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    // The backend polled at each beginFrame (nullptr: none; the raw report is then written directly).
    void setBackend(InputBackend* backend) { backend_ = backend; }
    InputBackend* backend() const { return backend_; }
    // The report a backend writes between frames.
    RawInput& raw() { return raw_; }

    void beginFrame();
    // Runs beginFrame at the start of every frame of the world (its frame-begin event), before any
    // component ticks. One world at a time; attaching again moves the hook.
    void attach(World& world);
    // Removes the hook; the world must still exist. (Destroying the state without detaching is safe:
    // the hook then does nothing.)
    void detach();
    // How many frames have begun.
    std::uint64_t frameCount() const { return frameCount_; }

    ControllerKind activeController() const { return active_; }
    ControllerMask connectedMask() const { return connected_; }
    bool isConnected(ControllerKind controller) const {
        return (connected_ & controllerBit(controller)) != 0;
    }
    // True when the active controller is a tracked remote, left or right.
    bool isTrackedRemoteActive() const;

    // Buttons of the active controller.
    bool get(VirtualButton button) const { return get(button, active_); }
    bool getDown(VirtualButton button) const { return getDown(button, active_); }
    bool getUp(VirtualButton button) const { return getUp(button, active_); }
    // Buttons of one controller. Controllers that are neither connected nor active read as released.
    bool get(VirtualButton button, ControllerKind controller) const;
    bool getDown(VirtualButton button, ControllerKind controller) const;
    bool getUp(VirtualButton button, ControllerKind controller) const;
    // The button on any controller: held on one, went down on one, went up on one. The raw back button
    // of any controller is getAny(VirtualButton::Back) and its down and up forms.
    bool getAny(VirtualButton button) const;
    bool getDownAny(VirtualButton button) const;
    bool getUpAny(VirtualButton button) const;

    bool getKey(Key key) const { return bit(keys_, static_cast<unsigned>(key)); }
    bool getKeyDown(Key key) const { return bit(keys_ & ~previousKeys_, static_cast<unsigned>(key)); }
    bool getKeyUp(Key key) const { return bit(previousKeys_ & ~keys_, static_cast<unsigned>(key)); }

    // Mouse buttons 0 to 2; any other index reads as released.
    bool getMouseButton(int index) const;
    bool getMouseButtonDown(int index) const;
    bool getMouseButtonUp(int index) const;

    // Pose of the hand controller in tracking space.
    glm::vec3 handPosition(Hand hand) const { return handPosition_[static_cast<std::size_t>(hand)]; }
    glm::quat handRotation(Hand hand) const { return handRotation_[static_cast<std::size_t>(hand)]; }
    // Where a hand is drawn, in tracking space: its pose, unless the backend draws it elsewhere.
    glm::vec3 drawnHandPosition(Hand hand) const {
        return drawnHandPosition_[static_cast<std::size_t>(hand)];
    }
    glm::quat drawnHandRotation(Hand hand) const {
        return drawnHandRotation_[static_cast<std::size_t>(hand)];
    }
    // The desktop's gaze ray in tracking space (see RawInput::hasViewRay); false when the backend has none.
    bool viewRay(glm::vec3* origin, glm::vec3* direction) const;
    // Pose of the active tracked remote in tracking space; the origin and no rotation when no tracked
    // remote is active.
    glm::vec3 remotePosition() const;
    glm::quat remoteRotation() const;

    // The controller anchor nodes of the camera rig: the tracking-space root and a left and a right
    // hand anchor under it. Each beginFrame gives the hand anchors the hand poses as their local pose,
    // so they follow the controllers in tracking space. Any of them may be null.
    void setAnchors(Transform* trackingSpace, Transform* leftHand, Transform* rightHand);
    Transform* trackingSpace() const;
    Transform* handAnchor(Hand hand) const;
    // The nodes the hands are drawn from (lasers, held pieces), placed at the drawn hand poses each
    // beginFrame; they only show, and never decide what the pointer hits. Either may be null.
    void setDrawnAnchors(Transform* leftHand, Transform* rightHand);
    Transform* drawnAnchor(Hand hand) const;

    // This frame's typed text (see RawInput::typed).
    const std::string& typedText() const { return typed_; }
    glm::vec2 leftStick() const { return leftStick_; }
    // A name entry asks for the physical keyboard's letters in the frame it reads them, so the app
    // leaves its own letter shortcuts alone while one is shown.
    void requestTextEntry() { textEntryFrame_ = frameCount_; }
    bool textEntryWanted() const { return frameCount_ > 0 && textEntryFrame_ == frameCount_; }

    // Requests of the VR runtime's system UI. The app (or the runtime backend) takes them and acts.
    // A long back press asks for the global menu: the rest of that press, its release included,
    // belongs to the menu, so backPressTaken() tells the screens beneath to ignore it.
    void requestGlobalMenu() {
        ++globalMenuRequests_;
        backPressTaken_ = true;
    }
    bool backPressTaken() const { return backPressTaken_; }
    void requestQuitDialog() { ++quitDialogRequests_; }
    // The player asked for the view to be recentred (the settings screen's button, a key, a gesture).
    void requestRecentre() { ++recentreRequests_; }
    bool takeRecentreRequest();
    // Returns whether a request was pending and clears it.
    bool takeGlobalMenuRequest();
    bool takeQuitDialogRequest();
    int pendingGlobalMenuRequests() const { return globalMenuRequests_; }
    int pendingQuitDialogRequests() const { return quitDialogRequests_; }

    // The state the game reads: the current world's. Until one is installed, an instance of the world's
    // own that no backend feeds (so nothing is ever held).
    static InputState& current();
    // Installs state as the current world's (nullptr: back to the built-in one) and returns the one
    // before.
    static InputState* setCurrent(InputState* state);

private:
    static bool bit(unsigned bits, unsigned index) { return ((bits >> index) & 1u) != 0; }
    std::uint16_t buttonsOf(ControllerKind controller, bool previous) const;

    InputBackend* backend_ = nullptr;
    RawInput raw_;
    std::uint64_t frameCount_ = 0;

    ControllerKind active_ = ControllerKind::None;
    ControllerMask connected_ = 0;
    std::array<std::uint16_t, kControllerKindCount> buttons_{};
    std::array<std::uint16_t, kControllerKindCount> previousButtons_{};
    unsigned keys_ = 0;
    unsigned previousKeys_ = 0;
    unsigned mouse_ = 0;
    unsigned previousMouse_ = 0;
    std::array<glm::vec3, 2> handPosition_;
    std::array<glm::quat, 2> handRotation_;
    std::array<glm::vec3, 2> drawnHandPosition_;
    std::array<glm::quat, 2> drawnHandRotation_;
    std::string typed_;
    glm::vec2 leftStick_{0.0f};
    std::uint64_t textEntryFrame_ = 0;
    bool hasViewRay_ = false;
    glm::vec3 viewRayOrigin_{0.0f};
    glm::vec3 viewRayDirection_{0.0f, 0.0f, 1.0f};

    Ref<Transform> trackingSpace_;
    std::array<Ref<Transform>, 2> handAnchors_;
    std::array<Ref<Transform>, 2> drawnAnchors_;
    World* world_ = nullptr;
    Event<>::Handle frameHook_ = 0;
    // The frame hook holds this weakly, so that a state destroyed before its world leaves behind a hook
    // that does nothing instead of one that touches freed memory.
    std::shared_ptr<InputState*> self_;

    int globalMenuRequests_ = 0;
    bool backPressTaken_ = false;
    int quitDialogRequests_ = 0;
    int recentreRequests_ = 0;
};

}  // namespace ringshot
