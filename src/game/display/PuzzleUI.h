#pragma once

#include "platform/engine/Component.h"

namespace ringshot {

// The in-game display as the game logic sees it: a time gauge, a second gauge (HP in the main mode, a
// combo timer in the classic mode) and a score. The base shows nothing; each mode supplies its display.
class PuzzleUI : public Component {
public:
    float TotalTime() const { return _totalTime; }
    void setTotalTime(float seconds) { _totalTime = seconds; }
    float TotalComboTime() const { return _totalComboTime; }
    void setTotalComboTime(float value) { _totalComboTime = value; }

    virtual void SetVisible(bool visible) { (void)visible; }
    virtual void SetLeftTime(float time) { (void)time; }
    virtual void SetComboTimer(float time) { (void)time; }
    virtual void SetComboCount(int combo) { (void)combo; }
    virtual void SetScore(int score) { (void)score; }

    // Write-only forms of the setters.
    void setLeftTime(float time) { SetLeftTime(time); }
    void setComboTimer(float time) { SetComboTimer(time); }
    void setComboCount(int combo) { SetComboCount(combo); }
    void setScore(int score) { SetScore(score); }

private:
    float _totalTime = 0.0f;
    float _totalComboTime = 0.0f;
};

}  // namespace ringshot
