/*
 * Copies the leading ASCII run in one append, then takes the rest a sequence at a time, copying
 * well-formed ones whole and writing U+FFFD for broken ones. What out already holds is kept.
 */
#include "storage/Utf8.h"

namespace ringshot {

void appendUtf8Sanitized(std::string& out, const std::uint8_t* bytes, std::size_t size) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::size_t ascii = 0;
    while (ascii < size && bytes[ascii] < 0x80) ++ascii;
    out.append(reinterpret_cast<const char*>(bytes), ascii);
    std::size_t i = ascii;
    while (i < size) {
        std::uint8_t b = bytes[i];
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        std::size_t length = 0;
        // These bounds apply to the second byte alone: E0 and F0 raise lo to refuse overlong
        // forms, ED lowers hi to refuse surrogates, and F4 lowers it to stop at U+10FFFF.
        std::uint8_t lo = 0x80;
        std::uint8_t hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        }
        if (length == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        std::size_t good = 1;
        while (good < length && i + good < size) {
            std::uint8_t c = bytes[i + good];
            std::uint8_t min = good == 1 ? lo : 0x80;
            std::uint8_t max = good == 1 ? hi : 0xBF;
            if (c < min || c > max) break;
            ++good;
        }
        if (good == length) {
            out.append(reinterpret_cast<const char*>(bytes + i), length);
        } else {
            out += kReplacement;
        }
        // Skips just the bytes that matched, so the one that broke the sequence is read again as a
        // lead: E2 82 41 gives one U+FFFD, then "A".
        i += good;
    }
}

}  // namespace ringshot
