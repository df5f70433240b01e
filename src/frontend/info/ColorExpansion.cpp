/*
 * Cuts a colour code into two-digit pairs, has HexToDec read each one and divides by 255 to get
 * channels from 0 to 1.
 */
#include "frontend/info/ColorExpansion.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace ringshot {

Color ColorExpansion::MakeFromCode(std::string_view SColor) {
    // Whole pairs only: seven characters give 7 / 2 = 3, so alpha keeps its default of 1.
    const std::size_t pairs = std::min<std::size_t>(4, SColor.size() / 2);
    if (pairs < 3)
        throw std::invalid_argument("colour code '" + std::string(SColor) +
                                    "' is too short: give RRGGBB or RRGGBBAA in hexadecimal");
    float channel[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < pairs; ++i)
        channel[i] = static_cast<float>(HexToDec(SColor.substr(i * 2, 2))) / 255.0f;
    return Color(channel[0], channel[1], channel[2], channel[3]);
}

int ColorExpansion::HexToDec(std::string_view hex) {
    std::int64_t value = 0;
    for (char c : hex) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            throw std::invalid_argument("non hex value inputed...");
        // "E1" goes to 14, then 14 * 16 + 1 = 225. Testing the limit after each digit keeps the
        // 64-bit value from overflowing, however long the text is.
        value = value * 16 + digit;
        if (value > std::numeric_limits<int>::max())
            throw std::out_of_range("hex value " + std::string(hex) + " does not fit in an int");
    }
    return static_cast<int>(value);
}

}  // namespace ringshot
