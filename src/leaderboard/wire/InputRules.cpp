/*
 * Tests single values against fixed limits and words the reason for a refusal. The checks keep no
 * state and do not depend on each other. The display name check is the involved one: it decodes
 * the name one code point at a time, stops at the first forbidden one, and tracks whether anything
 * so far would be drawn.
 */
#include "leaderboard/wire/InputRules.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <limits>

namespace ringshot {
namespace {

// Characters of the letter and symbol classes that draw nothing: the Hangul fillers (also
// default-ignorable, listed for clarity) and the blank Braille pattern.
bool isFiller(UChar32 c) {
    return c == 0x3164 || c == 0x115F || c == 0x1160 || c == 0xFFA0 || c == 0x2800;
}

// Why the character may not appear in a name, or nullptr.
const char* refusal(UChar32 c) {
    // The general category settles most cases and gives the precise reason. Code points in the
    // other classes fall through to the property test below, which catches, for example, the
    // variation selector U+FE0F, a mark by category.
    switch (u_charType(c)) {
        case U_CONTROL_CHAR:
            return "a control character";
        case U_FORMAT_CHAR:
            return "an invisible formatting character";
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
            return "a line or paragraph separator";
        case U_SPACE_SEPARATOR:
            return c == 0x20 ? nullptr : "a space other than the plain space";
        case U_PRIVATE_USE_CHAR:
            return "a private-use character";
        case U_UNASSIGNED:
            return "an unassigned character";
        case U_SURROGATE:
            return "a surrogate";
        default:
            break;
    }
    if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) return "an invisible character";
    return nullptr;
}

bool isMark(UChar32 c) {
    return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0;
}

bool isVisibleBase(UChar32 c) {
    // Letters, numbers, punctuation and symbols count. Spaces and marks do not, so a name of plain
    // spaces alone is refused.
    constexpr std::uint32_t kVisible = U_GC_L_MASK | U_GC_N_MASK | U_GC_P_MASK | U_GC_S_MASK;
    return (U_GET_GC_MASK(c) & kVisible) != 0 && !isFiller(c);
}

}  // namespace

std::optional<std::string> InputRules::checkDisplayName(std::string_view name) {
    const std::string tooLong =
        "display name is longer than " + std::to_string(kMaxNameCharacters) + " characters";
    if (name.empty()) return "display name is empty";
    // A code point takes at most 4 bytes in UTF-8, so more than 128 bytes cannot be 32 characters.
    // Testing this first bounds the loop and keeps the length within int32.
    if (name.size() > kMaxNameCharacters * 4) return tooLong;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
    const auto length = static_cast<std::int32_t>(name.size());
    std::int32_t at = 0;
    std::size_t characters = 0;
    bool visible = false;
    bool afterBase = false;  // a mark shows only on something before it
    while (at < length) {
        UChar32 c = 0;
        // U8_NEXT moves at past the sequence it read and sets c negative when the bytes are
        // ill-formed.
        U8_NEXT(bytes, at, length, c);
        if (c < 0) return "display name is not valid UTF-8";
        if (const char* why = refusal(c)) return std::string("display name contains ") + why;
        if (isMark(c)) {
            // U+0301 alone leaves visible false and the name is refused. After a plain space,
            // afterBase is already true, so the same mark makes the name visible.
            visible = visible || afterBase;
        } else {
            visible = visible || isVisibleBase(c);
            afterBase = true;
        }
        // Code points are counted, not what a reader sees as one letter: "e" followed by U+0301
        // counts as two.
        ++characters;
    }
    if (characters > kMaxNameCharacters) return tooLong;
    if (!visible) return "display name has no visible character";
    return std::nullopt;
}

std::optional<std::string> InputRules::checkBoardName(std::string_view name) {
    if (name.empty() || name.size() > kMaxBoardNameLength) {
        return "leaderboard name must have 1 to " + std::to_string(kMaxBoardNameLength) + " characters";
    }
    // The ranges are spelled out in ASCII, so the result does not depend on the locale, and any
    // byte of a multi-byte UTF-8 sequence is refused.
    for (char c : name) {
        const bool allowed =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!allowed) return "leaderboard name may hold letters, digits and '_' only";
    }
    return std::nullopt;
}

std::optional<std::string> InputRules::checkScore(std::int64_t score) {
    // Both ends are accepted: 2147483647 passes and 2147483648 is refused.
    if (score < std::numeric_limits<std::int32_t>::min() ||
        score > std::numeric_limits<std::int32_t>::max()) {
        return "score " + std::to_string(score) + " is outside the 32-bit range";
    }
    return std::nullopt;
}

std::optional<std::string> InputRules::checkExtraDataSize(std::size_t bytes) {
    // Exactly 4096 bytes still pass.
    if (bytes > kMaxExtraDataBytes) {
        return "extra data is " + std::to_string(bytes) + " bytes; at most " +
               std::to_string(kMaxExtraDataBytes) + " are accepted";
    }
    return std::nullopt;
}

std::optional<std::string> InputRules::checkPageSize(std::int64_t count) {
    // The count arrives as 64 bits and is compared before any narrowing, so a huge value cannot
    // wrap into the range.
    if (count < 1 || count > kMaxPageSize) {
        return "page size must be 1 to " + std::to_string(kMaxPageSize);
    }
    return std::nullopt;
}

}  // namespace ringshot
