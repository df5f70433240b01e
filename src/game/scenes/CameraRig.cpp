#include "game/scenes/CameraRig.h"

#include "platform/input/InputState.h"

namespace ringshot {

void CameraRig::Awake() { InputState::current().setAnchors(trackingSpace.get(), leftHand.get(), rightHand.get()); }

void CameraRig::OnDestroy() {
    InputState& input = InputState::current();
    if (input.trackingSpace() == trackingSpace.get()) input.setAnchors(nullptr, nullptr, nullptr);
}

}  // namespace ringshot
