/*
 * Copies text in one pass: at each position the run of hex digits ahead is measured first, then
 * replaced whole or copied, and the byte that ended it is escaped if needed.
 */
#include "leaderboard/server/LogText.h"

#include "leaderboard/wire/DeviceToken.h"

namespace ringshot {
namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::string LogText::escape(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t run = i;
        while (run < text.size() && isHexDigit(text[run])) ++run;
        // The run is measured to its end before this test, so a longer one leaves a single marker
        // and no stray digits.
        if (run - i >= DeviceToken::kLength) {
            out += "[redacted]";
            i = run;
            continue;
        }
        for (; i < run; ++i) out.push_back(text[i]);
        if (i == text.size()) break;
        const auto byte = static_cast<unsigned char>(text[i++]);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte >= 0x7F) {
            out += "\\x";
            // High half first: byte 0x1B gives 1, then b.
            out.push_back(kDigits[byte >> 4]);
            out.push_back(kDigits[byte & 0xF]);
        } else {
            out.push_back(static_cast<char>(byte));
        }
    }
    return out;
}

}  // namespace ringshot
