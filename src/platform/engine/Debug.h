#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ringshot {

// The developer log: plain text lines without levels. Lines go to standard error (unless muted) and to an
// in-memory sink that tests read; the sink keeps the most recent lines only, so a long run stays bounded.
class Debug {
public:
    static void Log(std::string_view line);

    static std::vector<std::string> lines();
    static bool contains(std::string_view line);
    static int count(std::string_view line);
    static void clear();
    static void setEcho(bool toStandardError);

    static constexpr std::size_t kKeptLines = 10000;
};

}  // namespace ringshot
