/*
 * Checks values that clients send before they are used. Each check returns nothing when the value
 * is acceptable and otherwise a one-line message saying what is wrong, so a filled optional means
 * refusal. Display names are decoded as UTF-8 and judged by code point; board names are judged
 * byte by byte against a small ASCII set.
 */
#include "leaderboard/InputRules.h"

#include <limits>

namespace ringshot {
namespace {

// Decodes the next code point; false on any malformed, overlong or surrogate sequence.
bool nextCodePoint(std::string_view text, std::size_t& at, char32_t& out) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        out = lead;
        ++at;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return false;
    }
    // This has to precede the loop, which reads the continuation bytes without checking the end of
    // the text again.
    if (at + length > text.size()) return false;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: E2 82 AC starts with 0x02, becomes 0x82 and ends
        // as 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // Indexed by sequence length, this is the smallest value that needs that many bytes. C0 80
    // decodes to 0 in two bytes, below 0x80, and is refused as overlong.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    // The position and the output change only on success.
    out = value;
    at += length;
    return true;
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool isDisguise(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F ||
           c == 0x061C;
}

// Blanks are allowed inside a name; only a name made of nothing else is refused. The last range
// includes the zero-width space, 0x200B.
bool isBlank(char32_t c) { return c == ' ' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B); }

}  // namespace

std::optional<std::string> InputRules::checkDisplayName(std::string_view name) {
    if (name.empty()) return "display name is empty";
    // A code point takes at most four bytes, so a longer text must exceed the limit and can be
    // refused without decoding it. Shorter texts still need the exact count after the loop.
    if (name.size() > kMaxNameCharacters * 4) {
        return "display name is longer than " + std::to_string(kMaxNameCharacters) + " characters";
    }
    std::size_t at = 0;
    std::size_t characters = 0;
    bool allBlank = true;
    while (at < name.size()) {
        char32_t c = 0;
        if (!nextCodePoint(name, at, c)) return "display name is not valid UTF-8";
        if (isControl(c)) return "display name contains a control character";
        if (isDisguise(c)) return "display name contains a text-direction control character";
        if (!isBlank(c)) allBlank = false;
        ++characters;
    }
    if (characters > kMaxNameCharacters) {
        return "display name is longer than " + std::to_string(kMaxNameCharacters) + " characters";
    }
    if (allBlank) return "display name is blank";
    return std::nullopt;
}

std::optional<std::string> InputRules::checkBoardName(std::string_view name) {
    if (name.empty() || name.size() > kMaxBoardNameLength) {
        return "leaderboard name must have 1 to " + std::to_string(kMaxBoardNameLength) + " characters";
    }
    for (char c : name) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!allowed) return "leaderboard name may hold letters, digits and '_' only";
    }
    return std::nullopt;
}

// The parameter is 64 bits wide so that a value such as 2147483648 arrives intact and is refused,
// not wrapped to a negative score.
std::optional<std::string> InputRules::checkScore(std::int64_t score) {
    if (score < std::numeric_limits<std::int32_t>::min() || score > std::numeric_limits<std::int32_t>::max()) {
        return "score " + std::to_string(score) + " is outside the 32-bit range";
    }
    return std::nullopt;
}

std::optional<std::string> InputRules::checkExtraDataSize(std::size_t bytes) {
    if (bytes > kMaxExtraDataBytes) {
        return "extra data is " + std::to_string(bytes) + " bytes; at most " + std::to_string(kMaxExtraDataBytes) +
               " are accepted";
    }
    return std::nullopt;
}

std::optional<std::string> InputRules::checkPageSize(std::int64_t count) {
    if (count < 1 || count > kMaxPageSize) {
        return "page size must be 1 to " + std::to_string(kMaxPageSize);
    }
    return std::nullopt;
}

}  // namespace ringshot
