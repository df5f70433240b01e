#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class PuzzleRankingData;
class PuzzleRankingRowView;
class RankingData;

// The ranking table as one row view per rank, from the top row down. Rows beyond the table's length
// show the table's "DEF" placeholder.
class PuzzleRankingView : public Component {
public:
    // --- set by the scene ---
    std::vector<Ref<PuzzleRankingRowView>> Rows;

    std::int32_t RowCount() const { return static_cast<std::int32_t>(Rows.size()); }

    // Every row view, numbered from 1.
    void SetData(const PuzzleRankingData& data);
    // One row view with the rank number to show.
    void SetData(std::int32_t index, std::int32_t rank, const RankingData& data);
    // The local position of row view `index` (a marker placed beside the rows uses it); zero outside.
    vec3 GetPosition(std::int32_t index) const;

    void OnEnable() override;
};

}  // namespace ringshot
