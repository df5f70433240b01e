/*
 * Renames a file to a time-stamped name in its own folder, then moves its companions to match. The
 * main file goes first, so if that rename fails the companions are untouched.
 */
#include "platform/engine/FileAside.h"

#include <ctime>
#include <system_error>

namespace ringshot {

std::string FileAside::utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

std::filesystem::path FileAside::move(const std::filesystem::path& file, std::string_view tag,
                                      std::string& error) {
    const std::string base = file.string() + "." + std::string(tag) + "-" + utcStamp();
    std::filesystem::path aside = base;
    std::error_code ec;
    // Stamps have one-second resolution, so a second move within that second gets "-1", the next
    // "-2".
    for (int n = 1; std::filesystem::exists(aside, ec) && n < 1000; ++n)
        aside = base + "-" + std::to_string(n);
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::filesystem::path companion = file.string() + suffix;
        if (!std::filesystem::exists(companion, ec)) continue;
        std::filesystem::rename(companion, aside.string() + suffix, ec);
        // A companion that cannot be renamed is deleted, so it does not stay beside a new file.
        if (ec) std::filesystem::remove(companion, ec);
    }
    return aside;
}

}  // namespace ringshot
