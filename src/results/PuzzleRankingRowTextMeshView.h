#pragma once

#include "results/PuzzleRankingRowView.h"

namespace ringshot {

class TextMesh;

// A ranking row as five 3D text labels: rank, name, score, play time and date.
class PuzzleRankingRowTextMeshView : public PuzzleRankingRowView {
public:
    // --- set by the scene (RankLabel may be left empty) ---
    Ref<TextMesh> RankLabel;
    Ref<TextMesh> NameLabel;
    Ref<TextMesh> ScoreLabel;
    Ref<TextMesh> TimeLabel;
    Ref<TextMesh> DateLabel;

    using PuzzleRankingRowView::SetData;
    void SetData(std::int32_t rank, const std::string& name, std::int32_t score, float playtime,
                 const std::string& date) override;
    // Where the name is drawn, in world space.
    vec3 getKeyboardPosition() override;
};

}  // namespace ringshot
