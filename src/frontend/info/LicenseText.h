#pragma once

#include <string_view>

namespace ringshot {

// The licence text the information page shows: the game's own terms and the licences of the libraries
// and the font it ships with. Registered as the text resource "License".
class LicenseText {
public:
    static constexpr std::string_view kResourceName = "License";

    static std::string_view text();
    // Adds the text resource unless it is already there.
    static void install();
};

}  // namespace ringshot
