#include "results/PuzzleResultTextView.h"

#include <cmath>
#include <cstdint>

#include "platform/render/TextMesh.h"
#include "results/ScoreCountUp.h"

namespace ringshot {

std::string formatPlaytime(float playtime) {
    // A stored row may hold any float; out of range, the cast to int would be undefined.
    const float whole = std::floor(playtime);
    if (!std::isfinite(whole) || whole < -2147483648.0f || whole >= 2147483648.0f) return "0'0\"0";
    const auto s = static_cast<std::int32_t>(whole);
    const float fraction = (playtime - whole) * 100.0f;
    const auto h = static_cast<std::int32_t>(std::floor(fraction));
    return std::to_string(s / 60) + "'" + std::to_string(s % 60) + "\"" + std::to_string(h);
}

void PuzzleResultTextView::UpdateView(const PuzzleResultData& data) {
    if (CountUp)
        CountUp->CountTo(data.Score);
    else if (Score)
        Score->setText(std::to_string(data.Score));
    if (PlayTime) PlayTime->setText(formatPlaytime(data.Playtime));
}

}  // namespace ringshot
