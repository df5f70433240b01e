#include "storage/Base64.h"

#include <array>
#include <cstring>

namespace ringshot {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& entry : table) entry = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr auto kDecode = makeDecodeTable();

// The bulk tables. Encoding: the two characters of each 12-bit group. Decoding: each character's six
// bits already in place for its position in a group of four, and bit 31 for a character outside the
// alphabet, so a group is four lookups OR-ed together and one test tells whether all were valid.
constexpr std::uint32_t kInvalid = 0x80000000u;

constexpr std::array<std::array<char, 2>, 4096> makePairTable() {
    std::array<std::array<char, 2>, 4096> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
    return table;
}

constexpr std::array<std::uint32_t, 256> makeShiftedTable(int shift) {
    std::array<std::uint32_t, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c)
        table[c] = kDecode[c] < 0 ? kInvalid : static_cast<std::uint32_t>(kDecode[c]) << shift;
    return table;
}

constexpr auto kPairs = makePairTable();
constexpr auto kDecode0 = makeShiftedTable(18);
constexpr auto kDecode1 = makeShiftedTable(12);
constexpr auto kDecode2 = makeShiftedTable(6);
constexpr auto kDecode3 = makeShiftedTable(0);

Error badChar(std::string_view text, std::size_t at) {
    auto c = static_cast<unsigned char>(text[at]);
    std::string shown =
        (c >= 0x21 && c < 0x7f) ? std::string("'") + static_cast<char>(c) + "'" : "byte " + std::to_string(c);
    return Error{"invalid base64: " + shown + " at offset " + std::to_string(at) +
                 " is not in the standard alphabet"};
}

}  // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    char* o = out.data();
    const std::uint8_t* in = bytes.data();
    const std::size_t whole = bytes.size() / 3 * 3;
    for (std::size_t i = 0; i < whole; i += 3, o += 4) {
        std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
        std::memcpy(o, kPairs[v >> 12].data(), 2);
        std::memcpy(o + 2, kPairs[v & 0xFFF].data(), 2);
    }
    std::size_t rest = bytes.size() - whole;
    if (rest > 0) {
        std::uint32_t v = std::uint32_t{in[whole]} << 16;
        if (rest == 2) v |= std::uint32_t{in[whole + 1]} << 8;
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        if (rest == 2) o[2] = kAlphabet[(v >> 6) & 63];
    }
    return out;
}

namespace {

// The first offending character of a text the bulk decoder rejected, with the message that names it.
Error decodeError(std::string_view text, std::size_t dataChars) {
    for (std::size_t i = 0; i < dataChars; ++i) {
        if (text[i] == '=') {
            return Error{"invalid base64: '=' at offset " + std::to_string(i) +
                         " before the end of the text"};
        }
        if (kDecode[static_cast<unsigned char>(text[i])] < 0) return badChar(text, i);
    }
    return Error{"invalid base64: the character at offset " + std::to_string(dataChars - 1) +
                 " has non-zero bits in the unused padding part (not canonical)"};
}

}  // namespace

Result<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return Error{"invalid base64: length " + std::to_string(text.size()) +
                     " is not a multiple of 4 (truncated or missing '=' padding)"};
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    const std::size_t dataChars = text.size() - padding;
    std::vector<std::uint8_t> out(text.size() / 4 * 3 - padding);
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    std::uint8_t* o = out.data();
    // Four characters to three bytes at a time; a character outside the alphabet is found after the loop,
    // and the slow scan then says which one it was.
    const std::size_t wholeGroups = dataChars / 4;
    std::uint32_t invalid = 0;
    for (std::size_t g = 0; g < wholeGroups; ++g, in += 4, o += 3) {
        std::uint32_t v = kDecode0[in[0]] | kDecode1[in[1]] | kDecode2[in[2]] | kDecode3[in[3]];
        invalid |= v;
        o[0] = static_cast<std::uint8_t>(v >> 16);
        o[1] = static_cast<std::uint8_t>(v >> 8);
        o[2] = static_cast<std::uint8_t>(v);
    }
    if (invalid & kInvalid) return decodeError(text, dataChars);
    std::size_t tail = dataChars % 4;  // 2 or 3 characters before the padding, or none
    if (tail > 0) {
        std::int32_t a = kDecode[in[0]], b = kDecode[in[1]], c = tail == 3 ? kDecode[in[2]] : 0;
        if ((a | b | c) < 0) return decodeError(text, dataChars);
        std::uint32_t v = (static_cast<std::uint32_t>(a) << 18) | (static_cast<std::uint32_t>(b) << 12) |
                          (static_cast<std::uint32_t>(c) << 6);
        // The bits that padding leaves unused must be zero: one encoding per byte string.
        if ((tail == 2 ? (v & 0xFFFF) : (v & 0xFF)) != 0) return decodeError(text, dataChars);
        o[0] = static_cast<std::uint8_t>(v >> 16);
        if (tail == 3) o[1] = static_cast<std::uint8_t>(v >> 8);
    }
    return out;
}

}  // namespace ringshot
