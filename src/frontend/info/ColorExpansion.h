#pragma once

#include <string_view>

#include "platform/engine/Math.h"

namespace ringshot {

// Colours from hexadecimal codes.
class ColorExpansion {
public:
    // "RRGGBB" or "RRGGBBAA" (alpha 1 without it); only the first four pairs count, so a seventh
    // character is ignored. Throws std::invalid_argument for a code of fewer than six characters and
    // for anything HexToDec refuses.
    static Color MakeFromCode(std::string_view SColor);
    // Upper-case digits only: any other character (lower case too) throws std::invalid_argument with
    // "non hex value inputed...". A value beyond the int range throws std::out_of_range.
    static int HexToDec(std::string_view hex);
};

}  // namespace ringshot
