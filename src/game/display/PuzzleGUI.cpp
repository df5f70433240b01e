/*
 * Turns the game's times and score into gauge rates and text, skipping any view that is not set.
 */
#include "game/display/PuzzleGUI.h"

#include <string>

#include "game/display/TrackGaugeView.h"
#include "platform/engine/GameObject.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

// Both gauges start hidden until SetVisible(true) is called.
void PuzzleGUI::OnEnable() {
    SetVisible(false);
}

void PuzzleGUI::SetVisible(bool visible) {
    // The score stays visible after the game: only the gauges come and go.
    if (TimeGauge) TimeGauge->gameObject()->SetActive(visible);
    if (ComboTimeGauge) ComboTimeGauge->gameObject()->SetActive(visible);
}

void PuzzleGUI::SetLeftTime(float time) {
    // The gauge takes a share: 15 of 60 seconds gives 0.25. A total of zero gives an empty gauge
    // instead of a division by zero.
    if (TimeGauge) TimeGauge->setValue(TotalTime() > 0.0f ? time / TotalTime() : 0.0f);
}

void PuzzleGUI::SetComboTimer(float time) {
    if (ComboTimeGauge) ComboTimeGauge->setValue(TotalComboTime() > 0.0f ? time / TotalComboTime() : 0.0f);
}

void PuzzleGUI::SetComboCount(int combo) {
    (void)combo;
}

void PuzzleGUI::SetScore(int score) {
    if (ScoreView) ScoreView->setText(std::to_string(score));
}

}  // namespace ringshot
