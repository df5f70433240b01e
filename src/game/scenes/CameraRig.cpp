/*
 * Registers the rig's nodes with the shared input state and withdraws them on destruction.
 */
#include "game/scenes/CameraRig.h"

#include "platform/input/InputState.h"

namespace ringshot {

void CameraRig::Awake() {
    InputState& input = InputState::current();
    input.setAnchors(trackingSpace.get(), leftHand.get(), rightHand.get());
    input.setDrawnAnchors(leftHandModel.get(), rightHandModel.get());
}

void CameraRig::OnDestroy() {
    InputState& input = InputState::current();
    // If another rig has registered its tracking space since, its anchors must stay.
    if (input.trackingSpace() != trackingSpace.get()) return;
    input.setAnchors(nullptr, nullptr, nullptr);
    input.setDrawnAnchors(nullptr, nullptr);
}

}  // namespace ringshot
