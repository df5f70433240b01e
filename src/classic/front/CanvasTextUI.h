#pragma once

#include <string>

#include "game/display/PuzzleUI.h"
#include "platform/engine/Ref.h"

namespace ringshot {
class Text;
}

namespace ringshot::classic {

// The classic in-game display: four texts. Times read with two decimals and group separators
// ("1,234.50"), counts and the score in plain digits. SetVisible keeps the base's empty body: the
// texts stay where the scene put them.
class CanvasTextUI : public PuzzleUI {
public:
    // Scene fields.
    Ref<Text> LeftTimeLabel;
    Ref<Text> ComboTimeLabel;
    Ref<Text> ComboCountLabel;
    Ref<Text> ScoreLabel;

    void SetLeftTime(float time) override;
    void SetComboTimer(float time) override;
    void SetComboCount(int combo) override;
    void SetScore(int score) override;

    // Two decimals, halves to even, "," between thousands and "." before the decimals; a value that
    // rounds to zero reads "0.00" without a sign.
    static std::string formatN2(float value);
};

}  // namespace ringshot::classic
