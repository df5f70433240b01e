/*
 * Connects a row view to its table view and unpacks a row for the virtual SetData that subclasses
 * override.
 */
#include "results/PuzzleRankingRowView.h"

#include "common/RankingData.h"
#include "results/PuzzleRankingView.h"

namespace ringshot {

void PuzzleRankingRowView::RegistRootView(PuzzleRankingView* view) {
    RootView = view;
}

// An override of the long form hides this one by name; a subclass needs a using declaration, as
// PuzzleRankingRowTextMeshView has.
void PuzzleRankingRowView::SetData(std::int32_t rank, const RankingData& data) {
    SetData(rank, data.name, data.score, data.playtime, data.date);
}

void PuzzleRankingRowView::SetData(std::int32_t, const std::string&, std::int32_t, float,
                                   const std::string&) {}

vec3 PuzzleRankingRowView::getKeyboardPosition() {
    return vec3(0.0f);
}

}  // namespace ringshot
