#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class TextMesh;

// A score that counts up on its text from zero, fast at first and slowing toward the end, and stops
// on exactly the final score. A negative score is shown at once.
class ScoreCountUp : public Component {
public:
    static constexpr float kDuration = 1.2f;

    // --- set by the scene ---
    Ref<TextMesh> Text;

    void CountTo(std::int32_t score);
    bool counting() const { return counting_; }
    // What the text shows at `elapsed` seconds into counting up to `score`.
    static std::int32_t shownAt(std::int32_t score, float elapsed);

    void Update() override;

private:
    void show(std::int32_t value);

    std::int32_t target_ = 0;
    float elapsed_ = 0.0f;
    bool counting_ = false;
};

}  // namespace ringshot
