/*
 * Builds byte streams from readable pieces and turns bytes back into hex, so that a failed
 * comparison prints legibly. The string-returning helpers can be joined with + before bytesOf
 * makes the byte vector.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ringshot::test {

// Bytes from hex text; spaces and quotes between byte pairs are ignored, so dumps can be pasted.
inline std::vector<std::uint8_t> fromHex(std::string_view text) {
    std::vector<std::uint8_t> out;
    int high = -1;
    for (char c : text) {
        int v = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        // Skipped before pairing, so a separator may even split a pair: "4 1" still gives 0x41.
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

inline std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// Bytes of a length-prefixed string as the stream has it.
inline std::string lp(std::string_view s) {
    std::string out;
    auto n = static_cast<std::uint32_t>(s.size());
    // Seven bits go out at a time, lowest first, with the top bit set while more follow: length
    // 300 becomes AC 02.
    while (n >= 0x80) {
        out += static_cast<char>(n | 0x80);
        n >>= 7;
    }
    out += static_cast<char>(n);
    return out + std::string(s);
}

// Lowest byte first, so 1 gives 01 00 00 00 and -1 gives four FF bytes.
inline std::string i32(std::int32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] =
            static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return out;
}

inline std::string hexOf(const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

}  // namespace ringshot::test
