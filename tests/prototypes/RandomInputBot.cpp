/*
 * Plays random remote input: each poll may turn the head and flip two held states, then writes
 * both states out whether or not they changed.
 */
#include "RandomInputBot.h"

#include "platform/engine/Transform.h"

namespace ringshot::prototypes::test {

void RandomInputBot::setHead(Transform* head) {
    head_ = head;
}

void RandomInputBot::poll(RawInput& raw) {
    raw.active = ControllerKind::Remote;
    raw.setConnected(ControllerKind::Remote, true);
    // Without a head the test stops before drawing a number, so one seed gives different presses
    // with and without a head.
    if (head_ && random_.value() < 0.08f) {
        // Mostly at the ring's rows, sometimes above or below them.
        const float yaw = random_.Range(0.0f, 360.0f);
        const float pitch = random_.Range(-35.0f, 35.0f);
        head_->setLocalRotation(math::euler(pitch, yaw, 0.0f));
    }
    if (random_.value() < 0.2f) {
        mouseHeld_ = !mouseHeld_;
        if (mouseHeld_) ++presses_;
    }
    if (random_.value() < 0.05f) buttonHeld_ = !buttonHeld_;
    raw.setMouseButton(0, mouseHeld_);
    raw.setButton(ControllerKind::Remote, VirtualButton::One, buttonHeld_);
}

}  // namespace ringshot::prototypes::test
