/*
 * Writes times, combo and score into the scene's text labels and leaves out those that are null.
 * Times pass through formatN2, which rounds and groups a string of decimal digits instead of doing
 * float arithmetic. Combo and score are integers and need no such step.
 */
#include "classic/front/CanvasTextUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/engine/GameObject.h"
#include "platform/render/Text.h"

namespace ringshot::classic {

std::string CanvasTextUI::formatN2(float value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    // Seven significant digits first, as the runtime reads a single; "%.6e" gives d.dddddde+XX.
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.6e", static_cast<double>(std::fabs(value)));
    std::string digits;
    digits.push_back(scientific[0]);
    // Skips the point: 1234.5 prints as 1.234500e+03, giving digits "1234500" and exponent 3.
    digits.append(scientific + 2, 6);
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    // Digits down to the hundredths: the integer part's exponent + 1 of them, and two more.
    const int kept = exponent + 3;
    std::string hundredths;
    // 1234.5 has kept = 6 and yields "123450". Past seven digits zeros fill the places: 12345678
    // becomes "1234568000", shown as 12,345,680.00.
    if (kept > 0) {
        hundredths = digits.substr(0, static_cast<std::size_t>(std::min(kept, 7)));
        if (kept > 7) hundredths.append(static_cast<std::size_t>(kept - 7), '0');
    }
    // Halves away from zero: on the magnitude, a dropped first digit of 5 or more rounds up.
    if (kept >= 0 && kept < 7 && digits[static_cast<std::size_t>(kept)] >= '5') {
        // The carry runs back over nines: 9.996 starts as "999", turns into "000" and gains a
        // leading 1, so it reads 10.00.
        int i = static_cast<int>(hundredths.size()) - 1;
        while (i >= 0 && hundredths[static_cast<std::size_t>(i)] == '9')
            hundredths[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0)
            ++hundredths[static_cast<std::size_t>(i)];
        else
            hundredths.insert(hundredths.begin(), '1');
    }
    // Guarantees one integer digit: 0.005 has kept = 0, rounds to "1" and is padded to "001",
    // which reads 0.01.
    if (hundredths.size() < 3) hundredths.insert(0, 3 - hundredths.size(), '0');
    const std::string integer = hundredths.substr(0, hundredths.size() - 2);
    const bool zero = hundredths.find_first_not_of('0') == std::string::npos;
    std::string text;
    text.reserve(integer.size() + integer.size() / 3 + 4);
    if (value < 0 && !zero) text.push_back('-');
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: in "1234" that is at i =
        // 1.
        if (i > 0 && (integer.size() - i) % 3 == 0) text.push_back(',');
        text.push_back(integer[i]);
    }
    text.push_back('.');
    text.append(hundredths, hundredths.size() - 2, 2);
    return text;
}

void CanvasTextUI::OnEnable() {
    SetVisible(false);
}

void CanvasTextUI::SetVisible(bool visible) {
    if (Display) Display->SetActive(visible);
}

void CanvasTextUI::SetLeftTime(float time) {
    if (LeftTimeLabel) LeftTimeLabel->setText(formatN2(time));
}

void CanvasTextUI::SetComboTimer(float time) {
    if (ComboTimeLabel) ComboTimeLabel->setText(formatN2(time));
}

void CanvasTextUI::SetComboCount(int combo) {
    if (ComboCountLabel) ComboCountLabel->setText(std::to_string(combo));
}

void CanvasTextUI::SetScore(int score) {
    if (ScoreLabel) ScoreLabel->setText(std::to_string(score));
}

}  // namespace ringshot::classic
