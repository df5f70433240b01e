/*
 * Writes one ranking row into its text labels and skips those that are not set. Play times go
 * through formatPlaytime, so they read the same here as on the result panel.
 */
#include "results/PuzzleRankingRowTextMeshView.h"

#include "platform/engine/Transform.h"
#include "platform/render/TextMesh.h"
#include "results/PuzzleResultTextView.h"

namespace ringshot {

void PuzzleRankingRowTextMeshView::SetData(std::int32_t rank, const std::string& name, std::int32_t score,
                                           float playtime, const std::string& date) {
    // An empty text is set rather than nothing, so a number left from an earlier row is cleared.
    if (RankLabel) RankLabel->setText(rank > 0 ? std::to_string(rank) : std::string());
    if (NameLabel) NameLabel->setText(name);
    if (ScoreLabel) ScoreLabel->setText(std::to_string(score));
    if (TimeLabel) TimeLabel->setText(formatPlaytime(playtime));
    if (DateLabel) DateLabel->setText(date);
}

vec3 PuzzleRankingRowTextMeshView::getKeyboardPosition() {
    return NameLabel ? NameLabel->transform()->position() : vec3(0.0f);
}

}  // namespace ringshot
