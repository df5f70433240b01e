#pragma once

#include <ctime>
#include <string>

namespace ringshot {

// The current time as 20261225T101500Z: the suffix of the copies kept of unreadable saves.
inline std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

}  // namespace ringshot
