#pragma once

#include <cstdint>

#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/input/InputBackend.h"

namespace ringshot {
class Transform;
}

namespace ringshot::prototypes::test {

// Plays like someone who does not know the rules: now and then it turns the head to a random spot
// around the ring (or off it), and it presses and releases mouse button 0 and the primary button at
// random. The same seed gives the same player.
class RandomInputBot : public InputBackend {
public:
    explicit RandomInputBot(std::uint32_t seed) : random_(seed) {}

    // The head it turns; without one it only presses.
    void setHead(Transform* head);
    void poll(RawInput& raw) override;

    int presses() const { return presses_; }

private:
    Random random_;
    Ref<Transform> head_;
    bool mouseHeld_ = false;
    bool buttonHeld_ = false;
    int presses_ = 0;
};

}  // namespace ringshot::prototypes::test
