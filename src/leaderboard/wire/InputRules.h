#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ringshot {

// What the leaderboard accepts from a device. Each check returns nothing when the value is fine, or the
// reason it was refused, worded for the developer reading a failed request.
class InputRules {
public:
    static constexpr std::size_t kMaxNameCharacters = 32;
    // Enough for a whole-buffer ranking record (the runtime's memory stream grows 256, 512, ...).
    static constexpr std::size_t kMaxExtraDataBytes = 4096;
    static constexpr std::size_t kMaxBoardNameLength = 64;
    static constexpr int kMaxPageSize = 100;

    // Valid UTF-8 of 1 to 32 characters that shows as what it is in another player's list. Refused:
    // control, format (bidirectional overrides, zero-width joiners, tags), line and paragraph
    // separators, spaces other than U+0020, private-use, unassigned and default-ignorable characters;
    // and names without a visible character (a letter, number, punctuation or symbol that is not a
    // blank filler such as U+2800, or a mark on a base). Registration and renaming both call this.
    static std::optional<std::string> checkDisplayName(std::string_view name);
    // Letters, digits and '_' only.
    static std::optional<std::string> checkBoardName(std::string_view name);
    // The game's scores are 32-bit and sent widened with sign.
    static std::optional<std::string> checkScore(std::int64_t score);
    static std::optional<std::string> checkExtraDataSize(std::size_t bytes);
    static std::optional<std::string> checkPageSize(std::int64_t count);
};

}  // namespace ringshot
