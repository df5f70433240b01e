/*
 * Counts down the play time and the combo window while active, refills both on Action, and raises
 * an event once either has run out.
 */
#include "classickit/PuzzleTimer.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace ringshot::classic {

void PuzzleTimer::StartTimer() {
    _active = true;
    m_ComboTimer = 0.0f;
    m_Timer = PLAYTIME;
    m_RunTime = 0.0f;
}

float PuzzleTimer::comboWindow(float comboTime, int combo) {
    // With comboTime 5 the window is 4.75 s at combo 1 and reaches its 2.5 s floor at combo 10.
    return std::max(2.5f, comboTime - 0.25f * static_cast<float>(combo));
}

float PuzzleTimer::timeBonus(int combo, float runTime) {
    // Combo 4 after 20 s of play gives 3 + 0.4 - 1 = 2.4 s.
    return std::max(0.5f, 3.0f + 0.1f * static_cast<float>(combo) - 0.05f * runTime);
}

void PuzzleTimer::Action(int comboCount) {
    const float window = comboWindow(COMBOTIME, comboCount);
    m_ComboTimer = window;
    _maxComboTime = window;
    m_Timer = std::min(PLAYTIME, m_Timer + timeBonus(comboCount, m_RunTime));
}

void PuzzleTimer::UpdateTimer() {
    UpdateTimer(Time::deltaTime());
}

void PuzzleTimer::UpdateTimer(float dt) {
    if (!_active) return;
    if (m_Timer > 0.0f) {
        m_Timer -= dt;
        m_RunTime += dt;
    } else {
        // Reached in the tick after the time ran out; the combo part below still runs in this
        // tick.
        m_Timer = 0.0f;
        _active = false;
        onTimeOver.raise();
    }
    if (m_ComboTimer > 0.0f) {
        m_ComboTimer -= dt;
    } else {
        m_ComboTimer = 0.0f;
        onComboEnd.raise();
    }
}

}  // namespace ringshot::classic
