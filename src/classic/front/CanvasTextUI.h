#pragma once

#include <string>

#include "game/display/PuzzleUI.h"
#include "platform/engine/Ref.h"

namespace ringshot {
class GameObject;
class Text;
}  // namespace ringshot

namespace ringshot::classic {

// The classic in-game display: four texts. Times read with two decimals and group separators
// ("1,234.50"), counts and the score in plain digits. SetVisible shows and hides the object that holds
// the texts (when the scene names one), so "0.00" and the last score do not hang in front of the
// result, ranking and title screens; the display starts hidden when it is enabled.
class CanvasTextUI : public PuzzleUI {
public:
    // Scene fields. `Display` may be empty: the texts then stay where the scene put them.
    Ref<GameObject> Display;
    Ref<Text> LeftTimeLabel;
    Ref<Text> ComboTimeLabel;
    Ref<Text> ComboCountLabel;
    Ref<Text> ScoreLabel;

    void OnEnable() override;
    void SetVisible(bool visible) override;
    void SetLeftTime(float time) override;
    void SetComboTimer(float time) override;
    void SetComboCount(int combo) override;
    void SetScore(int score) override;

    // The runtime's standard "N2": the value read to seven significant digits, then two decimals with
    // halves away from zero, "," between thousands and "." before the decimals; a value that rounds to
    // zero reads "0.00" without a sign.
    static std::string formatN2(float value);
};

}  // namespace ringshot::classic
