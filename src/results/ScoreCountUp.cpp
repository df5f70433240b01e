/*
 * Animates a score text: CountTo stores the target and restarts the clock, then Update advances
 * the time and shows the value shownAt computes for it.
 */
#include "results/ScoreCountUp.h"

#include <cmath>
#include <string>

#include "platform/engine/Time.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

std::int32_t ScoreCountUp::shownAt(std::int32_t score, float elapsed) {
    // Zero and negative scores skip the easing, as does any time from kDuration on, which makes
    // the last value exact.
    if (score <= 0 || !(elapsed < kDuration)) return score;
    const float t = std::max(elapsed, 0.0f) / kDuration;
    // Cubic ease-out: halfway, t = 0.5 gives 0.875, so 1000 shows as 875.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    // In double: a large score times a fraction must not round up past the score itself.
    const auto value = static_cast<std::int32_t>(std::floor(static_cast<double>(score) * eased));
    return std::min(value, score);
}

void ScoreCountUp::CountTo(std::int32_t score) {
    target_ = score;
    elapsed_ = 0.0f;
    counting_ = score > 0;
    show(shownAt(target_, elapsed_));
}

void ScoreCountUp::Update() {
    if (!counting_) return;
    elapsed_ += Time::deltaTime();
    const std::int32_t value = shownAt(target_, elapsed_);
    show(value);
    counting_ = elapsed_ < kDuration;
}

void ScoreCountUp::show(std::int32_t value) {
    if (Text) Text->setText(std::to_string(value));
}

}  // namespace ringshot
