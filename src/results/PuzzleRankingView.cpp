/*
 * Spreads a ranking table over the row views. The zero-based index picks the view, and the table
 * form shows index + 1 as the rank. An empty entry in Rows is skipped but keeps its index, so the
 * ranks below it do not shift.
 */
#include "results/PuzzleRankingView.h"

#include "platform/engine/Transform.h"
#include "results/PuzzleRankingRowView.h"
#include "storage/PuzzleRankingData.h"

namespace ringshot {

void PuzzleRankingView::OnEnable() {
    for (const auto& row : Rows)
        if (row) row->RegistRootView(this);
}

void PuzzleRankingView::SetData(const PuzzleRankingData& data) {
    for (std::int32_t i = 0; i < RowCount(); ++i)
        if (PuzzleRankingRowView* row = Rows[static_cast<std::size_t>(i)].get())
            row->SetData(i + 1, data.GetData(i));
}

// The index only picks the view and the rank is only printed, so view 0 can show rank 11 of a
// longer list.
void PuzzleRankingView::SetData(std::int32_t index, std::int32_t rank, const RankingData& data) {
    if (index < 0 || index >= RowCount()) return;
    if (PuzzleRankingRowView* row = Rows[static_cast<std::size_t>(index)].get()) row->SetData(rank, data);
}

vec3 PuzzleRankingView::GetPosition(std::int32_t index) const {
    if (index < 0 || index >= RowCount()) return vec3(0.0f);
    const PuzzleRankingRowView* row = Rows[static_cast<std::size_t>(index)].get();
    return row ? row->transform()->localPosition() : vec3(0.0f);
}

}  // namespace ringshot
