#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace ringshot::classic {

// The classic game's clock: the left time (capped at PLAYTIME by explosions, not by time items), the
// run time reported as the play time, and the combo window that each explosion reopens. It only moves
// when the game update calls UpdateTimer, so a paused state machine freezes it.
class PuzzleTimer : public Component {
public:
    // Scene fields.
    float PLAYTIME = 60.0f;
    float COMBOTIME = 5.0f;

    float m_Timer = 0.0f;
    float m_RunTime = 0.0f;
    float m_ComboTimer = 0.0f;

    // Raised inside UpdateTimer; the game subscribes to both before the first tick.
    Event<> onTimeOver;
    // Raised in every tick in which no combo window is open.
    Event<> onComboEnd;

    float MAXPLAYTIME() const { return PLAYTIME; }
    float TimeLeft() const { return m_Timer; }
    float TotalElapsedTime() const { return m_RunTime; }
    float ComboTimeLeft() const { return m_ComboTimer; }
    // The length of the combo window opened last (0 until the first explosion).
    float MAXCOMBOTIME() const { return _maxComboTime; }
    void setMAXCOMBOTIME(float seconds) { _maxComboTime = seconds; }
    bool isActive() const { return _active; }
    bool inCombo() const { return m_ComboTimer > 0.0f; }

    void StartTimer();
    void StopTimer() { _active = false; }
    void ReworkTimer() { _active = true; }
    // An explosion as combo number `comboCount`: opens the window and adds the time bonus.
    void Action(int comboCount);
    void AddTime(float t) { m_Timer += t; }
    // One tick of the engine's scaled frame time.
    void UpdateTimer();
    void UpdateTimer(float dt);

    // The window length and the time bonus of an explosion, as Action applies them.
    static float comboWindow(float comboTime, int combo);
    static float timeBonus(int combo, float runTime);

private:
    float _maxComboTime = 0.0f;
    bool _active = false;
};

}  // namespace ringshot::classic
