#pragma once

#include "game/display/PuzzleUI.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class TextMesh;
class TrackGaugeView;

// The main mode's display: the time and HP gauges and the score text.
class PuzzleGUI : public PuzzleUI {
public:
    Ref<TrackGaugeView> TimeGauge;
    Ref<TrackGaugeView> ComboTimeGauge;
    Ref<TextMesh> ScoreView;

    void OnEnable() override;
    void SetVisible(bool visible) override;
    void SetLeftTime(float time) override;
    void SetComboTimer(float time) override;
    void SetComboCount(int combo) override;
    void SetScore(int score) override;
};

}  // namespace ringshot
