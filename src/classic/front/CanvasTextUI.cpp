#include "classic/front/CanvasTextUI.h"

#include <cmath>
#include <cstdint>

#include "platform/render/Text.h"

namespace ringshot::classic {

std::string CanvasTextUI::formatN2(float value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    const double hundredths = std::nearbyint(static_cast<double>(value) * 100.0);
    const bool negative = hundredths < 0;
    const auto magnitude = static_cast<std::uint64_t>(std::fabs(hundredths));
    std::string whole;
    const std::string digits = std::to_string(magnitude / 100);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) whole.push_back(',');
        whole.push_back(digits[i]);
    }
    const auto cents = static_cast<unsigned>(magnitude % 100);
    std::string text;
    text.reserve(whole.size() + 4);
    if (negative && magnitude != 0) text.push_back('-');
    text.append(whole);
    text.push_back('.');
    text += static_cast<char>('0' + cents / 10);
    text += static_cast<char>('0' + cents % 10);
    return text;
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
